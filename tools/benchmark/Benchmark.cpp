// Developer tool: starts the game in a window, runs frames at the start with a set clock, and
// prints how long each start-up step and each pass of a frame take, the triangles a frame draws,
// the heap allocations of a steady frame, what each of the frame's savings (render/FrameSavings)
// saves, and how the game's frame compares with a plain-GL reference of the same passes and
// geometry drawn with trivial shaders (ReferenceFrame).
//
//   umbra-benchmark [--quality LEVEL] [width height [frames [rounds]]]
//   umbra-benchmark --levels [width height [frames [rounds]]]
//   umbra-benchmark --low-steps [width height [frames [rounds]]]
//   umbra-benchmark --auto seconds [width height]
//
// Defaults: 1280 x 720; 3 rounds, after 3 warm-up frames; the full quality level. --quality
// runs everything at the given level (full, high, medium, low). --levels compares the quality
// levels instead: in each round every level in turn, one frame to settle and then the counted
// frames, and prints each level's frame time, frames per second, ratio to full and the
// per-pass split; then (also alone with --low-steps) low with each of its own steps left out in
// turn, and the ways to stretch the scene over the window. The savings are compared in rounds
// that run every setting in turn (all off, all on, and all on but one), each for one frame to
// settle and then the counted frames (5); then the same for all off and all on with the crate
// walking to and fro, so that the moon's light moves every frame. The reference comparison
// alternates rounds of game and reference frames. Every pass is timed with glFinish before and
// after it, in wall-clock time and in CPU time of the whole process (all threads, the driver's
// included). --auto instead plays the game's own frames on the real clock with the level chosen
// automatically, the crate standing, and prints each second the level and the frame rate; two
// busy processes run beside it through the middle third of the time, so that the choice is seen
// as the load comes and goes. Run it from bin/, where the game's asset paths resolve.

#include "AllocationCount.hpp"
#include "ReferenceFrame.hpp"
#include "UniformCallCount.hpp"

#include "app/Frame.hpp"
#include "app/FrameProfile.hpp"
#include "app/GameState.hpp"
#include "app/QualityChoice.hpp"
#include "app/Startup.hpp"
#include "render/ScreenTarget.hpp"
#include "tools/driver/GameDriver.hpp"
#include "tools/driver/SavingsSwitch.hpp"
#include "tools/driver/WindowedGame.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int warmUpFrames = 3;
constexpr int countedFrames = 5;
constexpr int comparedPasses = 4; // the HUD has no counterpart in the reference
constexpr const char* passNames[framePassCount] = {"reflection", "refraction", "shadow", "screen", "HUD"};
constexpr const char* stepNames[startupStepCount] = {"window",     "shaders", "targets", "lights", "models",
                                                     "world",      "player",  "camera",  "sky",    "sound",
                                                     "shadow map", "text",    "GL state"};

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Figures {
    double sum = 0.0;
    double low = 1e300;
    double high = 0.0;
    int count = 0;

    void add(double value) {
        sum += value;
        low = std::min(low, value);
        high = std::max(high, value);
        ++count;
    }
    void add(const Figures& other) {
        sum += other.sum;
        low = std::min(low, other.low);
        high = std::max(high, other.high);
        count += other.count;
    }
    double mean() const { return count > 0 ? sum / count : 0.0; }
};

// Wall-clock and CPU milliseconds of whole frames and of each pass.
struct FrameFigures {
    Figures wall;
    Figures cpu;
    std::vector<Figures> passWall = std::vector<Figures>(framePassCount);
    std::vector<Figures> passCpu = std::vector<Figures>(framePassCount);

