// The real program against damaged files: a copy of the runtime tree, one file broken at a
// time, the game run with standard input closed, its lines and its exit status compared with
// the table. A game that runs on is closed through its window, as by the close button, and
// must then end with status 0 and nothing else printed.

#include "tests/support/Subprocess.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/XWindows.hpp"

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Generous: under the sanitizers on a loaded machine start-up alone takes several seconds.
constexpr double kTimeLimit = 120.0;

// ---- What the game is expected to print ----------------------------------------------------

// Stands for one or more lines of a library's own words (the shader compiler's log): any run
// of lines that are not one of the game's messages.
const std::string kLibraryLog = "<library log>";
// Stands for the vertex stage's compile report, its link report or both, each followed by the
// compiler's log: which of them a damaged stage draws depends on where the damage falls.
const std::string kVertexStageReports = "<vertex stage reports>";

struct Outcome {
    int status;
    std::vector<std::string> out; // standard output, one pattern per line, in order
    std::vector<std::string> err; // standard error, the same
};

const std::string kWait = "Press Enter to continue \\. \\. \\.";
const Outcome kRunsQuietly = {0, {}, {}};
const Outcome kTextureFails = {1, {kWait}, {"Texture failed to load"}};
const Outcome kSkyFaceFails = {0, {}, {"Texture in Cubemap failed to load"}};
const Outcome kModelFails = {0, {"ERROR: Fehler beim Laden von ASSIMP Model : .+"}, {}};
const Outcome kFontFails = {0, {"ERROR::FREETYPE: Failed to load the font"}, {}};
const Outcome kVertexShaderFails = {0,
                                    {"ERROR::SHADER::VERTEX::Compilation failed", kLibraryLog,
                                     "ERROR::SHADER::PROGRAM::Linking failed", kLibraryLog},
                                    {}};

