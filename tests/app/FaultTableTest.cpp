// The real program against damaged files: a copy of the runtime tree, one file broken at a
// time, the game run with standard input closed, its lines and its exit status compared with
// the table. A game that runs on is closed through its window, as by the close button, and
// must then end with status 0 and nothing else printed.

#include "app/GameFlow.hpp"
#include "app/GameState.hpp"
#include "render/Model.hpp"
#include "render/Skybox.hpp"
#include "render/Terrain.hpp"
#include "tests/support/GlQueries.hpp"
#include "tests/support/StartedGame.hpp"
#include "tests/support/Subprocess.hpp"
#include "tests/support/TempDir.hpp"
#include "tests/support/XWindows.hpp"
#include "tools/driver/GameDriver.hpp"
#include "world/Player.hpp"

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>
#include <zlib.h>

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
// line naming the files and the compiler's log: which of them a damaged stage draws depends on
// where the damage falls.
const std::string kVertexStageReports = "<vertex stage reports>";
// In a pattern, the damaged file as the game names it ("../" and the path in the tree).
const std::string kFile = "<file>";

struct Outcome {
    int status;
    std::vector<std::string> out; // standard output, one pattern per line, in order
    std::vector<std::string> err; // standard error, the same
};

const std::string kWait = "Press Enter to continue \\. \\. \\.";
const Outcome kRunsQuietly = {0, {}, {}};

// The game's name for a file of the tree, as a pattern.
std::string named(const std::string& file) {
    return "\\.\\./" + std::regex_replace(file, std::regex("\\."), "\\.");
}

Outcome textureFails(const std::string& reason) {
    return {1, {kWait}, {"Texture failed to load", kFile + " " + reason}};
}

const std::string kNotAFile = "is not a regular file";
const std::string kNoSuchFile = "cannot be read: No such file or directory";
const std::string kUndecodable = "cannot be decoded as an image \\(.+\\)";
const std::string kTooLarge = "is \\d+ x \\d+ pixels, more than the largest allowed, \\d+ x \\d+";
const std::string kTooSmall = "is \\d+ x \\d+ pixels, less than the smallest height map, 2 x 2";

const Outcome kSkyFaceFails = {0, {}, {"Texture in Cubemap failed to load", kFile + " .+"}};
const Outcome kModelFails = {0, {"ERROR: Fehler beim Laden von ASSIMP Model : .+", kFile + " .+"}, {}};
const Outcome kFontFails = {0, {"ERROR::FREETYPE: Failed to load the font", kFile + " .+"}, {}};