    template <typename Frame> void measure(Frame frame) {
        frameProfile.seconds = {};
        frameProfile.cpuSeconds = {};
        frameProfile.runs = {};
        const Clock::time_point start = Clock::now();
        const double cpuStart = processCpuSeconds();
        frame();
        glFinish();
        wall.add(millisecondsSince(start));
        cpu.add((processCpuSeconds() - cpuStart) * 1000.0);
        for (int pass = 0; pass < framePassCount; ++pass) {
            if (frameProfile.runs[pass] > 0) {
                passWall[pass].add(frameProfile.seconds[pass] * 1000.0);
                passCpu[pass].add(frameProfile.cpuSeconds[pass] * 1000.0);
            }
        }
    }

    void add(const FrameFigures& other) {
        wall.add(other.wall);
        cpu.add(other.cpu);
        for (int pass = 0; pass < framePassCount; ++pass) {
            passWall[pass].add(other.passWall[pass]);
            passCpu[pass].add(other.passCpu[pass]);
        }
    }
};

void printStartUp(double totalMilliseconds) {
    std::printf("start-up: %.1f ms\n", totalMilliseconds);
    for (int step = 0; step < startupStepCount; ++step) {
        std::printf("  %-12s %9.1f ms\n", stepNames[step], frameProfile.startupSeconds[step] * 1000.0);
    }
}

void printGameFrame(const FrameFigures& game) {
    std::printf("game frame, ms:  mean       min       max   CPU mean\n");
    for (int pass = 0; pass < framePassCount; ++pass) {
        const Figures& wall = game.passWall[pass];
        if (wall.count > 0) {
            std::printf("  %-12s %9.2f %9.2f %9.2f %9.2f\n", passNames[pass], wall.mean(), wall.low,
                        wall.high, game.passCpu[pass].mean());
        } else {
            std::printf("  %-12s not drawn in this build\n", passNames[pass]);
        }
    }
    std::printf("  %-12s %9.2f %9.2f %9.2f %9.2f\n", "whole frame", game.wall.mean(), game.wall.low,
                game.wall.high, game.cpu.mean());
}

const char* baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void printAllocations(const AllocationCount& count) {
    const double frames = countedFrames;
    std::printf("heap allocations per steady frame (mean of %d frames):\n", countedFrames);
    std::printf("  game's own code: %.1f (operator new %.1f, malloc %.1f)\n",
                (count.gameNew + count.gameMalloc) / frames, count.gameNew / frames,
                count.gameMalloc / frames);
    std::printf("  libraries (GL driver, windowing, sound): %.1f (operator new %.1f, malloc %.1f)\n",
                (count.librariesNew + count.librariesMalloc) / frames, count.librariesNew / frames,
                count.librariesMalloc / frames);
    for (int i = 0; i < AllocationCount::shownLibraries; ++i) {
        if (count.libraryNames[i] != nullptr) {
            std::printf("    %-28s %.1f\n", baseName(count.libraryNames[i]), count.libraryCounts[i] / frames);
        }
    }
}

double ratio(double game, double reference) {
    return reference > 0.0 ? game / reference : 0.0;
}

void printComparison(const FrameFigures& game, const FrameFigures& reference,
                     const std::vector<double>& roundWallRatios, const std::vector<double>& roundCpuRatios) {
    std::printf("game / reference, mean ms:  wall: game  reference  ratio    CPU: game  reference  ratio\n");
    for (int pass = 0; pass < comparedPasses; ++pass) {
        const double gameWall = game.passWall[pass].mean();
        const double referenceWall = reference.passWall[pass].mean();
        const double gameCpu = game.passCpu[pass].mean();
        const double referenceCpu = reference.passCpu[pass].mean();
        std::printf("  %-12s %20.2f %10.2f %6.2f %15.2f %10.2f %6.2f\n", passNames[pass], gameWall,
                    referenceWall, ratio(gameWall, referenceWall), gameCpu, referenceCpu,
                    ratio(gameCpu, referenceCpu));
    }
    std::printf("  %-12s %20.2f %10.2f %6.2f %15.2f %10.2f %6.2f\n", "whole frame", game.wall.mean(),
                reference.wall.mean(), ratio(game.wall.mean(), reference.wall.mean()), game.cpu.mean(),
                reference.cpu.mean(), ratio(game.cpu.mean(), reference.cpu.mean()));
    std::printf("  whole frame per round, wall:");
    for (double value : roundWallRatios) {
        std::printf(" %.2f", value);
    }
    std::printf("; CPU:");
    for (double value : roundCpuRatios) {
        std::printf(" %.2f", value);
    }
    std::printf("\n");
}