Outcome textureRefused(const std::string& reason) {
    return {1, {kWait}, {"Texture failed to load", reason}};
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool isGameMessage(const std::string& line) {
    return line.rfind("ERROR", 0) == 0 || line.rfind("Texture", 0) == 0 || line.rfind("Press Enter", 0) == 0;
}

// Empty when every line is accounted for by the patterns, in order; else what went wrong.
std::string mismatch(const std::string& text, const std::vector<std::string>& patterns) {
    const std::vector<std::string> lines = linesOf(text);
    size_t line = 0;
    for (const std::string& pattern : patterns) {
        if (pattern == kVertexStageReports) {
            const std::regex report("ERROR::SHADER::(VERTEX::Compilation|PROGRAM::Linking) failed");
            const size_t first = line;
            while (line < lines.size() && std::regex_match(lines[line], report)) {
                ++line;
                while (line < lines.size() && !isGameMessage(lines[line])) {
                    ++line;
                }
            }
            if (line == first) {
                return "no vertex stage report at line " + std::to_string(line + 1);
            }
            continue;
        }
        if (pattern == kLibraryLog) {
            const size_t first = line;
            while (line < lines.size() && !isGameMessage(lines[line])) {
                ++line;
            }
            if (line == first) {
                return "no library log where one was expected, at line " + std::to_string(line + 1);
            }
            continue;
        }
        if (line >= lines.size()) {
            return "missing line: " + pattern;
        }
        if (!std::regex_match(lines[line], std::regex(pattern))) {
            return "line " + std::to_string(line + 1) + " does not match " + pattern;
        }
        ++line;
    }
    if (line < lines.size()) {
        return "unexpected line " + std::to_string(line + 1) + ": " + lines[line];
    }
    return {};
}

void expectOutcome(const ProcessResult& result, const Outcome& expected) {
    ASSERT_FALSE(result.timedOut) << "the game neither ended nor closed\n" << result.out << result.err;
    EXPECT_EQ(result.exitCode, expected.status) << result.out << result.err;
    const std::string out = mismatch(result.out, expected.out);
    EXPECT_EQ(out, "") << "standard output:\n" << result.out;
    const std::string err = mismatch(result.err, expected.err);
    EXPECT_EQ(err, "") << "standard error:\n" << result.err;
}

// ---- Running the game ----------------------------------------------------------------------

// The runtime tree the build made (program and asset folders), copied to a temporary folder.
class RuntimeCopy {
public:
    RuntimeCopy() {
        fs::create_directory(root() / "bin");
        fs::copy_file(UMBRA_EXECUTABLE, root() / "bin" / "umbra-crate");
        for (const char* folder : {"shader", "models", "textures", "fonts", "sounds"}) {
            fs::copy(fs::path(UMBRA_RUNTIME_ROOT) / folder, root() / folder, fs::copy_options::recursive);
        }
    }

    fs::path root() const { return dir.path; }

private:
    TempDir dir;
};

// Runs the game from root/bin in a small window and asks its window to close for as long as
// it runs: a game that starts closes after its first frames; one that fails ends by itself.
// The environment is the test process's own, handed down: set before the closer thread
// starts, which reads it too.
struct GameRun {
    std::vector<std::string> size = {"160", "120"};
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<std::string> unsetEnvironment;
    bool terminate = false; // end it with SIGTERM, as from its console, instead of closing
};

ProcessResult runGame(const fs::path& root, const GameRun& run = {}) {
    // A sound device that decodes the sounds even on a machine without a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::pair<std::string, std::optional<std::string>>> previous;
    for (const auto& [name, value] : run.environment) {
        const char* old = std::getenv(name.c_str());
        previous.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }
    static int runs = 0;
    const std::string title = "fault-table-" + std::to_string(getpid()) + "-" + std::to_string(++runs);
    std::atomic<bool> ended{false};
    std::thread closer([&] {
        XWindows windows;
        if (!windows.connected()) {
            return;
        }
        const auto titled = [&](XWindows::Window window) { return windows.title(window) == title; };
        while (!ended) {
            const std::optional<XWindows::Window> window = windows.waitForWindow(titled, 0.2);
            if (!window) {
                continue;
            }
            if (!run.terminate) {
                windows.requestClose(*window);
            } else if (const int pid = windows.processOf(*window); pid > 0) {
                kill(pid, SIGTERM);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    const ProcessOptions options{(root / "bin").string(), run.unsetEnvironment, kTimeLimit};
    const std::string program = (root / "bin" / "umbra-crate").string();
    ProcessResult result = runProcess({program, run.size.at(0), run.size.at(1), title, "60", "0"}, options);
    ended = true;
    closer.join();
    for (const auto& [name, value] : previous) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    return result;
}

// ---- Ways to damage a file -----------------------------------------------------------------

std::string readBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The same bytes for the same file on every run.
uint32_t seedFor(const fs::path& path) {
    uint32_t hash = 2166136261u;
    for (char c : path.filename().string()) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

void pngOfSize(const fs::path& path, int width, int height) {
    const std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3, 128);
    ASSERT_TRUE(stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3));
}

// A real JPEG whose frame header is rewritten to declare another size: a few kilobytes of
// file claiming an image of gigabytes.
void jpegDeclaring(const fs::path& path, int width, int height) {
    std::string bytes = readBytes(path);
    const size_t frame = bytes.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos) << "no baseline frame header in " << path;
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xFF);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xFF);
    writeBytes(path, bytes);
}

struct Damage {
    std::string name;
    std::function<void(const fs::path&)> apply;
};

const Damage kMissing = {"missing", [](const fs::path& path) { fs::remove(path); }};
const Damage kEmpty = {"empty", [](const fs::path& path) { fs::resize_file(path, 0); }};
const Damage kHalf = {"truncated to half",
                      [](const fs::path& path) { fs::resize_file(path, fs::file_size(path) / 2); }};
const Damage kRandom = {"random bytes", [](const fs::path& path) {
                            std::mt19937 random(seedFor(path));
                            std::string bytes(fs::file_size(path), '\0');
                            for (char& byte : bytes) {
                                byte = static_cast<char>(random() & 0xFF);
                            }
                            writeBytes(path, bytes);
                        }};
const Damage kFifo = {"a FIFO", [](const fs::path& path) {
                          fs::remove(path);
                          ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
                      }};
const Damage kDevice = {"a link to /dev/zero", [](const fs::path& path) {
                            fs::remove(path);
                            fs::create_symlink("/dev/zero", path);
                        }};

Damage pngSized(int width, int height) {
    return {"a PNG of " + std::to_string(width) + " x " + std::to_string(height),
            [=](const fs::path& path) { pngOfSize(path, width, height); }};
}

Damage jpegClaiming(int width, int height) {
    return {"a JPEG declaring " + std::to_string(width) + " x " + std::to_string(height),
            [=](const fs::path& path) { jpegDeclaring(path, width, height); }};
}

// ---- The table -----------------------------------------------------------------------------

struct FaultCase {
    const char* file; // relative to the runtime root
    Damage damage;
    Outcome expected;
};

const std::string kShader = "shader/model_loadingVert.txt";
const std::string kObj = "models/tree2/tree.obj";
const std::string kMtl = "models/tree2/tree.mtl";
const std::string kModelTexture = "models/tree2/bark.png";
const std::string kHeightMap = "textures/terrain/heightmapNew.png";
const std::string kBlendMap = "textures/terrain/blendmapNew.png";
const std::string kGroundTexture = "textures/terrain/sand.jpg";
const std::string kWaterMap = "textures/water/DUDVMap.png";
const std::string kSkyFace = "textures/skybox/top.png";
const std::string kFont = "fonts/arial.ttf";
const std::string kMusic = "sounds/mysteryMusic2.mp3";
const std::string kSiren = "sounds/siren3.mp3";

const std::string kTooLarge = ".* is \\d+ x \\d+ pixels, more than the largest allowed, \\d+ x \\d+";
const std::string kNotAFile = ".* is not a regular file";

const std::vector<FaultCase>& faultTable() {
    static const std::vector<FaultCase> table = {
        {kShader.c_str(), kMissing, kVertexShaderFails},
        {kShader.c_str(), kEmpty, kVertexShaderFails},
        // Where the cut falls decides whether the stage still compiles (and then has no main).
        {kShader.c_str(), kHalf, {0, {kVertexStageReports}, {}}},
        {kShader.c_str(), kRandom, kVertexShaderFails},

        {kObj.c_str(), kMissing, kModelFails},
        {kObj.c_str(), kEmpty, kModelFails},
        {kObj.c_str(), kHalf, kRunsQuietly}, // the faces read so far make a partial tree
        {kObj.c_str(), kRandom, kModelFails},
        {kObj.c_str(), kFifo, kModelFails},

        {kMtl.c_str(), kMissing, kRunsQuietly}, // the tree is drawn without its textures
        {kMtl.c_str(), kEmpty, kRunsQuietly},
        {kMtl.c_str(), kHalf, kRunsQuietly},
        {kMtl.c_str(), kRandom, kRunsQuietly},
        {kMtl.c_str(), kFifo, kRunsQuietly}, // read as missing

        {kModelTexture.c_str(), kMissing, kTextureFails},
        {kModelTexture.c_str(), kEmpty, kTextureFails},
        {kModelTexture.c_str(), kHalf, kTextureFails},
        {kModelTexture.c_str(), kRandom, kTextureFails},
        {kModelTexture.c_str(), pngSized(20000, 1), textureRefused(kTooLarge)},
        {kModelTexture.c_str(), kFifo, textureRefused(kNotAFile)},
        {kModelTexture.c_str(), kDevice, textureRefused(kNotAFile)},

        {kHeightMap.c_str(), kMissing, kTextureFails},
        {kHeightMap.c_str(), kEmpty, kTextureFails},
        {kHeightMap.c_str(), kHalf, kTextureFails},
        {kHeightMap.c_str(), kRandom, kTextureFails},
        {kHeightMap.c_str(), pngSized(50000, 1), textureRefused(kTooLarge)},
        {kHeightMap.c_str(), pngSized(4096, 1), textureRefused(kTooLarge)},

        {kBlendMap.c_str(), kMissing, kTextureFails},
        {kBlendMap.c_str(), kEmpty, kTextureFails},
        {kBlendMap.c_str(), kHalf, kTextureFails},
        {kBlendMap.c_str(), kRandom, kTextureFails},

        {kGroundTexture.c_str(), kMissing, kTextureFails},
        {kGroundTexture.c_str(), kEmpty, kTextureFails},
        {kGroundTexture.c_str(), kHalf, kTextureFails},
        {kGroundTexture.c_str(), kRandom, kTextureFails},
        {kGroundTexture.c_str(), jpegClaiming(20000, 20000), textureRefused(kTooLarge)},

        {kWaterMap.c_str(), kMissing, kTextureFails},
        {kWaterMap.c_str(), kEmpty, kTextureFails},
        {kWaterMap.c_str(), kHalf, kTextureFails},
        {kWaterMap.c_str(), kRandom, kTextureFails},

        {kSkyFace.c_str(), kMissing, kSkyFaceFails},
        {kSkyFace.c_str(), kEmpty, kSkyFaceFails},
        {kSkyFace.c_str(), kHalf, kSkyFaceFails},
        {kSkyFace.c_str(), kRandom, kSkyFaceFails},
        {kSkyFace.c_str(), kFifo, {0, {}, {"Texture in Cubemap failed to load", kNotAFile}}},

        {kFont.c_str(), kMissing, kFontFails},
        {kFont.c_str(), kEmpty, kFontFails},
        // FreeType opens the face and renders every glyph blank: no text, and no word of it.
        {kFont.c_str(), kHalf, kRunsQuietly},
        {kFont.c_str(), kRandom, kFontFails},

        {kMusic.c_str(), kMissing, kRunsQuietly},
        {kMusic.c_str(), kEmpty, kRunsQuietly},
        {kMusic.c_str(), kHalf, kRunsQuietly},
        {kMusic.c_str(), kRandom, kRunsQuietly},

        {kSiren.c_str(), kMissing, kRunsQuietly},
        {kSiren.c_str(), kEmpty, kRunsQuietly},
        {kSiren.c_str(), kHalf, kRunsQuietly},
        {kSiren.c_str(), kRandom, kRunsQuietly},
    };
    return table;
}

// Every case of one file, each in turn on the same copy, the file put back after each.
class FaultTable : public ::testing::TestWithParam<std::string> {};

TEST_P(FaultTable, EachDamageEndsAsTheTableSays) {
    const RuntimeCopy copy;
    const fs::path file = copy.root() / GetParam();
    const std::string original = readBytes(file);
    for (const FaultCase& row : faultTable()) {
        if (row.file != GetParam()) {
            continue;
        }
        SCOPED_TRACE(GetParam() + ", " + row.damage.name);
        row.damage.apply(file);
        expectOutcome(runGame(copy.root()), row.expected);
        fs::remove(file);
        writeBytes(file, original);
    }
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = fs::path(info.param).filename().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, FaultTable,
                         ::testing::Values(kShader, kObj, kMtl, kModelTexture, kHeightMap, kBlendMap,
                                           kGroundTexture, kWaterMap, kSkyFace, kFont, kMusic, kSiren),
                         testName);

} // namespace

