// `cmake --install` into a fresh prefix, then the installed game started the way a player
// would: through the launcher, from somewhere else, and through symbolic links to it.
#include "tests/packaging/InstalledGame.hpp"
#include "tests/support/Subprocess.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace {

// Lists every non-directory entry at any depth by its path relative to folder, so the result
// compares directly with sets of expected names.
std::set<std::string> filesBelow(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory())
            names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The TempDir is held by pointer so that it outlives SetUpTestSuite; it is destroyed only
        // in TearDownTestSuite, after the last test.
        scratch = std::make_unique<TempDir>();
        // A space in the prefix catches unquoted paths in the launcher.
        prefix = scratch->file("installed game");
        ProcessOptions options;
        options.timeoutSeconds = 120.0;
        // The result is checked in SetUp rather than here, so a failed install fails each test and
        // shows its output.
        installRun = runProcess({UMBRA_CMAKE, "--install", UMBRA_BUILD_ROOT, "--prefix", prefix}, options);
    }
    static void TearDownTestSuite() { scratch.reset(); }

    void SetUp() override {
        // A timed-out install is reported as such before its exit code is looked at.
        ASSERT_FALSE(installRun.timedOut);
        ASSERT_EQ(installRun.exitCode, 0) << installRun.out << installRun.err;
    }

    // These paths follow the layout the install creates under prefix: the launcher in games and
    // the game in lib/umbra-crate/bin.
    std::string launcher() const { return prefix + "/games/umbra-crate"; }
    std::string game() const { return prefix + "/lib/umbra-crate/bin/umbra-crate"; }

    static std::unique_ptr<TempDir> scratch;
    static std::string prefix;
    static ProcessResult installRun;
};

std::unique_ptr<TempDir> InstallTest::scratch;
std::string InstallTest::prefix;
ProcessResult InstallTest::installRun;

} // namespace

TEST_F(InstallTest, InstallsTheGameWithTheBuiltAssetsAndNoTools) {
    // The launcher and the game are the only programs; the developer tools stay in the build.
    EXPECT_EQ(filesBelow(prefix + "/games"), std::set<std::string>{"umbra-crate"});
    EXPECT_EQ(filesBelow(prefix + "/lib/umbra-crate/bin"), std::set<std::string>{"umbra-crate"});
    std::set<std::string> topLevel;
    for (const auto& entry : fs::directory_iterator(prefix))
        topLevel.insert(entry.path().filename().string());
    EXPECT_EQ(topLevel, (std::set<std::string>{"games", "lib", "share"}));
    EXPECT_EQ(filesBelow(prefix + "/share"),
              (std::set<std::string>{"applications/umbra-crate.desktop", "doc/umbra-crate/changelog.gz",
                                     "doc/umbra-crate/copyright", "man/man6/umbra-crate.6.gz",
                                     "icons/hicolor/256x256/apps/umbra-crate.png"}));
    // The launcher must be executable by users other than its owner.
    EXPECT_TRUE((fs::status(launcher()).permissions() & fs::perms::others_exec) != fs::perms::none);

    // The asset tree is the build's, file for file and byte for byte.
    auto built = filesUnder(UMBRA_RUNTIME_ROOT, runtimeFolders());
    auto installed = filesUnder(prefix + "/lib/umbra-crate", runtimeFolders());
    // This lower bound keeps an empty or partial build tree from passing the equality checks
    // trivially.
    ASSERT_GE(built.size(), 50u);
    EXPECT_TRUE(installed.count("fonts/LiberationSans-LICENSE.txt"));
    ASSERT_EQ(installed.size(), built.size());
    // Asserting presence first keeps operator[] below from inserting an empty entry for a missing
    // file.
    for (const auto& [name, bytes] : built) {
        ASSERT_TRUE(installed.count(name)) << name << " is not installed";
        EXPECT_TRUE(installed[name] == bytes) << name << " differs from the build's";
    }
}