struct Setting {
    std::string name;
    FrameSavings savings;
};

// The savings, by the name the figures give them.
const std::pair<const char*, bool FrameSavings::*> kSavings[] = {
    {"terrain chunks", &FrameSavings::terrainChunks},     {"kept shadow", &FrameSavings::keptShadow},
    {"joined vertices", &FrameSavings::joinedVertices},   {"uniform table", &FrameSavings::uniformTable},
    {"no wait per text", &FrameSavings::textWithoutWait}, {"light reach", &FrameSavings::lightReach},
};

// The settings compared, in the order each round runs them: the frame as it was before the
// savings, as it is, and as it is without each saving in turn.
std::vector<Setting> savingSettings() {
    std::vector<Setting> settings = {{"all off", SavingsSwitch::noneOf()}, {"all on", FrameSavings{}}};
    for (const auto& [name, saving] : kSavings) {
        settings.push_back({std::string("without ") + name, SavingsSwitch::allBut(saving)});
    }
    return settings;
}

struct SettingFigures {
    FrameFigures frames;
    std::vector<double> roundCpu;
    std::vector<double> roundWall;
    UniformCallCount calls; // summed over the counted frames
    GLuint64 vertexShaderRuns = 0;
    GLuint64 trianglesSubmitted = 0;
};

// Counts what the renderer does in a stretch of frames, where it can tell: how often it ran
// the vertex shaders and how many triangles it was given.
class PipelineCount {
public:
    PipelineCount() : available(GLEW_ARB_pipeline_statistics_query) {
        if (available) {
            glGenQueries(2, queries);
            glBeginQuery(GL_VERTEX_SHADER_INVOCATIONS_ARB, queries[0]);
            glBeginQuery(GL_PRIMITIVES_SUBMITTED_ARB, queries[1]);
        }
    }
    ~PipelineCount() {
        if (available) {
            glDeleteQueries(2, queries);
        }
    }
    PipelineCount(const PipelineCount&) = delete;
    PipelineCount& operator=(const PipelineCount&) = delete;

    void end(SettingFigures& figures) {
        if (!available) {
            return;
        }
        glEndQuery(GL_VERTEX_SHADER_INVOCATIONS_ARB);
        glEndQuery(GL_PRIMITIVES_SUBMITTED_ARB);
        GLuint64 runs = 0;
        GLuint64 primitives = 0;
        glGetQueryObjectui64v(queries[0], GL_QUERY_RESULT, &runs);
        glGetQueryObjectui64v(queries[1], GL_QUERY_RESULT, &primitives);
        figures.vertexShaderRuns += runs;
        figures.trianglesSubmitted += primitives;
    }

private:
    bool available;
    GLuint queries[2] = {};
};

// Runs every setting for `frames` counted frames per round, after one frame that settles it
// (the kept shadow is made, the ground's other index list uploaded).
template <typename Frame>
std::vector<SettingFigures> compareSettings(SavingsSwitch& savings, const std::vector<Setting>& settings,
                                            int frames, int rounds, Frame frame) {
    std::vector<SettingFigures> figures(settings.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < settings.size(); ++i) {
            savings.apply(settings[i].savings);
            frame();
            FrameFigures roundFigures;
            resetUniformCallCount();
            PipelineCount pipeline;
            for (int n = 0; n < frames; ++n) {
                roundFigures.measure(frame);
            }
            pipeline.end(figures[i]);
            const UniformCallCount calls = uniformCallCount();
            figures[i].calls.lookups += calls.lookups;
            figures[i].calls.uploads += calls.uploads;
            figures[i].frames.add(roundFigures);
            figures[i].roundCpu.push_back(roundFigures.cpu.mean());
            figures[i].roundWall.push_back(roundFigures.wall.mean());
        }
    }
    savings.apply(FrameSavings{});
    return figures;
}

