// The hints done are remembered in a section of their own in the settings file, which the other
// settings' reader leaves as it is and their writer keeps.
#include "app/HintMemory.hpp"
#include "app/Settings.hpp"
#include "app/SettingsSaver.hpp"

#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <fstream>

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

TEST(HintMemory, TheSettingsSaverKeepsTheHintsAndTheyOnlyAddUp) {
    TempDir folder;
    const std::string path = folder.file("settings.ini");
    // An earlier run did the sea's hint and left the sound low.
    std::ofstream(path) << "[sound]\nvolume=4\n\n[hints]\nsea=done\n";
    SettingsRead read = readSettings(path);
    EXPECT_TRUE(read.problems.empty()) << "the settings' reader leaves the hints' section alone";
    EXPECT_EQ(read.settings.volume, 4);
    EXPECT_EQ(readHints(path), hintBit(Hint::Sea));

    // This run did the ring's hint and turned the sound up.
    Settings settings = read.settings;
    settings.volume = 7;
    settings.hintsDone = hintBit(Hint::Ring);
    SettingsSaver saver;
    saver.save(path, settings, 0);
    ASSERT_EQ(saver.finish(), "");
    read = readSettings(path);
    EXPECT_TRUE(read.problems.empty());
    EXPECT_EQ(read.settings.volume, 7) << "the hints keep the other settings";
    EXPECT_EQ(readHints(path), hintBit(Hint::Sea) | hintBit(Hint::Ring)) << "and add up";
    EXPECT_EQ(readHints(folder.file("missing/settings.ini")), 0u);
}