// The vertex stage of a program fails to compile, and so the program fails to link.
std::vector<std::string> vertexStageFails(const std::string& file) {
    return {"ERROR::SHADER::VERTEX::Compilation failed", file + " did not compile",     kLibraryLog,
            "ERROR::SHADER::PROGRAM::Linking failed",    file + " and .+ did not link", kLibraryLog};
}
// A shader file that cannot be read: its own lines, then the empty stage's failure.
std::vector<std::string> shaderUnread(const std::string& file, const std::string& reason) {
    std::vector<std::string> lines = {"ERROR::SHADER::File could not benn read sucessfully!",
                                      file + " " + reason};
    for (const std::string& line : vertexStageFails(file)) {
        lines.push_back(line);
    }
    return lines;
}
const Outcome kVertexShaderFails = {0, vertexStageFails(kFile), {}};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The game's own lines, including the second line of a failure, which names the file.
bool isGameMessage(const std::string& line) {
    return line.rfind("ERROR", 0) == 0 || line.rfind("Texture", 0) == 0 ||
           line.rfind("Press Enter", 0) == 0 || line.rfind("../", 0) == 0;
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
                if (line < lines.size() && lines[line].rfind("../shader/", 0) == 0) {
                    ++line;
                }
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

std::vector<std::string> forFile(std::vector<std::string> patterns, const std::string& file) {
    for (std::string& pattern : patterns) {
        for (size_t at = pattern.find(kFile); at != std::string::npos; at = pattern.find(kFile)) {
            pattern.replace(at, kFile.size(), named(file));
        }
    }
    return patterns;
}

// file: the damaged file, which "<file>" in the patterns stands for.
void expectOutcome(const ProcessResult& result, const Outcome& expected, const std::string& file = "") {
    ASSERT_FALSE(result.timedOut) << "the game neither ended nor closed\n" << result.out << result.err;
    EXPECT_EQ(result.exitCode, expected.status) << result.out << result.err;
    const std::string out = mismatch(result.out, forFile(expected.out, file));
    EXPECT_EQ(out, "") << "standard output:\n" << result.out;
    const std::string err = mismatch(result.err, forFile(expected.err, file));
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

// Runs the game from root/bin in a small window and, once it has told the desktop that its
// start-up is over, asks its window to close for as long as it runs: a game that starts closes
// after its first frames; one that fails ends by itself. The environment is the test process's
// own, handed down: set before the closer thread starts, which reads it too.
struct GameRun {
    std::vector<std::string> size = {"160", "120"};
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<std::string> unsetEnvironment;
    bool terminate = false; // end it with SIGTERM, as from its console, as soon as its window shows
    // Leave as soon as the window shows, before start-up is over: with this key ("Escape"), or
    // by the close button when empty.
    std::optional<std::string> leaveDuringStartup;
    std::uint64_t addressSpaceBytes = 0; // as `ulimit -v`; 0 for no limit
};

// leftAfter: when given, the seconds from the way out sent during start-up to the game's end.
ProcessResult runGame(const fs::path& root, const GameRun& run = {}, double* leftAfter = nullptr) {
    // A sound device that decodes the sounds even on a machine without a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    static int runs = 0;
    const std::string title = "fault-table-" + std::to_string(getpid()) + "-" + std::to_string(++runs);
    std::vector<std::pair<std::string, std::string>> environment = run.environment;
    environment.emplace_back("DESKTOP_STARTUP_ID", title);
    std::vector<std::pair<std::string, std::optional<std::string>>> previous;
    for (const auto& [name, value] : environment) {
        const char* old = std::getenv(name.c_str());
        previous.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::atomic<bool> ended{false};
    std::chrono::steady_clock::time_point leftAt{};
    // Listening before the game starts, so that its notice cannot come first.
    XWindows windows;
    windows.listenForStartupNotices();
    std::thread closer([&] {
        if (!windows.connected()) {
            return;
        }
        const auto titled = [&](XWindows::Window window) { return windows.title(window) == title; };
        const bool atOnce = run.terminate || run.leaveDuringStartup;
        bool started = false;
        while (!ended) {
            if (!atOnce && !started) {
                started = windows.waitForStartupRemoved(title, 0.2);
                continue;
            }
            const std::optional<XWindows::Window> window = windows.waitForWindow(titled, 0.2);
            if (!window) {
                continue;
            }
            if (run.terminate) {
                if (const int pid = windows.processOf(*window); pid > 0) {
                    kill(pid, SIGTERM);
                }
            } else if (run.leaveDuringStartup && leftAt == std::chrono::steady_clock::time_point{}) {
                leftAt = std::chrono::steady_clock::now();
                if (run.leaveDuringStartup->empty()) {
                    windows.requestClose(*window);
                } else {
                    windows.pressKey(*window, *run.leaveDuringStartup);
                }
            } else if (!run.leaveDuringStartup) {
                windows.requestClose(*window);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(run.leaveDuringStartup ? 10 : 200));
        }
    });
    const ProcessOptions options{(root / "bin").string(), run.unsetEnvironment, kTimeLimit,
                                 run.addressSpaceBytes};
    const std::string program = (root / "bin" / "umbra-crate").string();
    ProcessResult result = runProcess({program, run.size.at(0), run.size.at(1), title, "60", "0"}, options);
    const auto endedAt = std::chrono::steady_clock::now();
    ended = true;
    closer.join();
    if (leftAfter) {
        *leftAfter = leftAt == std::chrono::steady_clock::time_point{}
                         ? -1.0
                         : std::chrono::duration<double>(endedAt - leftAt).count();
    }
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
const Damage kLoop = {"a link to itself", [](const fs::path& path) {
                          fs::remove(path);
                          fs::create_symlink(path.filename(), path);
                      }};
const Damage kDirectory = {"a directory", [](const fs::path& path) {
                               fs::remove(path);
                               fs::create_directory(path);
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

const std::vector<FaultCase>& faultTable() {
    static const std::vector<FaultCase> table = {
        {kShader.c_str(), kMissing, {0, shaderUnread(kFile, kNoSuchFile), {}}},
        {kShader.c_str(), kEmpty, kVertexShaderFails},
        // Where the cut falls decides whether the stage still compiles (and then has no main).
        {kShader.c_str(), kHalf, {0, {kVertexStageReports}, {}}},
        {kShader.c_str(), kRandom, kVertexShaderFails},

        {kObj.c_str(), kMissing, kModelFails},
        {kObj.c_str(), kEmpty, kModelFails},
        {kObj.c_str(), kHalf, kRunsQuietly}, // the faces read so far make a partial tree
        {kObj.c_str(), kRandom, kModelFails},
        {kObj.c_str(),
         kFifo,
         {0, {"ERROR: Fehler beim Laden von ASSIMP Model : .+", kFile + " " + kNotAFile}, {}}},

        {kMtl.c_str(), kMissing, kRunsQuietly}, // the tree is drawn without its textures
        {kMtl.c_str(), kEmpty, kRunsQuietly},
        {kMtl.c_str(), kHalf, kRunsQuietly},
        {kMtl.c_str(), kRandom, kRunsQuietly},
        {kMtl.c_str(), kFifo, {0, {kFile + " " + kNotAFile}, {}}}, // and named

        {kModelTexture.c_str(), kMissing, textureFails(kNoSuchFile)},
        {kModelTexture.c_str(), kEmpty, textureFails(kUndecodable)},
        {kModelTexture.c_str(), kHalf, textureFails(kUndecodable)},
        {kModelTexture.c_str(), kRandom, textureFails(kUndecodable)},
        {kModelTexture.c_str(), pngSized(20000, 1), textureFails(kTooLarge)},
        {kModelTexture.c_str(), kFifo, textureFails(kNotAFile)},
        {kModelTexture.c_str(), kDevice, textureFails(kNotAFile)},
        {kModelTexture.c_str(), kLoop, textureFails("cannot be read: Too many levels of symbolic links")},
        {kModelTexture.c_str(), kDirectory, textureFails(kNotAFile)},

        {kHeightMap.c_str(), kMissing, textureFails(kNoSuchFile)},
        {kHeightMap.c_str(), kEmpty, textureFails(kUndecodable)},
        {kHeightMap.c_str(), kHalf, textureFails(kUndecodable)},
        {kHeightMap.c_str(), kRandom, textureFails(kUndecodable)},
        {kHeightMap.c_str(), pngSized(50000, 1), textureFails(kTooLarge)},
        {kHeightMap.c_str(), pngSized(4096, 1), textureFails(kTooLarge)},
        // Too thin to make a single cell of ground.
        {kHeightMap.c_str(), pngSized(1, 1), textureFails(kTooSmall)},
        {kHeightMap.c_str(), pngSized(1, 1024), textureFails(kTooSmall)},
        {kHeightMap.c_str(), pngSized(1024, 1), textureFails(kTooSmall)},

        {kBlendMap.c_str(), kMissing, textureFails(kNoSuchFile)},
        {kBlendMap.c_str(), kEmpty, textureFails(kUndecodable)},
        {kBlendMap.c_str(), kHalf, textureFails(kUndecodable)},
        {kBlendMap.c_str(), kRandom, textureFails(kUndecodable)},

        {kGroundTexture.c_str(), kMissing, textureFails(kNoSuchFile)},
        {kGroundTexture.c_str(), kEmpty, textureFails(kUndecodable)},
        {kGroundTexture.c_str(), kHalf, textureFails(kUndecodable)},
        {kGroundTexture.c_str(), kRandom, textureFails(kUndecodable)},
        {kGroundTexture.c_str(), jpegClaiming(20000, 20000), textureFails(kTooLarge)},

        {kWaterMap.c_str(), kMissing, textureFails(kNoSuchFile)},
        {kWaterMap.c_str(), kEmpty, textureFails(kUndecodable)},
        {kWaterMap.c_str(), kHalf, textureFails(kUndecodable)},
        {kWaterMap.c_str(), kRandom, textureFails(kUndecodable)},

        {kSkyFace.c_str(), kMissing, kSkyFaceFails},
        {kSkyFace.c_str(), kEmpty, kSkyFaceFails},
        {kSkyFace.c_str(), kHalf, kSkyFaceFails},
        {kSkyFace.c_str(), kRandom, kSkyFaceFails},
        {kSkyFace.c_str(), kFifo, {0, {}, {"Texture in Cubemap failed to load", kFile + " " + kNotAFile}}},

        {kFont.c_str(), kMissing, kFontFails},
        {kFont.c_str(), kEmpty, kFontFails},
        // FreeType opens the face and renders every glyph blank: no text, said once.
        {kFont.c_str(),
         kHalf,
         {0,
          {"ERROR::FREETYPE: Failed to load Glyph",
           kFile + " has no glyph for \\d+ of the 128 character codes"},
          {}}},
        {kFont.c_str(), kRandom, kFontFails},

        // A sound that is missing or damaged is silent and says nothing.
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
        expectOutcome(runGame(copy.root()), row.expected, GetParam());
        fs::remove_all(file);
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
    // X11 sizes are 16-bit: beyond 32767 the server refuses them or they wrap around. Near the
    // largest sides, the window's whole image no longer goes through the X library in one
    // piece, which ends the program inside window creation unless it is refused first.
    const std::vector<std::pair<std::string, std::string>> sizes = {
        {"-5", "600"},        {"800", "-1"},      {"0", "600"},       {"32768", "32768"},
        {"100000", "100000"}, {"70000", "600"},   {"600", "70000"},   {"32767", "32766"},
        {"32766", "32767"},   {"32767", "32767"}, {"32767", "32700"},
    };
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(width + " x " + height);
        const Outcome invalid = {1, {kNoWindow, "Invalid window size " + width + "x" + height, kWait}, {}};
        GameRun run;
        run.size = {width, height};
        expectOutcome(runGame(UMBRA_RUNTIME_ROOT, run), invalid);
    }

    // X gives these, the second just within what its library can carry, but OpenGL could
    // draw only part of them (the software driver the tests run on draws at most 16384 pixels
    // a side).
    for (const auto& [width, height] :
         std::vector<std::pair<std::string, std::string>>{{"20000", "200"}, {"32767", "32640"}}) {
        SCOPED_TRACE(width + " x " + height);
        GameRun wide;
        wide.size = {width, height};
        expectOutcome(
            runGame(UMBRA_RUNTIME_ROOT, wide),
            {1,
             {kNoWindow,
              "Window size " + width + "x" + height + " is larger than OpenGL's largest viewport, \\d+x\\d+",
              kWait},
             {}});
    }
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
    EXPECT_EQ(lines.at(1), "ERROR::SHADER::File could not benn read sucessfully!")
        << "the usual messages follow";
    EXPECT_EQ(linesOf(bare.err), (std::vector<std::string>{"Texture failed to load",
                                                           "../textures/terrain/heightmapNew.png cannot be "
                                                           "read: No such file or directory"}));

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

// ---- Several files damaged in one start ----------------------------------------------------

namespace {

// Damages that let the game run on cost a whole start each; those of different files are
// tried together.
struct Damaged {
    std::string file;
    Damage damage;
};

ProcessResult runDamaged(const std::vector<Damaged>& damaged, const GameRun& run = {}) {
    const RuntimeCopy copy;
    for (const Damaged& one : damaged) {
        one.damage.apply(copy.root() / one.file);
    }
    return runGame(copy.root(), run);
}

std::string readNamed(const std::string& file, const std::string& rest) {
    return named(file) + " " + rest;
}

uint32_t bigEndian32(const std::string& bytes, size_t at) {
    return (uint32_t{static_cast<unsigned char>(bytes[at])} << 24) |
           (uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16) |
           (uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8) |
           uint32_t{static_cast<unsigned char>(bytes[at + 3])};
}

// Rewrites a 16-bit field of one of a TrueType font's tables.
void setFontField(const fs::path& path, const std::string& table, size_t field, uint16_t value) {
    std::string bytes = readBytes(path);
    const size_t tables = (static_cast<unsigned char>(bytes[4]) << 8) | static_cast<unsigned char>(bytes[5]);
    for (size_t entry = 12; entry < 12 + 16 * tables; entry += 16) {
        if (bytes.compare(entry, 4, table) == 0) {
            const size_t at = bigEndian32(bytes, entry + 8) + field;
            bytes[at] = static_cast<char>(value >> 8);
            bytes[at + 1] = static_cast<char>(value & 0xFF);
            writeBytes(path, bytes);
            return;
        }
    }
    FAIL() << "no " << table << " table in " << path;
}

} // namespace

TEST(FaultTable, EveryReaderRefusesFifosAndDevicesBeforeReadingAByte) {
    for (const Damage& damage : {kFifo, kDevice}) {
        SCOPED_TRACE(damage.name);
        std::vector<std::string> out = shaderUnread(named(kShader), kNotAFile);
        out.insert(out.end(), {readNamed(kMusic, kNotAFile), readNamed(kSiren, kNotAFile),
                               "ERROR::FREETYPE: Failed to load the font", readNamed(kFont, kNotAFile)});
        expectOutcome(runDamaged({{kShader, damage}, {kMusic, damage}, {kSiren, damage}, {kFont, damage}}),
                      {0, out, {}});
    }
}

TEST(FaultTable, AFontWithoutGlyphsSaysSoOnceAndAnRgbaGroundTextureSaysNothing) {
    const Damage noGlyphs = {"a font of no glyphs",
                             [](const fs::path& path) { setFontField(path, "maxp", 4, 0); }};
    const Damage rgba = {"an RGBA image", [](const fs::path& path) {
                             const std::vector<unsigned char> pixels(4 * 4 * 4, 200);
                             ASSERT_TRUE(stbi_write_png(path.c_str(), 4, 4, 4, pixels.data(), 16));
                         }};
    expectOutcome(runDamaged({{kFont, noGlyphs}, {kGroundTexture, rgba}}),
                  {0,
                   {"ERROR::FREETYPE: Failed to load Glyph",
                    readNamed(kFont, "has no glyph for 128 of the 128 character codes")},
                   {}});
}

// ---- What only the GL state shows ----------------------------------------------------------

namespace {

// The working directory of this process for a game started in it, put back when it goes.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const fs::path& path) : previous(fs::current_path()) { fs::current_path(path); }
    ~WorkingDirectory() { fs::current_path(previous); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    fs::path previous;
};

struct TextureImage {
    GLint internalFormat = 0;
    GLint width = 0;
    std::vector<unsigned char> pixels;
};

TextureImage readTexture(GLenum target, GLenum image, GLuint texture, GLenum format, int channels) {
    TextureImage read;
    glBindTexture(target, texture);
    glGetTexLevelParameteriv(image, 0, GL_TEXTURE_INTERNAL_FORMAT, &read.internalFormat);
    glGetTexLevelParameteriv(image, 0, GL_TEXTURE_WIDTH, &read.width);
    GLint height = 0;
    glGetTexLevelParameteriv(image, 0, GL_TEXTURE_HEIGHT, &height);
    read.pixels.resize(static_cast<size_t>(read.width) * height * channels);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(image, 0, format, GL_UNSIGNED_BYTE, read.pixels.data());
    glBindTexture(target, 0);
    return read;
}

GLuint materialTexture(const Model& model, const std::string& file) {
    for (const Mesh& mesh : model.meshes) {
        for (const MeshTexture& texture : mesh.textures) {
            if (texture.path == file) {
                return texture.id;
            }
        }
    }
    return 0;
}

} // namespace

// Grey images, a sky face of its own size and faces that are lines or points: the game runs on
// quietly with each, and only GL shows whether they came out right. Then, with every asset gone
// from the disk, a restart still makes a whole player.
TEST(FaultTable, OddImagesAndFacesComeOutRightAndARestartReadsNothing) {
    const RuntimeCopy copy;
    const std::vector<unsigned char> greyWithAlpha = {10, 20, 30, 40, 50, 60, 70, 80};
    ASSERT_TRUE(
        stbi_write_png((copy.root() / "models/box/crate.png").c_str(), 2, 2, 2, greyWithAlpha.data(), 4));
    const std::vector<unsigned char> grey = {90, 100, 110, 120};
    ASSERT_TRUE(stbi_write_png((copy.root() / kGroundTexture).c_str(), 2, 2, 1, grey.data(), 2));
    const std::vector<unsigned char> skyBlue = {30, 60, 120};
    std::vector<unsigned char> smallFace;
    for (int i = 0; i < 256 * 256; ++i) {
        smallFace.insert(smallFace.end(), skyBlue.begin(), skyBlue.end());
    }
    ASSERT_TRUE(stbi_write_png((copy.root() / kSkyFace).c_str(), 256, 256, 3, smallFace.data(), 256 * 3));
    std::ofstream(copy.root() / kObj, std::ios::app) << "l 1 2\np 1\nf 1 2\n";

    const WorkingDirectory inCopy(copy.root() / "bin");
    ::testing::internal::CaptureStderr();
    const StartedGame started(StartupStep::GlState, 160, 120);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "../textures/skybox/top.png is 256 x 256 pixels, unlike the other sky faces of 512 x 512: "
              "stretched to fit\n");
    EXPECT_EQ(started.output, "");

    const TextureImage crate =
        readTexture(GL_TEXTURE_2D, GL_TEXTURE_2D, materialTexture(*game.modelBox, "crate.png"), GL_RGBA, 4);
    EXPECT_EQ(crate.internalFormat, GL_RGBA) << "grey with alpha keeps its alpha";
    EXPECT_EQ(crate.pixels,
              (std::vector<unsigned char>{10, 10, 10, 20, 30, 30, 30, 40, 50, 50, 50, 60, 70, 70, 70, 80}));
    const TextureImage ground =
        readTexture(GL_TEXTURE_2D, GL_TEXTURE_2D, game.terrain->getTextures()[0], GL_RGB, 3);
    EXPECT_EQ(ground.internalFormat, GL_RGB);
    EXPECT_EQ(ground.pixels,
              (std::vector<unsigned char>{90, 90, 90, 100, 100, 100, 110, 110, 110, 120, 120, 120}));
    for (GLenum face = GL_TEXTURE_CUBE_MAP_POSITIVE_X; face <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z; ++face) {
        const TextureImage sky = readTexture(GL_TEXTURE_CUBE_MAP, face, game.skybox->getCubeMap(), GL_RGB, 3);
        EXPECT_EQ(sky.width, 512) << "face " << face - GL_TEXTURE_CUBE_MAP_POSITIVE_X;
        if (face == GL_TEXTURE_CUBE_MAP_POSITIVE_Y) {
            const std::vector<unsigned char> centre(sky.pixels.begin() + (256 * 512 + 256) * 3,
                                                    sky.pixels.begin() + (256 * 512 + 257) * 3);
            EXPECT_EQ(centre, skyBlue) << "the small top face, stretched";
        }
    }
    const Model plainTree((fs::path(UMBRA_RUNTIME_ROOT) / kObj).c_str(), false, false);
    EXPECT_GT(plainTree.triangleCount(), 0u);
    EXPECT_EQ(game.modelTree->triangleCount(), plainTree.triangleCount())
        << "lines and points are no triangles";
    for (size_t mesh = 0; mesh < plainTree.meshes.size(); ++mesh) {
        EXPECT_EQ(game.modelTree->meshes.at(mesh).indices, plainTree.meshes[mesh].indices);
    }

    const Model* hands = game.player->getLeftHand()->getModel();
    const unsigned int handTriangles = hands->triangleCount();
    ASSERT_GT(handTriangles, 0u);
    for (const char* folder : {"shader", "models", "textures", "fonts", "sounds"}) {
        fs::remove_all(copy.root() / folder);
    }
    ::testing::internal::CaptureStdout();
    restartGame();
    GameDriver driver;
    driver.step();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "nothing was looked for";
    EXPECT_EQ(game.player->getLeftHand()->getModel(), hands);
    EXPECT_EQ(game.player->getRightHand()->getModel()->triangleCount(), handTriangles);
    EXPECT_EQ(game.coins.size(), 10u);
}

// ---- The bounds on memory ------------------------------------------------------------------

namespace {

// The sanitizers' shadow memory fills an address space that no limit leaves room for, and
// their bookkeeping multiplies the time a start takes: under them the cases run without the
// limit and without the deadline (the resident set stays well under its bound all the same).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The game's address space, as `ulimit -v`: it needs about 0.9 GB of it in a small window.
constexpr uint64_t kAddressSpace = uint64_t{3} << 30;
constexpr long kLargestResidentKilobytes = 1024 * 1024;
// A generous deadline for a start-up that takes about 4 s, or a refusal that takes 2.
constexpr double kFirstFrameSeconds = 10.0;

// A zlib stream of that many zero bytes, made from one piece compressed once: every piece is
// flushed to a byte boundary with nothing carried over, so each compresses to the same bytes.
std::string zlibOfZeros(uint64_t pieces, size_t pieceBytes) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<unsigned char> zeros(pieceBytes, 0);
    std::vector<unsigned char> out(deflateBound(&stream, pieceBytes) + 64);
    const auto compress = [&](unsigned char* in, size_t count, int flush) {
        stream.next_in = in;
        stream.avail_in = static_cast<uInt>(count);
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, flush);
        return std::string(out.begin(), out.end() - stream.avail_out);
    };
    const std::string piece = compress(zeros.data(), zeros.size(), Z_FULL_FLUSH);
    const std::string end = compress(nullptr, 0, Z_FINISH);
    deflateEnd(&stream);
    // The checksum of zeros: a stays 1, b adds 1 for every byte.
    const uint32_t b = static_cast<uint32_t>(pieces * pieceBytes % 65521);
    std::string zlib = "\x78\xDA";
    zlib.reserve(piece.size() * pieces + 16);
    for (uint64_t i = 0; i < pieces; ++i) {
        zlib += piece;
    }
    zlib += end;
    for (const uint32_t word : {b << 16 | 1u}) {
        zlib += {static_cast<char>(word >> 24), static_cast<char>(word >> 16), static_cast<char>(word >> 8),
                 static_cast<char>(word)};
    }
    return zlib;
}

std::string bigEndian(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string pngChunk(const std::string& type, const std::string& data) {
    const std::string typed = type + data;
    const auto crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
    return bigEndian(static_cast<uint32_t>(data.size())) + typed + bigEndian(crc);
}

// An 8-bit PNG of the given colour type (2 RGB, 6 RGBA) whose pixel stream is the given zlib
// stream.
void writePng(const fs::path& path, uint32_t width, uint32_t height, char colourType,
              const std::string& zlib) {
    const std::string header = bigEndian(width) + bigEndian(height) + std::string{8, colourType, 0, 0, 0};
    writeBytes(path, "\x89PNG\r\n\x1A\n" + pngChunk("IHDR", header) + pngChunk("IDAT", zlib) +
                         pngChunk("IEND", ""));
}

void writeOneHertzWave(const fs::path& path, uint32_t dataBytes) {
    const auto little32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    // PCM, mono, 1 sample a second, 2 bytes a frame, 16 bits.
    const std::string format =
        little32(16) + std::string{1, 0, 1, 0} + little32(1) + little32(2) + std::string{2, 0, 16, 0};
    writeBytes(path, "RIFF" + little32(36 + dataBytes) + "WAVEfmt " + format + "data" + little32(dataBytes) +
                         std::string(dataBytes, '\0'));
}

// Inside the bound on a model's faces, and loaded once; the island shows it eleven times.
Damage treeOf99000Faces() {
    return {"a tree of 99000 faces", [](const fs::path& path) {
                std::string faces = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
                for (int i = 0; i < 99000; ++i) {
                    faces += "f 1 2 3\n";
                }
                writeBytes(path, faces);
            }};
}

struct BoundCase {
    std::string name;
    std::vector<Damaged> damaged;
    Outcome expected;
    std::vector<std::string> size = {"160", "120"};
};

// The box's OBJ as groups of one face each, all of its one textured material: every group is a
// mesh of its own, naming the same two images.
Damage crateOfGroups(int groups) {
    return {"a crate OBJ of " + std::to_string(groups) + " one-face groups sharing one textured material",
            [groups](const fs::path& path) {
                std::string obj = "mtllib box.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n";
                for (int group = 0; group < groups; ++group) {
                    obj += "g part" + std::to_string(group) + "\nusemtl crate\nf 1/1 2/2 3/3\n";
                }
                writeBytes(path, obj);
            }};
}

// Every image of the game's textures and models (not the height map, which has a bound of its
// own) as one kind of picture.
std::vector<Damaged> everyImage(const Damage& damage) {
    std::vector<Damaged> images;
    for (const char* folder : {"models", "textures"}) {
        for (const fs::directory_entry& entry :
             fs::recursive_directory_iterator(fs::path(UMBRA_RUNTIME_ROOT) / folder)) {
            const std::string extension = entry.path().extension().string();
            if ((extension == ".png" || extension == ".jpg") &&
                entry.path().filename() != "heightmapNew.png") {
                images.push_back({fs::relative(entry.path(), UMBRA_RUNTIME_ROOT).string(), damage});
            }
        }
    }
    return images;
}

std::vector<BoundCase> boundCases() {
    const Damage hugeJpeg = jpegClaiming(16384, 16384);
    const Damage hugePng = {"a 1 MB PNG of 16384 x 16384 RGBA", [](const fs::path& path) {
                                writePng(path, 16384, 16384, 6, zlibOfZeros(16384, 1 + 16384 * 4));
                            }};
    const Damage inflating = {"a PNG of 1 x 1 whose pixel stream inflates to 1 GB", [](const fs::path& path) {
                                  writePng(path, 1, 1, 2, zlibOfZeros(16384, 65536));
                              }};
    const Damage tinyEm = {"a font of 16 units to the em",
                           [](const fs::path& path) { setFontField(path, "head", 18, 16); }};
    const Damage slowWave = {"a 1 MB WAV at 1 Hz",
                             [](const fs::path& path) { writeOneHertzWave(path, 1 << 20); }};
    const Damage sparseObj = {"a 90 MB OBJ", [](const fs::path& path) {
                                  writeBytes(path, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
                                  fs::resize_file(path, 90 << 20);
                              }};
    const Damage manyFaces = {"an OBJ of 100001 faces", [](const fs::path& path) {
                                  std::string faces = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
                                  for (int i = 0; i < 100001; ++i) {
                                      faces += "f 1 2 3\n";
                                  }
                                  writeBytes(path, faces);
                              }};
    const std::string crate = "models/box/crate.png";
    const std::string grass = "textures/terrain/grass.jpg";
    const std::string boat = "models/boat2/boat.obj";
    const auto textureRefused = [](const std::string& file, const std::string& reason) {
        return Outcome{1, {kWait}, {"Texture failed to load", readNamed(file, reason)}};
    };
    const std::string tooManyPixels =
        "is 16384 x 16384 pixels, more than the largest allowed, 16777216 pixels";
    const std::string model = "ERROR: Fehler beim Laden von ASSIMP Model : .+";
    const Damage bigPicture = {"a 75 KB PNG of 4096 x 4096", [](const fs::path& path) {
                                   writePng(path, 4096, 4096, 2, zlibOfZeros(4096, 1 + 4096 * 3));
                               }};
    // Five of them fit the budget on decoded images; the sixth is refused before it is decoded.
    std::vector<std::string> sixPictures = {
        "ERROR: The game's files take more than its start-up budget: 301989888 bytes of decoded images, more "
        "than the largest allowed, 268435456 bytes"};
    sixPictures.insert(sixPictures.end(), 6, "\\.\\./(models|textures)/.+\\.(png|jpg) 50331648 bytes");
    sixPictures.push_back(kWait);
    const Damage bigTree = treeOf99000Faces();
    // The island shows eleven trees; the other models' lines follow, smaller.
    std::vector<std::string> elevenTrees = {"ERROR: The game's files take more than its start-up budget: "
                                            "\\d+ faces drawn per frame, more than the "
                                            "largest allowed, 1000000 faces drawn per frame",
                                            readNamed(kObj, "1089000 faces drawn per frame")};
    elevenTrees.insert(elevenTrees.end(), 6, "\\.\\./models/.+ \\d+ faces drawn per frame");
    elevenTrees.push_back(kWait);
    const std::string box = "models/box/box.obj";
    return {
        {"the game's own assets", {}, kRunsQuietly},
        {crateOfGroups(1000).name, {{box, crateOfGroups(1000)}}, kRunsQuietly},
        {crateOfGroups(32000).name,
         {{box, crateOfGroups(32000)}},
         {0, {model, readNamed(box, "has 32000 meshes, more than the largest allowed, 1000 meshes")}, {}}},
        {"every image " + bigPicture.name, everyImage(bigPicture), {1, sixPictures, {}}},
        {bigTree.name, {{kObj, bigTree}}, {1, elevenTrees, {}}},
        {"a window of 16384 x 16384",
         {},
         {1,
          {kNoWindow,
           "Invalid window size 16384x16384: its buffers take 10737418240 bytes, more than the largest "
           "allowed, "
           "2147483648 bytes",
           kWait},
          {}},
         {"16384", "16384"}},
        {"a window of 16385 x 16385",
         {},
         {1,
          {kNoWindow, "Window size 16385x16385 is larger than OpenGL's largest viewport, \\d+x\\d+", kWait},
          {}},
         {"16385", "16385"}},
        {hugeJpeg.name, {{grass, hugeJpeg}}, textureRefused(grass, tooManyPixels)},
        {hugePng.name, {{crate, hugePng}}, textureRefused(crate, tooManyPixels)},
        {inflating.name,
         {{crate, inflating}},
         textureRefused(crate, "holds more pixel data than its 1 x 1 pixels need")},
        // The game runs on without each of these, so they share one start.
        {sparseObj.name + ", " + manyFaces.name + ", " + tinyEm.name + " and " + slowWave.name + " as music",
         {{kObj, sparseObj}, {boat, manyFaces}, {kFont, tinyEm}, {kMusic, slowWave}},
         {0,
          {model, readNamed(kObj, "is 94371840 bytes, more than the largest allowed, 33554432 bytes"), model,
           readNamed(boat, "has 100001 faces, more than the largest allowed, 100000 faces"),
           readNamed(kMusic, "plays longer than the longest allowed, 600 seconds"),
           "ERROR::FREETYPE: Failed to load Glyph",
           readNamed(kFont, "has \\d+ glyphs larger than the largest allowed, 256 x 256 pixels")},
          {}}},
    };
}

} // namespace

// Files a few megabytes or less on disk that would decode into gigabytes: each is refused, or
// decoded only as far as its bound, and the game holds its memory and its time to a first
// frame (or to the refusal).
TEST(MemoryBound, OversizedFilesAreRefusedOrBoundedUnderALimitedAddressSpace) {
    for (const BoundCase& bound : boundCases()) {
        SCOPED_TRACE(bound.name);
        const RuntimeCopy copy;
        for (const Damaged& one : bound.damaged) {
            one.damage.apply(copy.root() / one.file);
        }
        GameRun run;
        run.size = bound.size;
        run.addressSpaceBytes = kSanitized ? 0 : kAddressSpace;
        const auto start = std::chrono::steady_clock::now();
        const ProcessResult result = runGame(copy.root(), run);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cout << bound.name << ": " << result.peakResidentKilobytes / 1024 << " MB resident at most, "
                  << seconds << " s, " << result.cpuSeconds << " s of processor time" << std::endl;
        expectOutcome(result, bound.expected);
        EXPECT_LT(result.peakResidentKilobytes, kLargestResidentKilobytes);
        // The game's own processor time, not the wall clock, which a busy machine stretches.
        if (!kSanitized) {
            EXPECT_LT(result.cpuSeconds, kFirstFrameSeconds);
        }
    }
}

// Escape or the close button as soon as the window shows ends the start-up, also within a long
// load: the tree of 99000 faces would take seconds and end in the refusal of the faces drawn.
// The game ends as a quit does, quietly with status 0. How long after the event it ended is
// printed, not asserted.
TEST(StartupLeave, EscapeOrTheCloseButtonEndTheStartup) {
    struct LeaveCase {
        std::string name;
        std::vector<Damaged> damaged;
        std::string key; // empty: the close button
    };
    const std::vector<LeaveCase> cases = {
        {"the game's own assets, Escape", {}, "Escape"},
        {treeOf99000Faces().name + ", Escape", {{kObj, treeOf99000Faces()}}, "Escape"},
        {treeOf99000Faces().name + ", the close button", {{kObj, treeOf99000Faces()}}, ""},
    };
    for (const LeaveCase& leave : cases) {
        SCOPED_TRACE(leave.name);
        const RuntimeCopy copy;
        for (const Damaged& one : leave.damaged) {
            one.damage.apply(copy.root() / one.file);
        }
        GameRun run;
        run.leaveDuringStartup = leave.key;
        double leftAfter = -1.0;
        const ProcessResult result = runGame(copy.root(), run, &leftAfter);
        std::cout << leave.name << ": ended " << leftAfter << " s after the event, " << result.cpuSeconds
                  << " s of processor time in all" << std::endl;
        EXPECT_GE(leftAfter, 0.0) << "the window never showed";
        expectOutcome(result, kRunsQuietly);
    }
}