TEST_F(InstallTest, DesktopEntryIsValidAndItsIconIsTheGeneratedOne) {
    const std::string entry = prefix + "/share/applications/umbra-crate.desktop";
    ProcessResult validation = runProcess({UMBRA_DESKTOP_FILE_VALIDATE, entry});
    EXPECT_EQ(validation.exitCode, 0);
    EXPECT_EQ(validation.out + validation.err, "");

    const std::string icon = prefix + "/share/icons/hicolor/256x256/apps/umbra-crate.png";
    // .at throws when a file is missing, and Google Test reports that as a failure of this test.
    EXPECT_EQ(filesUnder(prefix + "/share/icons/hicolor/256x256", {"apps"}).at("apps/umbra-crate.png"),
              filesUnder(UMBRA_RUNTIME_ROOT, {"icons"}).at("icons/umbra-crate.png"));
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels makes stbi_load return RGBA pixels. channels still receives the file's
    // own count, so expecting 4 checks that the PNG itself has alpha.
    unsigned char* pixels = stbi_load(icon.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 256);
    EXPECT_EQ(channels, 4);
    // Alpha is the fourth byte of each pixel, so (128, 2) reads offset (2 × 256 + 128) × 4 + 3 =
    // 2563.
    auto alphaAt = [&](int x, int y) { return pixels[(y * width + x) * 4 + 3]; };
    // A rounded tile: transparent corners, an opaque picture.
    EXPECT_EQ(alphaAt(0, 0), 0);
    EXPECT_EQ(alphaAt(255, 255), 0);
    EXPECT_EQ(alphaAt(128, 128), 255);
    // A pixel at the middle of the top edge is opaque, so only the corners are cut away.
    EXPECT_EQ(alphaAt(128, 2), 255);
    stbi_image_free(pixels);
}

TEST_F(InstallTest, LauncherStartsTheGameFromAnUnrelatedDirectory) {
    TempDir elsewhere;
    // Quotes, a $HOME, a double space and a star check that the launcher passes the title on
    // unchanged, without the shell expanding or splitting it.
    const std::string title = "Crate \"at night\" $HOME 'quoted'  *";
    LauncherRun run = runLauncher(launcher(), {"320", "240", title, "60", "0"}, elsewhere.path, game(),
                                  WindowEnding::escapeKey);
    ASSERT_TRUE(run.windowFound) << run.result.out << run.result.err;
    EXPECT_EQ(run.title, title);
    EXPECT_EQ(run.width, 320);
    EXPECT_EQ(run.height, 240);
    // The game must run from its own bin folder, compared after resolving any links in the prefix
    // path.
    EXPECT_EQ(run.gameWorkingDirectory, fs::canonical(prefix + "/lib/umbra-crate/bin").string());
    EXPECT_FALSE(run.result.timedOut);
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_EQ(run.result.out, "");
    EXPECT_EQ(run.result.err, "");
}

TEST_F(InstallTest, LauncherWorksThroughSymbolicLinksAndKeepsAnEmptyTitle) {
    // A relative link to an absolute link to the launcher, started by a relative path.
    TempDir links;
    fs::create_symlink(launcher(), links.file("absolute"));
    fs::create_directory(links.file("menu"));
    // This link is resolved against menu, so "../absolute" reaches the absolute link created
    // above.
    fs::create_symlink("../absolute", links.file("menu/play"));
    // Because it is started by a relative path from the links folder, the launcher has to resolve
    // its real location through both links.
    LauncherRun run = runLauncher("./menu/play", {"400", "300", "", "60", "0"}, links.path, game(),
                                  WindowEnding::closeRequest);
    ASSERT_TRUE(run.windowFound) << run.result.out << run.result.err;
    // Dropping the empty argument would leave four: a full-screen window titled "Umbra Crate".
    EXPECT_EQ(run.title, "");
    EXPECT_EQ(run.width, 400);
    EXPECT_EQ(run.height, 300);
    EXPECT_EQ(run.gameWorkingDirectory, fs::canonical(prefix + "/lib/umbra-crate/bin").string());
    EXPECT_FALSE(run.result.timedOut);
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_EQ(run.result.out, "");
    EXPECT_EQ(run.result.err, "");
}
