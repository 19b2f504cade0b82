/*
 * Checks the settings file from both ends: writeSettings and readSettings carry a Settings through
 * a sectioned text file and back, readSettings reports each line it cannot use and keeps the rest,
 * removeStraySaves deletes what an interrupted save leaves, and SettingsSaver writes on its own
 * thread, taking the file's own values for what the command line overrode. Tests that touch files
 * work in a TempDir of their own. Tests that take permissions away first assert that an
 * OrdinaryFileAccess holds. The last test changes the process environment and leaves it changed.
 */
#include "app/Settings.hpp"
#include "app/SettingsSaver.hpp"

#include "tests/support/OrdinaryFileAccess.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Copies the whole stream buffer in binary mode, so the exact bytes, carriage returns included,
// can be compared.
std::string contentOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

namespace {

// A Settings with every field given a chosen value: the known input that the round trips and the
// saver must reproduce.
Settings changed() {
    Settings s;
    s.difficulty = Difficulty::Relaxed;
    s.autoQuality = false;
    s.quality = QualityLevel::Medium;
    s.fullscreen = false;
    s.windowWidth = 1024;
    s.windowHeight = 600;
    s.lookSpeed = 1.75f;
    s.invertLook = true;
    s.hideToggles = true;
    s.volume = 3;
    s.muted = true;
    return s;
}

// Each field is its own expectation, so a failure names the field; lookSpeed is compared exactly,
// so a written value must read back as the same float.
void expectSame(const Settings& a, const Settings& b) {
    EXPECT_EQ(a.difficulty, b.difficulty);
    EXPECT_EQ(a.autoQuality, b.autoQuality);
    EXPECT_EQ(a.quality, b.quality);
    EXPECT_EQ(a.fullscreen, b.fullscreen);
    EXPECT_EQ(a.windowWidth, b.windowWidth);
    EXPECT_EQ(a.windowHeight, b.windowHeight);
    EXPECT_EQ(a.lookSpeed, b.lookSpeed);
    EXPECT_EQ(a.invertLook, b.invertLook);
    EXPECT_EQ(a.hideToggles, b.hideToggles);
    EXPECT_EQ(a.volume, b.volume);
    EXPECT_EQ(a.muted, b.muted);
}

} // namespace