void printSettings(const char* scene, const std::vector<Setting>& settings,
                   const std::vector<SettingFigures>& figures) {
    std::printf("%s, CPU ms per frame (mean):\n", scene);
    std::printf("  %-24s %10s %10s %10s %10s %8s %10s %10s\n", "setting", "reflection", "refraction",
                "shadow", "screen", "HUD", "whole CPU", "whole wall");
    for (size_t i = 0; i < settings.size(); ++i) {
        const FrameFigures& f = figures[i].frames;
        std::printf("  %-24s", settings[i].name.c_str());
        for (int pass = 0; pass < framePassCount; ++pass) {
            std::printf(pass == framePassCount - 1 ? " %8.2f" : " %10.2f", f.passCpu[pass].mean());
        }
        std::printf(" %10.2f %10.2f\n", f.cpu.mean(), f.wall.mean());
    }
}

double meanRatio(const std::vector<double>& numerators, const std::vector<double>& denominators) {
    double sum = 0.0;
    for (size_t i = 0; i < numerators.size(); ++i) {
        sum += ratio(numerators[i], denominators[i]);
    }
    return numerators.empty() ? 0.0 : sum / static_cast<double>(numerators.size());
}

void printRoundRatios(const SettingFigures& on, const SettingFigures& off) {
    std::printf("; per round CPU:");
    for (size_t round = 0; round < on.roundCpu.size(); ++round) {
        std::printf(" %.2f", ratio(on.roundCpu[round], off.roundCpu[round]));
    }
    std::printf("\n");
}

// Each saving: the frame with it (all on) against the frame without it (the others on); and
// the whole: all on against all off.
void printSavingRatios(const std::vector<Setting>& settings, const std::vector<SettingFigures>& figures) {
    const SettingFigures& allOn = figures[1];
    std::printf("each saving, whole frame with it / without it (the others on), mean of the rounds:\n");
    for (size_t i = 2; i < settings.size(); ++i) {
        std::printf("  %-24s CPU %.3f, wall %.3f", kSavings[i - 2].first,
                    meanRatio(allOn.roundCpu, figures[i].roundCpu),
                    meanRatio(allOn.roundWall, figures[i].roundWall));
        printRoundRatios(allOn, figures[i]);
    }
}

void printWholeRatio(const char* scene, const SettingFigures& on, const SettingFigures& off) {
    std::printf("%s: whole frame all on / all off: CPU %.3f, wall %.3f", scene,
                meanRatio(on.roundCpu, off.roundCpu), meanRatio(on.roundWall, off.roundWall));
    printRoundRatios(on, off);
}

void printCalls(const std::vector<Setting>& settings, const std::vector<SettingFigures>& figures,
                int countedFrames) {
    std::printf("per frame: uniform look-ups by name, uniform values sent, vertex shader runs, triangles "
                "given to the renderer\n");
    for (size_t i = 0; i < 2; ++i) {
        const SettingFigures& f = figures[i];
        std::printf("  %-24s %8.1f %8.1f %10.0f %10.0f\n", settings[i].name.c_str(),
                    static_cast<double>(f.calls.lookups) / countedFrames,
                    static_cast<double>(f.calls.uploads) / countedFrames,
                    static_cast<double>(f.vertexShaderRuns) / countedFrames,
                    static_cast<double>(f.trianglesSubmitted) / countedFrames);
    }
}

