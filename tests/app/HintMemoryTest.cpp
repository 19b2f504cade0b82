// The hints done are remembered in a section of their own in the settings file, which the sound
// settings' reader and writer leave as it is, and the other way round.
#include "app/HintMemory.hpp"
#include "app/Settings.hpp"

#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>

TEST(HintMemory, ReadsItsSectionForgivinglyAndOnlyItsSection) {
    const std::pair<const char*, unsigned> cases[] = {
        {"", 0},
        {"[hints]\nsea=done\n", hintBit(Hint::Sea)},
        {"[sound]\nvolume=3\n[hints]\n ring = done \r\nloss=done\n",
         hintBit(Hint::Ring) | hintBit(Hint::Loss)},
        {"[hints]\namber=yes\nwhale=done\nsea\n", 0}, // other values and keys: not done
        {"sea=done\n[sound]\nsea=done\n", 0},         // outside the section
        {"[hints]\namber=done\n[sound]\nsea=done\n", hintBit(Hint::Amber)},
    };
    for (const auto& [content, done] : cases) {
        EXPECT_EQ(readHintsSection(content), done) << content;
    }
    EXPECT_EQ(withHintsSection("[sound]\nvolume=3\n[hints]\nsea=done\n[other]\nx=1\n", hintBit(Hint::Ring)),
              "[sound]\nvolume=3\n[other]\nx=1\n[hints]\nring=done\n");
}

TEST(HintMemory, TheHintsAndTheSoundLevelKeepEachOtherInTheOneFile) {
    TempDir folder;
    const std::string path = folder.file("umbra-crate/settings.ini");
    const unsigned seaAndRing = hintBit(Hint::Sea) | hintBit(Hint::Ring);

    ASSERT_EQ(writeHints(path, seaAndRing), "") << "made with its folder";
    EXPECT_EQ(readHints(path), seaAndRing);
    SettingsRead read = readSettings(path);
    EXPECT_EQ(read.problem, "") << "the sound settings' reader takes a file of hints";
    EXPECT_EQ(read.settings.volume, SoundSettings::loudest);

    ASSERT_EQ(writeSettings(path, {4, true}), "");
    EXPECT_EQ(readHints(path), seaAndRing) << "saving the sound level keeps the hints";
    ASSERT_EQ(writeHints(path, seaAndRing | hintBit(Hint::Loss)), "");
    read = readSettings(path);
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.settings.volume, 4) << "saving the hints keeps the sound level";
    EXPECT_TRUE(read.settings.muted);
    EXPECT_EQ(readHints(path), seaAndRing | hintBit(Hint::Loss));

    // A file the game cannot read is not written over.
    const std::string folderInItsPlace = folder.file("other/settings.ini");
    std::filesystem::create_directories(folderInItsPlace);
    EXPECT_NE(writeHints(folderInItsPlace, seaAndRing), "");
    EXPECT_EQ(readHints(folder.file("missing/settings.ini")), 0u);
}
