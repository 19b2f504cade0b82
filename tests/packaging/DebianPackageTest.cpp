// The Debian package that `cpack -G DEB` builds: its control fields, its files, and a real
// installation and removal with dpkg in a scratch root, where the installed game starts.
#include "app/HelpSource.hpp"
#include "tests/packaging/InstalledGame.hpp"
#include "tests/support/Subprocess.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Turns a Depends field into bare package names. Each comma-separated item loses its leading
// spaces and newlines and is cut at the next space, '(' or newline, so "libc6 (>= 2.34), libgl1"
// gives "libc6" and then "libgl1". Items made only of blanks are dropped, and with no cut
// character end is npos, so substr keeps the rest of the item.
std::vector<std::string> splitDependencies(const std::string& field) {
    std::vector<std::string> packages;
    std::stringstream in(field);
    std::string item;
    while (std::getline(in, item, ',')) {
        size_t start = item.find_first_not_of(" \n");
        size_t end = item.find_first_of(" (\n", start);
        if (start != std::string::npos)
            packages.push_back(item.substr(start, end - start));
    }
    return packages;
}

class DebianPackageTest : public ::testing::Test {
protected:
    // The package is built once, by the set-up test DebianPackage.Build, into UMBRA_PACKAGE_DIR.
    static void SetUpTestSuite() {
        // Any .deb in the folder is taken, and with more than one, the last that the directory
        // iteration yields is kept. With no folder or no package, package stays empty and SetUp
        // fails each test.
        if (fs::is_directory(UMBRA_PACKAGE_DIR))
            for (const auto& entry : fs::directory_iterator(UMBRA_PACKAGE_DIR))
                if (entry.path().extension() == ".deb")
                    package = entry.path().string();
    }

    void SetUp() override { ASSERT_FALSE(package.empty()) << "no package in " << UMBRA_PACKAGE_DIR; }

    // dpkg-deb prints the value followed by newlines, and the substr keeps everything up to the
    // last other character, so "games\n" becomes "games". Output made only of newlines gives npos
    // + 1, which wraps to 0, and so an empty string.
    static std::string field(const std::string& name) {
        ProcessResult run = runProcess({UMBRA_DPKG_DEB, "--field", package, name});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out.substr(0, run.out.find_last_not_of('\n') + 1);
    }

    // Paths relative to the installation root (/), directories left out.
    static std::set<std::string> packagedFiles() {
        ProcessResult run = runProcess({UMBRA_DPKG_DEB, "--contents", package});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::set<std::string> files;
        std::stringstream lines(run.out);
        std::string line;
        while (std::getline(lines, line)) {
            // Each listing line ends with the member's path after " ./". Lines starting with 'd'
            // are directories and are skipped, as are blank lines and lines without that marker.
            size_t path = line.find(" ./");
            if (line.empty() || line[0] == 'd' || path == std::string::npos)
                continue;
            // Skipping the three characters of " ./" leaves names relative to the root, as in the
            // expected sets below.
            files.insert(line.substr(path + 3));
        }
        return files;
    }

    static std::string package;
};

std::string DebianPackageTest::package;

} // namespace

TEST_F(DebianPackageTest, DependsOnTheRuntimeLibrariesOnly) {
    EXPECT_EQ(field("Package"), "umbra-crate");
    EXPECT_EQ(field("Section"), "games");
    std::vector<std::string> depends = splitDependencies(field("Depends"));
    std::set<std::string> names(depends.begin(), depends.end());
    // Read from the libraries the game links, so the libraries behind every -dev package the
    // build used show up as their runtime packages.
    for (const char* runtime :
         {"libc6", "libglfw3", "libglew2.2", "libassimp5", "libfreetype6", "libsdl2-mixer-2.0-0", "libgl1"})
        EXPECT_TRUE(names.count(runtime)) << runtime << " missing from: " << field("Depends");
    // Matching is by substring, so "fonts-" rejects any font package and "-dev" rejects any
    // development package.
    for (const std::string& name : depends) {
        EXPECT_EQ(name.find("-dev"), std::string::npos) << name;
        for (const char* buildOnly : {"gtest", "googletest", "xvfb", "cmake", "lame", "fonts-"})
            EXPECT_EQ(name.find(buildOnly), std::string::npos) << name;
    }
}

TEST_F(DebianPackageTest, ShipsTheLauncherTheGameItsAssetsTheDesktopEntryAndTheIcon) {
    // The launcher stands where Debian keeps games, on every user's path.
    std::set<std::string> expected{"usr/games/umbra-crate",
                                   "usr/lib/umbra-crate/bin/umbra-crate",
                                   "usr/share/man/man6/umbra-crate.6.gz",
                                   "usr/share/doc/umbra-crate/copyright",
                                   "usr/share/doc/umbra-crate/changelog.gz",
                                   "usr/share/applications/umbra-crate.desktop",
                                   "usr/share/icons/hicolor/256x256/apps/umbra-crate.png"};
    // filesUnder yields names relative to the runtime root, such as "fonts/...", so each asset is
    // expected under the package's private lib folder.
    for (const auto& [name, bytes] : filesUnder(UMBRA_RUNTIME_ROOT, runtimeFolders()))
        expected.insert("usr/lib/umbra-crate/" + name);
    // Stops early if the font licence is not among the runtime files, since the set equality alone
    // would then not require it.
    ASSERT_TRUE(expected.count("usr/lib/umbra-crate/fonts/LiberationSans-LICENSE.txt"));
    // This is set equality, so a missing file or any extra one fails.
    EXPECT_EQ(packagedFiles(), expected);
}