// Every quality level in turn in each round. Two frames settle a level (its targets are made
// anew, and the kept shadow needs the light to stand still for a frame).
void compareLevels(const char* scene, int frames, int rounds, const std::function<void()>& frame) {
    std::vector<FrameFigures> figures(kQualityLevelCount);
    std::vector<std::vector<double>> roundWall(kQualityLevelCount);
    std::vector<std::vector<double>> roundCpu(kQualityLevelCount);
    for (int round = 0; round < rounds; ++round) {
        for (int level = 0; level < kQualityLevelCount; ++level) {
            applyQuality(static_cast<QualityLevel>(level));
            frame();
            frame();
            FrameFigures roundFigures;
            for (int n = 0; n < frames; ++n) {
                roundFigures.measure(frame);
            }
            figures[level].add(roundFigures);
            roundWall[level].push_back(roundFigures.wall.mean());
            roundCpu[level].push_back(roundFigures.cpu.mean());
        }
    }
    applyQuality(QualityLevel::Full);

    std::printf("quality levels, %s, mean of %d rounds of %d frames:\n", scene, rounds, frames);
    std::printf("  %-8s %10s %10s %8s %12s %11s   wall ms per pass: %s, %s, %s, %s, %s\n", "level", "wall ms",
                "CPU ms", "fps", "wall / full", "CPU / full", passNames[0], passNames[1], passNames[2],
                passNames[3], passNames[4]);
    for (int level = 0; level < kQualityLevelCount; ++level) {
        const FrameFigures& f = figures[level];
        std::printf("  %-8s %10.2f %10.2f %8.2f %12.3f %11.3f  ",
                    qualityName(static_cast<QualityLevel>(level)), f.wall.mean(), f.cpu.mean(),
                    f.wall.mean() > 0.0 ? 1000.0 / f.wall.mean() : 0.0,
                    meanRatio(roundWall[level], roundWall[0]), meanRatio(roundCpu[level], roundCpu[0]));
        for (int pass = 0; pass < framePassCount; ++pass) {
            std::printf(" %8.2f", f.passWall[pass].mean());
        }
        std::printf("\n");
    }
}

// What the lowest level gives up besides its smaller pictures, each behind its saving.
const std::pair<const char*, bool FrameSavings::*> kLowSavings[] = {
    {"no window colour clear", &FrameSavings::noWindowColourClear},
    {"half-segment models", &FrameSavings::simplerTreesAndEyes},
    {"sea every other frame", &FrameSavings::seaEveryOtherFrame},
    {"compared shadow read", &FrameSavings::comparedShadowRead},
    {"fine ground reads", &FrameSavings::fineGroundReads},
};

// Low with all its steps, without each in turn, and without any (low as it was before them),
// in rounds; an even number of frames, since the sea's targets are drawn every other frame.
void compareLowSavings(const char* scene, int frames, int rounds, const std::function<void()>& frame) {
    std::vector<std::pair<std::string, FrameSavings>> settings = {{"all on", FrameSavings{}}};
    FrameSavings none;
    for (const auto& [name, saving] : kLowSavings) {
        settings.push_back({std::string("without ") + name, SavingsSwitch::allBut(saving)});
        none.*saving = false;
    }
    settings.push_back({"none of them", none});
    const int counted = frames + frames % 2;
    std::vector<FrameFigures> figures(settings.size());
    std::vector<std::vector<double>> roundCpu(settings.size());
    std::vector<std::vector<double>> roundWall(settings.size());
    applyQuality(QualityLevel::Low);
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < settings.size(); ++i) {
            game.savings = settings[i].second;
            frame();
            frame();
            FrameFigures roundFigures;
            for (int n = 0; n < counted; ++n) {
                roundFigures.measure(frame);
            }
            figures[i].add(roundFigures);
            roundCpu[i].push_back(roundFigures.cpu.mean());
            roundWall[i].push_back(roundFigures.wall.mean());
        }
    }
    game.savings = FrameSavings{};
    applyQuality(QualityLevel::Full);

    std::printf("low's own steps, %s, mean of %d rounds of %d frames:\n", scene, rounds, counted);
    std::printf("  %-30s %10s %10s %8s %14s %14s\n", "setting", "wall ms", "CPU ms", "fps", "all on / this",
                "(CPU, wall)");
    for (size_t i = 0; i < settings.size(); ++i) {
        const FrameFigures& f = figures[i];
        std::printf("  %-30s %10.2f %10.2f %8.2f %14.3f %14.3f\n", settings[i].first.c_str(), f.wall.mean(),
                    f.cpu.mean(), f.wall.mean() > 0.0 ? 1000.0 / f.wall.mean() : 0.0,
                    meanRatio(roundCpu[0], roundCpu[i]), meanRatio(roundWall[0], roundWall[i]));
    }
}