namespace {

const std::string kNoWindow = "ERROR: Could not open GLFWwindow!";
const std::string kAllAssetFolders = "../shader, ../models, ../textures, ../fonts, ../sounds";

std::string missingFoldersLine(const std::string& folders) {
    return "ERROR: Asset folders not found beside the working directory: " + folders;
}

} // namespace

TEST(FaultTable, TheUndamagedGameRunsAndClosesQuietly) {
    expectOutcome(runGame(UMBRA_RUNTIME_ROOT), kRunsQuietly);
}

TEST(StartupFaults, ASizeTheWindowSystemCannotGiveIsAnInvalidSize) {
    // X11 sizes are 16-bit: beyond 32767 the server refuses them or they wrap around.
    const std::vector<std::pair<std::string, std::string>> sizes = {
        {"-5", "600"},        {"800", "-1"},    {"0", "600"},     {"32768", "32768"},
        {"100000", "100000"}, {"70000", "600"}, {"600", "70000"},
    };
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(width + " x " + height);
        const Outcome invalid = {1, {kNoWindow, "Invalid window size " + width + "x" + height, kWait}, {}};
        GameRun run;
        run.size = {width, height};
        expectOutcome(runGame(UMBRA_RUNTIME_ROOT, run), invalid);
    }

    // X gives this one, but OpenGL could draw only part of it (the software driver the tests
    // run on draws at most 16384 pixels a side).
    GameRun wide;
    wide.size = {"20000", "200"};
    expectOutcome(
        runGame(UMBRA_RUNTIME_ROOT, wide),
        {1,
         {kNoWindow, "Window size 20000x200 is larger than OpenGL's largest viewport, \\d+x\\d+", kWait},
         {}});
}