TEST_F(DebianPackageTest, InstallsIntoAScratchRootRunsThereAndRemovesCleanly) {
    TempDir root;
    // dpkg needs its database layout under the admin directory: info and updates folders and a
    // status file. The status file is left empty so that no package counts as installed.
    const std::string admin = root.file("var/lib/dpkg");
    fs::create_directories(admin + "/info");
    fs::create_directories(admin + "/updates");
    std::ofstream(admin + "/status").close();
    // The scratch root has none of the libraries installed, so their absence is forced past;
    // the game itself runs on this machine's libraries.
    const std::vector<std::string> dpkg{UMBRA_DPKG,
                                        "--root",
                                        root.path,
                                        "--admindir",
                                        admin,
                                        "--log",
                                        root.file("dpkg.log"),
                                        "--force-not-root",
                                        "--force-depends",
                                        "--force-script-chrootless"};
    // Install and purge share the same root, database and force options, so the purge sees the
    // state that the install recorded.
    std::vector<std::string> install = dpkg;
    install.insert(install.end(), {"--install", package});
    ProcessOptions options;
    options.workingDirectory = root.path;
    options.timeoutSeconds = 120.0;
    ProcessResult installed = runProcess(install, options);
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;

    // Every file the game opens at start-up is where it looks, identical to the build's.
    auto built = filesUnder(UMBRA_RUNTIME_ROOT, runtimeFolders());
    auto unpacked = filesUnder(root.file("usr/lib/umbra-crate"), runtimeFolders());
    ASSERT_EQ(unpacked.size(), built.size());
    // The count check comes first and && short-circuits, so operator[] never inserts an empty
    // entry for a missing name.
    for (const auto& [name, bytes] : built)
        EXPECT_TRUE(unpacked.count(name) && unpacked[name] == bytes) << name;

    // An unrelated working directory makes the launcher find the game and its assets by itself.
    TempDir elsewhere;
    LauncherRun run = runLauncher(root.file("usr/games/umbra-crate"),
                                  {"320", "240", "From the package", "60", "0"}, elsewhere.path,
                                  root.file("usr/lib/umbra-crate/bin/umbra-crate"), WindowEnding::escapeKey);
    EXPECT_TRUE(run.windowFound);
    EXPECT_EQ(run.title, "From the package");
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_EQ(run.result.out + run.result.err, "");

    std::vector<std::string> remove = dpkg;
    remove.insert(remove.end(), {"--purge", "umbra-crate"});
    ProcessResult removed = runProcess(remove, options);
    ASSERT_EQ(removed.exitCode, 0) << removed.out << removed.err;
    // With usr gone, every directory the package created was removed too, not only its files.
    EXPECT_FALSE(fs::exists(root.file("usr")));
    std::set<std::string> left;
    // Anything left outside dpkg's own database and log is a file the purge did not remove.
    for (const auto& entry : fs::recursive_directory_iterator(root.path))
        if (!entry.is_directory() && entry.path().string().rfind(admin, 0) != 0 &&
            entry.path() != root.file("dpkg.log"))
            left.insert(entry.path().string());
    // Google Test streams the message only when the check fails, so *left.begin() is read only
    // when left holds a path.
    EXPECT_TRUE(left.empty()) << *left.begin();
}

// The manual page is the one the help's rows make; the copyright file is in Debian's
// machine-readable format with the game's paragraph and the font's; lintian finds no error.
TEST_F(DebianPackageTest, ShipsTheManualPageAndCopyrightAndLintianFindsNoError) {
    // The pipeline extracts one member of the package's data archive to standard output and runs
    // it through filter. The paths arrive as $1 to $3 after "sh" as $0, so they are never parsed
    // as shell text.
    const auto packaged = [](const std::string& path, const char* filter) {
        return runProcess({"/bin/sh", "-c",
                           "\"$1\" --fsys-tarfile \"$2\" | tar -xOf - \"./$3\" | " + std::string(filter),
                           "sh", UMBRA_DPKG_DEB, package, path});
    };
    const ProcessResult manual = packaged("usr/share/man/man6/umbra-crate.6.gz", "gunzip");
    ASSERT_EQ(manual.exitCode, 0) << manual.err;
    EXPECT_EQ(manual.out, helpAsManualPage());

    const ProcessResult copyright = packaged("usr/share/doc/umbra-crate/copyright", "cat");
    ASSERT_EQ(copyright.exitCode, 0) << copyright.err;
    // rfind with position 0 returns 0 only when the text starts with the given line, so this
    // checks the first line.
    EXPECT_EQ(copyright.out.rfind(
                  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
              0u);
    for (const char* paragraph : {"\nFiles: *\n", "\nFiles: fonts/arial.ttf",
                                  "\nLicense: GPL-2 with font exception\n", "LIBERATION font software"}) {
        EXPECT_NE(copyright.out.find(paragraph), std::string::npos) << paragraph;
    }

    // An empty configured path means lintian was not found, so the test is skipped instead of
    // failing.
    if (std::string(UMBRA_LINTIAN).empty()) {
        GTEST_SKIP()
            << "lintian is not installed (tools/install-deps installs it): the package was not checked";
    }
    ProcessOptions options;
    options.timeoutSeconds = 280.0;
    // A display limit of 0 lifts the cap on repeated tags, so every occurrence is listed.
    const ProcessResult lintian = runProcess({UMBRA_LINTIAN, "--tag-display-limit", "0", package}, options);
    // The whole report goes to the log even when no error is found.
    std::printf("lintian (exit status %d):\n%s%s", lintian.exitCode, lintian.out.c_str(),
                lintian.err.c_str());
    std::istringstream lines(lintian.out);
    std::string line;
    // Only lines starting with "E: " fail the test; warnings and informational tags pass.
    while (std::getline(lines, line)) {
        EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
    }
    // A run cut off by the timeout could have left errors unprinted.
    EXPECT_FALSE(lintian.timedOut);
}