// The ways to stretch the scene's target over the window, each timed over `repeats` stretches
// of the lowest level's target: a blit with linear and with nearest filtering, and a triangle
// over the whole window that reads the scene from a texture.
void compareStretches(int repeats) {
    applyQuality(QualityLevel::Low);
    const ScreenTarget& target = *game.screenTarget;
    const int width = target.getWidth();
    const int height = target.getHeight();

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.getFramebuffer());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    const char* vertexSource = "#version 330 core\n"
                               "out vec2 uv;\n"
                               "void main() {\n"
                               "    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);\n"
                               "    uv = corner;\n"
                               "    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);\n"
                               "}\n";
    const char* fragmentSource = "#version 330 core\n"
                                 "in vec2 uv;\n"
                                 "out vec4 colour;\n"
                                 "uniform sampler2D scene;\n"
                                 "void main() { colour = texture(scene, uv); }\n";
    const GLuint program = glCreateProgram();
    for (const auto& [kind, source] : {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, vertexSource},
                                       std::pair<GLenum, const char*>{GL_FRAGMENT_SHADER, fragmentSource}}) {
        const GLuint stage = glCreateShader(kind);
        glShaderSource(stage, 1, &source, nullptr);
        glCompileShader(stage);
        glAttachShader(program, stage);
        glDeleteShader(stage);
    }
    glLinkProgram(program);
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);

    const auto blit = [&](GLenum filter) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.getFramebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, game.screenWidth, game.screenHeight, GL_COLOR_BUFFER_BIT,
                          filter);
    };
    const auto triangle = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, game.screenWidth, game.screenHeight);
        glDisable(GL_DEPTH_TEST);
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(vertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glEnable(GL_DEPTH_TEST);
    };
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"blit, linear", [&] { blit(GL_LINEAR); }},
        {"blit, nearest", [&] { blit(GL_NEAREST); }},
        {"triangle, linear", triangle},
    };
    std::printf("stretch of the low level's %d x %d scene to the %d x %d window, mean of %d:\n", width,
                height, game.screenWidth, game.screenHeight, repeats);
    for (int round = 0; round < 2; ++round) {
        for (const auto& [name, stretch] : ways) {
            stretch();
            glFinish();
            const Clock::time_point start = Clock::now();
            const double cpuStart = processCpuSeconds();
            for (int i = 0; i < repeats; ++i) {
                stretch();
                glFinish();
            }
            if (round == 1) {
                std::printf("  %-18s wall %7.2f ms, CPU %7.2f ms\n", name, millisecondsSince(start) / repeats,
                            (processCpuSeconds() - cpuStart) * 1000.0 / repeats);
            }
        }
    }
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
    glDeleteTextures(1, &texture);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    applyQuality(QualityLevel::Full);
}

// A process that only spins, as a busy program beside the game does.
pid_t startBusyProcess() {
    const pid_t child = fork();
    if (child == 0) {
        volatile unsigned long spin = 0;
        for (;;) {
            spin = spin + 1;
        }
    }
    return child;
}

void stopBusyProcess(pid_t child) {
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
}