// An X server of its own, without the GLX extension, on a display number no other server
// holds; ready once a client can connect.
class ServerWithoutGlx {
public:
    ServerWithoutGlx() {
        int number = 300 + getpid() % 500;
        while (fs::exists("/tmp/.X" + std::to_string(number) + "-lock") ||
               fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
            ++number;
        }
        const std::string name = ":" + std::to_string(number);
        pid = fork();
        if (pid == 0) {
            const int nowhere = open("/dev/null", O_WRONLY);
            dup2(nowhere, STDOUT_FILENO);
            dup2(nowhere, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", name.c_str(), "-extension", "GLX", "-nolisten", "tcp", "-screen", "0",
                   "640x480x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string socketPath = "/tmp/.X11-unix/X" + std::to_string(number);
        socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
        for (int attempt = 0; attempt < 200 && pid > 0; ++attempt) {
            const int client = socket(AF_UNIX, SOCK_STREAM, 0);
            const bool listening =
                connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            close(client);
            if (listening) {
                display = name;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ~ServerWithoutGlx() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    ServerWithoutGlx(const ServerWithoutGlx&) = delete;
    ServerWithoutGlx& operator=(const ServerWithoutGlx&) = delete;

    std::string display; // empty when the server did not start

private:
    pid_t pid = -1;
};

TEST(StartupFaults, GlfwGivesItsReasonOnTheLineAfterOurs) {
    GameRun noDisplay;
    noDisplay.unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY"};
    expectOutcome(runGame(UMBRA_RUNTIME_ROOT, noDisplay),
                  {1, {"ERROR: Could not initialise GLFW!", "X11: .*DISPLAY.*", kWait}, {}});

    GameRun oldOpenGl;
    oldOpenGl.environment = {{"MESA_GL_VERSION_OVERRIDE", "3.1"}};
    expectOutcome(runGame(UMBRA_RUNTIME_ROOT, oldOpenGl), {1, {kNoWindow, "GLX: .+", kWait}, {}});

    const ServerWithoutGlx server;
    ASSERT_FALSE(server.display.empty()) << "no X server without GLX";
    GameRun noGlx;
    noGlx.environment = {{"DISPLAY", server.display}};
    expectOutcome(runGame(UMBRA_RUNTIME_ROOT, noGlx), {1, {kNoWindow, "GLX: .*not found.*", kWait}, {}});
}

TEST(StartupFaults, MissingAssetFoldersAreNamedOnTheFirstLine) {
    TempDir elsewhere;
    fs::create_directory(fs::path(elsewhere.path) / "bin");
    fs::copy_file(UMBRA_EXECUTABLE, fs::path(elsewhere.path) / "bin" / "umbra-crate");
    const ProcessResult bare = runGame(elsewhere.path);
    ASSERT_FALSE(bare.timedOut);
    EXPECT_EQ(bare.exitCode, 1) << "without the terrain's images the game cannot start";
    const std::vector<std::string> lines = linesOf(bare.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), missingFoldersLine(kAllAssetFolders));
    EXPECT_EQ(lines.at(1), "ERROR::SHADER::VERTEX::Compilation failed") << "the usual messages follow";
    EXPECT_EQ(linesOf(bare.err).back(), "Texture failed to load");

    const RuntimeCopy copy;
    fs::remove_all(copy.root() / "sounds");
    expectOutcome(runGame(copy.root()), {0, {missingFoldersLine("../sounds")}, {}});
}

TEST(StartupFaults, TheGameCanBeStoppedFromItsConsole) {
    GameRun stopped;
    stopped.terminate = true;
    const ProcessResult result = runGame(UMBRA_RUNTIME_ROOT, stopped);
    EXPECT_FALSE(result.timedOut) << "SIGTERM was swallowed";
    EXPECT_EQ(result.exitCode, -1) << "ended by the signal";
}
