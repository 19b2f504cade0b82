#include "app/Settings.hpp"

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

std::string contentOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST(Settings, WhatIsWrittenIsReadBackAndNothingElseIsLeftBeside) {
    TempDir home;
    const std::string path = home.file("umbra-crate/settings.ini");
    EXPECT_EQ(writeSettings(path, {3, true}), "") << "the missing folder is made";
    SettingsRead read = readSettings(path);
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.settings.volume, 3);
    EXPECT_TRUE(read.settings.muted);

    EXPECT_EQ(writeSettings(path, {10, false}), "");
    read = readSettings(path);
    EXPECT_EQ(read.settings.volume, 10);
    EXPECT_FALSE(read.settings.muted);
    EXPECT_NE(contentOf(path).find("[sound]\nvolume=10\nmuted=false\n"), std::string::npos)
        << contentOf(path);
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
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.settings.volume, 10);
    EXPECT_FALSE(read.settings.muted);
}

TEST(Settings, OnlyAWellFormedFileIsUsed) {
    struct Case {
        const char* content;
        bool usable;
        int volume;
        bool muted;
    };
    const Case cases[] = {
        {"[sound]\nvolume=4\nmuted=true\n", true, 4, true},
        {"# mine\n; also a comment\n\n[sound]\n  volume = 0 \r\nmuted=false\r\n", true, 0, false},
        {"[sound]\nmuted=true", true, 10, true},
        {"", true, 10, false},
        {"volume=4\n", false, 10, false},
        {"[sound]\nvolume=11\n", false, 10, false},
        {"[sound]\nvolume=-1\n", false, 10, false},
        {"[sound]\nvolume=4x\n", false, 10, false},
        {"[sound]\nvolume=\n", false, 10, false},
        {"[sound]\nvolume=4\nvolume=5\n", false, 10, false},
        {"[sound]\nmuted=yes\n", false, 10, false},
        {"[sound]\nloudness=4\n", false, 10, false},
        {"[sound]\n[sound]\n", false, 10, false},
        {"[paths]\nmusic=/etc/passwd\n", false, 10, false},
        {"[sound]\nvolume 4\n", false, 10, false},
    };
    TempDir home;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const SettingsRead read = readSettings(home.write("settings.ini", c.content));
        EXPECT_EQ(read.problem.empty(), c.usable) << read.problem;
        EXPECT_EQ(read.settings.volume, c.volume) << "a damaged file changes nothing";
        EXPECT_EQ(read.settings.muted, c.muted);
    }
}

TEST(Settings, WhatIsNoSettingsFileIsRefusedWithItsReason) {
    TempDir home;
    const SettingsRead binary =
        readSettings(home.write("binary.ini", std::string("[sound]\nvolume=4\n\0", 19)));
    EXPECT_EQ(binary.problem, "not a text file");
    const SettingsRead large = readSettings(home.write("large.ini", "[sound]\n" + std::string(5000, '#')));
    EXPECT_EQ(large.problem, "larger than 4096 bytes");
    fs::create_directory(home.file("folder.ini"));
    EXPECT_EQ(readSettings(home.file("folder.ini")).problem, "not a regular file");
    ASSERT_EQ(mkfifo(home.file("fifo.ini").c_str(), 0600), 0);
    EXPECT_EQ(readSettings(home.file("fifo.ini")).problem, "not a regular file") << "and it did not block";

    const std::string locked = home.write("locked.ini", "[sound]\nvolume=4\n");
    fs::permissions(locked, fs::perms::none);
    const OrdinaryFileAccess asAUser;
    ASSERT_TRUE(asAUser.holds());
    const SettingsRead unreadable = readSettings(locked);
    EXPECT_EQ(unreadable.problem.rfind("cannot be opened: ", 0), 0u) << unreadable.problem;
    EXPECT_EQ(unreadable.settings.volume, 10);
}

TEST(Settings, AReadOnlyFolderIsReportedAndItsFileKept) {
    TempDir home;
    const std::string path = home.file("umbra-crate/settings.ini");
    ASSERT_EQ(writeSettings(path, {6, false}), "");
    const std::string before = contentOf(path);
    fs::permissions(home.file("umbra-crate"), fs::perms::owner_read | fs::perms::owner_exec);
    {
        const OrdinaryFileAccess asAUser;
        ASSERT_TRUE(asAUser.holds());
        const std::string problem = writeSettings(path, {2, true});
        EXPECT_EQ(problem.rfind("no file can be made beside it: ", 0), 0u) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line";
    }
    EXPECT_EQ(contentOf(path), before);
    fs::permissions(home.file("umbra-crate"), fs::perms::owner_all);
}

TEST(Settings, TheFileLiesInTheUsersConfigFolder) {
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