// The game's own frames on the real clock, the level chosen automatically from the top.
void watchAutomaticLevel(double seconds) {
    std::printf("Umbra Crate benchmark: %d x %d, the automatic level for %.0f s, two busy processes from "
                "%.0f s to %.0f s\n",
                game.screenWidth, game.screenHeight, seconds, seconds / 3.0, 2.0 * seconds / 3.0);
    std::printf("  second  level    fps  CPU ms per frame  busy\n");
    game.quality = QualityLevel::Full;
    applyQuality(game.quality);
    game.autoQuality = true;
    startAutoQuality();
    std::vector<pid_t> busy;
    const Clock::time_point start = Clock::now();
    int frames = 0;
    double second = 1.0;
    double cpuAtSecond = processCpuSeconds();
    int changes = 0;
    QualityLevel last = game.quality;
    for (;;) {
        const double elapsed = millisecondsSince(start) / 1000.0;
        if (elapsed >= seconds) {
            break;
        }
        const bool loaded = elapsed >= seconds / 3.0 && elapsed < 2.0 * seconds / 3.0;
        if (loaded && busy.empty()) {
            busy = {startBusyProcess(), startBusyProcess()};
        } else if (!loaded && !busy.empty()) {
            for (pid_t child : busy) {
                stopBusyProcess(child);
            }
            busy.clear();
        }
        runFrame();
        ++frames;
        if (game.quality != last) {
            ++changes;
            last = game.quality;
        }
        if (elapsed >= second) {
            const double cpu = processCpuSeconds();
            std::printf("  %6.0f  %-6s %5d  %16.1f  %s\n", second, qualityName(game.quality), frames,
                        (cpu - cpuAtSecond) * 1000.0 / std::max(frames, 1), busy.empty() ? "" : "two");
            std::fflush(stdout);
            cpuAtSecond = cpu;
            frames = 0;
            second += 1.0;
        }
    }
    for (pid_t child : busy) {
        stopBusyProcess(child);
    }
    std::printf("  %d changes of level\n", changes);
}