// The folder does not exist yet: the write must make it, and returns "" on success or a one-line
// problem otherwise.
TEST(Settings, WhatIsWrittenIsReadBackInSectionsAndNothingElseIsLeftBeside) {
    TempDir home;
    const std::string path = home.file("umbra-crate/settings.ini");
    EXPECT_EQ(writeSettings(path, changed()), "") << "the missing folder is made";
    SettingsRead read = readSettings(path);
    EXPECT_TRUE(read.found);
    // The streamed message is evaluated only when the expectation fails, so front() is read only
    // from a nonempty list.
    EXPECT_TRUE(read.problems.empty()) << read.problems.front();
    expectSame(read.settings, changed());
    // The whole text is pinned: a header comment, then the sections in this order, each closed by
    // a blank line except the last.
    EXPECT_EQ(contentOf(path), "# Umbra Crate's settings, written by the game.\n"
                               "[game]\ndifficulty=relaxed\n\n"
                               "[display]\nquality=medium\nfullscreen=false\nwidth=1024\nheight=600\n\n"
                               "[controls]\nlook_speed=1.75\ninvert=true\nhiding=toggle\n\n"
                               "[sound]\nvolume=3\nmuted=true\n");

    // Writing the defaults over an existing file, then listing the folder: anything made during
    // the write must be gone, leaving exactly one file.
    EXPECT_EQ(writeSettings(path, Settings{}), "");
    read = readSettings(path);
    expectSame(read.settings, Settings{});
    int files = 0;
    for (const auto& entry : fs::directory_iterator(home.file("umbra-crate"))) {
        EXPECT_EQ(entry.path().filename(), "settings.ini") << "a file written on the way stayed behind";
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(Settings, AFileThatIsNotThereGivesTheDefaultsWithoutAWord) {
    TempDir home;
    const SettingsRead read = readSettings(home.file("umbra-crate/settings.ini"));
    EXPECT_FALSE(read.found);
    EXPECT_TRUE(read.problems.empty());
    expectSame(read.settings, Settings{});
}

// A bad line is told (its number and why) and skipped; every other line is kept.
TEST(Settings, ABadLineIsReportedAndSkippedAndTheRestKept) {
    // The default volume 10 and look speed 1.0 are what a case expects when its key is missing or
    // rejected.
    struct Case {
        const char* content;
        const char* problem; // "" when the file is read without a word
        int volume;
        float lookSpeed;
    };
    // The cases cover a byte-order mark with CRLF endings, comments and padding, an empty file,
    // and ranges. Also, a repeated key keeps its first value (4, not 5), and a broken section
    // header makes its following lines count for nothing (volume stays 10).
    const Case cases[] = {
        {"[sound]\nvolume=4\n[controls]\nlook_speed=0.5\n", "", 4, 0.5f},
        {"\xEF\xBB\xBF[sound]\r\nvolume=4\r\n[controls]\r\nlook_speed=2\r\n", "", 4, 2.0f},
        {"# mine\n; also a comment\n\n[sound]\n  volume = 0 \n", "", 0, 1.0f},
        {"", "", 10, 1.0f},
        {"volume=4\n[sound]\nvolume=5\n", "line 1: a key before any section", 5, 1.0f},
        {"[sound]\nvolume=11\n[controls]\nlook_speed=2\n",
         "line 2: volume takes a whole number from 0 to 10, not \"11\"", 10, 2.0f},
        {"[sound]\nvolume=-1\n", "line 2: volume takes a whole number from 0 to 10, not \"-1\"", 10, 1.0f},
        {"[sound]\nvolume=4x\n", "line 2: volume takes a whole number from 0 to 10, not \"4x\"", 10, 1.0f},
        {"[sound]\nvolume=4\nvolume=5\n", "line 3: volume given twice", 4, 1.0f},
        {"[sound]\nloudness=4\nvolume=6\n", "line 2: no key loudness in [sound]", 6, 1.0f},
        {"[sound]\nvolume 4\nvolume=6\n", "line 2: not a key=value line", 6, 1.0f},
        {"[sound\nvolume=6\n", "line 1: not a [section] line; the lines under it are skipped", 10, 1.0f},
        {"[controls]\nlook_speed=3.5\n", "line 2: look_speed takes a number from 0.25 to 3, not \"3.5\"", 10,
         1.0f},
        {"[controls]\nlook_speed=1..5\n", "line 2: look_speed takes a number from 0.25 to 3, not \"1..5\"",
         10, 1.0f},
    };
    TempDir home;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const SettingsRead read = readSettings(home.write("settings.ini", c.content));
        // Tests only the first character, that is, whether the expected problem is nonempty.
        if (*c.problem) {
            // ASSERT, not EXPECT, so front() below is never taken from an empty list.
            ASSERT_EQ(read.problems.size(), 1u);
            EXPECT_EQ(read.problems.front(), c.problem);
        } else {
            EXPECT_TRUE(read.problems.empty()) << read.problems.front();
        }
        EXPECT_EQ(read.settings.volume, c.volume);
        EXPECT_EQ(read.settings.lookSpeed, c.lookSpeed);
    }
}

// A section of a later version, or of another part of the game, is kept as it was.
TEST(Settings, ASectionTheGameDoesNotKnowIsKeptWhenTheFileIsWrittenAgain) {
    TempDir home;
    const std::string path =
        home.write("settings.ini", "[hints]\nseen=coins,boat\n\n[sound]\nvolume=4\n[paths]\nmusic = x\n");
    const SettingsRead read = readSettings(path);
    EXPECT_TRUE(read.problems.empty()) << read.problems.front();
    EXPECT_EQ(read.settings.volume, 4);
    // Unknown sections come back in file order with their own spacing ("music = x" unchanged), and
    // the known [sound] is taken out between them.
    EXPECT_EQ(read.otherSections, "[hints]\nseen=coins,boat\n\n[paths]\nmusic = x\n");
    ASSERT_EQ(writeSettings(path, read.settings, read.otherSections), "");
    const std::string text = contentOf(path);
    EXPECT_NE(text.find("\n[hints]\nseen=coins,boat\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n[paths]\nmusic = x\n"), std::string::npos) << text;
    // Reading the rewritten file gives the same text, so the kept sections do not grow or shift
    // from save to save.
    EXPECT_EQ(readSettings(path).otherSections, read.otherSections) << "and again";
}

TEST(Settings, AFileThatIsALinkStaysOneAndStraySavesGoAtTheNextStart) {
    TempDir home;
    fs::create_directories(home.file("dotfiles"));
    fs::create_directories(home.file("umbra-crate"));
    home.write("dotfiles/umbra.ini", "[sound]\nvolume=2\n");
    // The link target is relative to the link's own folder; the write must go through to
    // dotfiles/umbra.ini.
    fs::create_symlink("../dotfiles/umbra.ini", home.file("umbra-crate/settings.ini"));
    const std::string path = home.file("umbra-crate/settings.ini");
    ASSERT_EQ(writeSettings(path, changed()), "");
    EXPECT_TRUE(fs::is_symlink(path)) << "the link is not replaced by a file";
    expectSame(readSettings(home.file("dotfiles/umbra.ini")).settings, changed());

    // What a killed save leaves: new files beside the link's target and beside the link.
    home.write("dotfiles/.settings.ini.a1B2c3", "[sound]\n");
    home.write("umbra-crate/.settings.ini.zzzzzz", "");
    home.write("dotfiles/.settings.ini.mine", "not a save of ours");
    // One removal is counted, and it is the leftover beside the target; the foreign-named file
    // stays.
    EXPECT_EQ(removeStraySaves(path), 1);
    EXPECT_FALSE(fs::exists(home.file("dotfiles/.settings.ini.a1B2c3")));
    EXPECT_TRUE(fs::exists(home.file("dotfiles/.settings.ini.mine"))) << "only a save's own name";
    const std::string plain = home.file("plain/settings.ini");
    fs::create_directories(home.file("plain"));
    // The plain settings file does not exist itself, yet the leftover in its folder is still
    // counted as removed.
    home.write("plain/.settings.ini.zzzzzz", "");
    EXPECT_EQ(removeStraySaves(plain), 1);
}

// The saves happen on their own thread; each takes the file's own values for what the command
// line only overrode, and keeps the sections the game does not know.
TEST(Settings, TheSaverWritesOffTheFrameAndKeepsWhatTheCommandLineOnlyOverrode) {
    TempDir home;
    const std::string path = home.write("settings.ini", "[game]\ndifficulty=normal\n[hints]\nseen=coins\n");
    SettingsSaver saver;
    // Difficulty and display are flagged as given on the command line, so their values in
    // changed() are not what gets saved.
    saver.save(path, changed(), SettingsSaver::DifficultyGiven | SettingsSaver::DisplayGiven);
    // The file is read only after finish returns; "" means the save worked.
    EXPECT_EQ(saver.finish(), "");
    const SettingsRead read = readSettings(path);
    Settings expected = changed();
    // Difficulty comes from the file; the file has no display section, so the saved display values
    // are fullscreen with width and height 0.
    expected.difficulty = Difficulty::Normal;
    expected.fullscreen = true;
    expected.windowWidth = 0;
    expected.windowHeight = 0;
    expectSame(read.settings, expected);
    EXPECT_EQ(read.otherSections, "[hints]\nseen=coins\n");
}

TEST(Settings, TheLookSpeedMovesInStepsWithinItsRange) {
    const struct {
        float from;
        int direction;
        float to;
    } cases[] = {{1.0f, 1, 1.25f}, {1.0f, -1, 0.75f}, {0.25f, -1, 0.25f}, {3.0f, 1, 3.0f}, {1.1f, 1, 1.25f}};
    for (const auto& c : cases) {
        EXPECT_EQ(nextLookSpeed(c.from, c.direction), c.to) << c.from << " " << c.direction;
    }
}

TEST(Settings, WhatIsNoSettingsFileIsRefusedWithItsReason) {
    TempDir home;
    // The length 19 also takes the literal's terminating zero, so the file ends in two zero bytes
    // after valid lines.
    const SettingsRead binary =
        readSettings(home.write("binary.ini", std::string("[sound]\nvolume=4\n\0", 19)));
    ASSERT_EQ(binary.problems.size(), 1u);
    EXPECT_EQ(binary.problems.front(), "not a text file");
    // 8 bytes of header plus 5000 comment characters, well past the 4096-byte limit.
    const SettingsRead large = readSettings(home.write("large.ini", "[sound]\n" + std::string(5000, '#')));
    EXPECT_EQ(large.problems.at(0), "larger than 4096 bytes");
    fs::create_directory(home.file("folder.ini"));
    EXPECT_EQ(readSettings(home.file("folder.ini")).problems.at(0), "not a regular file");
    // Opening a FIFO for reading would wait for a writer; reaching the next line shows it was
    // refused without blocking.
    ASSERT_EQ(mkfifo(home.file("fifo.ini").c_str(), 0600), 0);
    EXPECT_EQ(readSettings(home.file("fifo.ini")).problems.at(0), "not a regular file")
        << "and it did not block";

    const std::string locked = home.write("locked.ini", "[sound]\nvolume=4\n");
    // With no permissions, reading happens while an OrdinaryFileAccess holds; the problem's prefix
    // is fixed, and volume stays at its default 10, not the file's 4.
    fs::permissions(locked, fs::perms::none);
    const OrdinaryFileAccess asAUser;
    ASSERT_TRUE(asAUser.holds());
    const SettingsRead unreadable = readSettings(locked);
    EXPECT_EQ(unreadable.problems.at(0).rfind("cannot be opened: ", 0), 0u);
    EXPECT_EQ(unreadable.settings.volume, 10);
}

TEST(Settings, AReadOnlyFolderIsReportedAndItsFileKept) {
    TempDir home;
    const std::string path = home.file("umbra-crate/settings.ini");
    ASSERT_EQ(writeSettings(path, changed()), "");
    const std::string before = contentOf(path);
    // Read and search only: the folder's existing file can still be opened, but nothing new can be
    // created beside it.
    fs::permissions(home.file("umbra-crate"), fs::perms::owner_read | fs::perms::owner_exec);
    {
        const OrdinaryFileAccess asAUser;
        ASSERT_TRUE(asAUser.holds());
        const std::string problem = writeSettings(path, Settings{});
        EXPECT_EQ(problem.rfind("no file can be made beside it: ", 0), 0u) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line";
    }
    // The failed write leaves the earlier file byte for byte as it was.
    EXPECT_EQ(contentOf(path), before);
    // Gives the owner full rights on the folder again.
    fs::permissions(home.file("umbra-crate"), fs::perms::owner_all);
}

TEST(Settings, TheFileLiesInTheUsersConfigFolder) {
    // The third argument 1 overwrites any existing value. An absolute XDG_CONFIG_HOME wins, a
    // relative one falls back to HOME/.config, and with no HOME the path is empty.
    setenv("HOME", "/home/player", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/config", 1);
    EXPECT_EQ(settingsFilePath(), "/tmp/config/umbra-crate/settings.ini");
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ(settingsFilePath(), "/home/player/.config/umbra-crate/settings.ini")
        << "a relative one is ignored";
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(settingsFilePath(), "/home/player/.config/umbra-crate/settings.ini");
    unsetenv("HOME");
    EXPECT_EQ(settingsFilePath(), "") << "nowhere to keep them";
}