void exitWithUsage(const char* problem) {
    std::fprintf(stderr,
                 "%s\nusage: umbra-benchmark [--quality full|high|medium|low | --levels | --low-steps | "
                 "--auto seconds] "
                 "[width height [frames [rounds]]]\n",
                 problem);
    std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    bool levels = false;
    bool lowSteps = false;
    double autoSeconds = 0.0;
    QualityLevel quality = QualityLevel::Full;
    int next = 1;
    while (next < argc && std::strncmp(argv[next], "--", 2) == 0) {
        const std::string option = argv[next++];
        if (option == "--levels") {
            levels = true;
        } else if (option == "--low-steps") {
            lowSteps = true;
        } else if (option == "--auto" && next < argc) {
            autoSeconds = std::atof(argv[next++]);
            if (!(autoSeconds > 0.0)) {
                exitWithUsage("--auto takes a number of seconds");
            }
        } else if (option == "--quality" && next < argc) {
            if (!qualityLevelNamed(argv[next++], quality)) {
                exitWithUsage("--quality takes full, high, medium or low");
            }
        } else {
            exitWithUsage(("unknown option " + option).c_str());
        }
    }
    const int given = argc - next;
    char** args = argv + next;
    const int width = given > 1 ? std::atoi(args[0]) : 1280;
    const int height = given > 1 ? std::atoi(args[1]) : 720;
    const int frames = given > 2 ? std::max(1, std::atoi(args[2])) : 5;
    const int rounds = given > 3 ? std::max(1, std::atoi(args[3])) : 3;

    frameProfile.enabled = true;
    const Clock::time_point startUp = Clock::now();
    startWindowedGame(width, height, quality);
    glFinish();
    const double startUpMilliseconds = millisecondsSince(startUp);
    if (autoSeconds > 0.0) {
        watchAutomaticLevel(autoSeconds);
        shutdown();
        return 0;
    }
    installUniformCallCount();

    GameDriver driver(1.0);
    const auto gameFrame = [&driver] { driver.step(); };
    // To and fro, a step each frame: the light follows the crate and never stands still, while
    // the view stays much the same for every setting.
    bool forward = true;
    const auto walkingFrame = [&] {
        driver.release(forward ? GLFW_KEY_S : GLFW_KEY_W);
        driver.press(forward ? GLFW_KEY_W : GLFW_KEY_S);
        forward = !forward;
        driver.step();
    };
    FrameFigures scratch;
    for (int i = 0; i < warmUpFrames; ++i) {
        scratch.measure(gameFrame);
    }
    if (levels) {
        std::printf("Umbra Crate benchmark: %d x %d, quality levels\n", game.screenWidth, game.screenHeight);
        std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        printStartUp(startUpMilliseconds);
        compareLevels("the crate standing at the start", frames, rounds, gameFrame);
        compareLevels("the crate walking to and fro", frames, rounds, walkingFrame);
        driver.release(GLFW_KEY_W);
        // Walking to and fro leaves the crate about where it started; it stands from now on.
        driver.release(GLFW_KEY_S);
    }
    if (levels || lowSteps) {
        if (lowSteps) {
            std::printf("Umbra Crate benchmark: %d x %d, low's own steps\n", game.screenWidth,
                        game.screenHeight);
        }
        compareLowSavings("the crate standing", frames, rounds, gameFrame);
        compareStretches(20);
        shutdown();
        return 0;
    }
    beginAllocationCount();
    for (int i = 0; i < countedFrames; ++i) {
        gameFrame();
    }
    const AllocationCount allocations = endAllocationCount();
    const unsigned int triangles = frameProfile.triangles;

    const std::vector<Setting> settings = savingSettings();
    std::vector<SettingFigures> standing;
    std::vector<SettingFigures> walking;
    {
        SavingsSwitch savings;
        standing = compareSettings(savings, settings, frames, rounds, gameFrame);
        walking = compareSettings(savings, {settings[0], settings[1]}, frames, rounds, walkingFrame);
        driver.release(GLFW_KEY_W);
        driver.release(GLFW_KEY_S);
    }

    ReferenceFrame reference;
    for (int i = 0; i < warmUpFrames; ++i) {
        scratch.measure([&] { reference.run(); });
    }

    FrameFigures gameFigures;
    FrameFigures referenceFigures;
    std::vector<double> roundWallRatios;
    std::vector<double> roundCpuRatios;
    for (int round = 0; round < rounds; ++round) {
        FrameFigures gameRound;
        FrameFigures referenceRound;
        for (int i = 0; i < frames; ++i) {
            gameRound.measure(gameFrame);
        }
        for (int i = 0; i < frames; ++i) {
            referenceRound.measure([&] { reference.run(); });
        }
        gameFigures.add(gameRound);
        referenceFigures.add(referenceRound);
        roundWallRatios.push_back(ratio(gameRound.wall.mean(), referenceRound.wall.mean()));
        roundCpuRatios.push_back(ratio(gameRound.cpu.mean(), referenceRound.cpu.mean()));
    }

    std::printf("Umbra Crate benchmark: %d x %d, quality %s, %d rounds of %d game and %d reference frames\n",
                game.screenWidth, game.screenHeight, qualityName(game.quality), rounds, frames, frames);
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    printStartUp(startUpMilliseconds);
    printGameFrame(gameFigures);
    std::printf("triangles per frame: %u\n", triangles);
    printAllocations(allocations);
    printComparison(gameFigures, referenceFigures, roundWallRatios, roundCpuRatios);
    printSettings("savings, the crate standing at the start", settings, standing);
    printSavingRatios(settings, standing);
    printWholeRatio("the crate standing", standing[1], standing[0]);
    printSettings("the crate walking to and fro", {settings[0], settings[1]}, walking);
    printWholeRatio("the crate walking", walking[1], walking[0]);
    printCalls(settings, standing, frames * rounds);

    shutdown();
    return 0;
}
