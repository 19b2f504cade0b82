// Watch the scripted player win: opens the game window and plays through the real frame, a
// thirtieth of a second of game time per frame, paced to the wall clock (slower machines
// show it in slow motion), with the HUD on.
//
//   umbra-autoplay [width height] [--headless] [--start seconds] [--fps n] [--log file]
//                  [--map file.png] [--pictures directory] [--reaction seconds]
//                  [--margin degrees] [--difficulty relaxed|normal] [--gamepad]
//
// --headless plays without drawing, as fast as it can: the game's update only. --start lets
// the program run that long (the crate idle at the start) before the scripted player begins;
// --fps sets the frames per second of game time; --log writes the run's log; --map draws the
// route on the island map; --pictures saves a few drawn frames of the run (start, a hide, the
// lift, the slide, the win) as PNG files. --reaction makes the player see the island that late
// (the cones and the crate as they were then), as a person does, and --margin sets the room it
// keeps around the cones (2 degrees unless told otherwise); --difficulty is the game's own
// option; --gamepad plays with a pad's sticks and buttons instead of the keys and the mouse. The
// run is the same on every machine: the clock is the tool's from the first frame and only its
// own input reaches the game. Run it from bin/, where the game's asset paths resolve. The exit
// status is 0 for a win.

#include "app/CommandLine.hpp"
#include "app/GameState.hpp"
#include "app/Startup.hpp"
#include "app/Window.hpp"
#include "tools/autoplay/AutoPlayer.hpp"
#include "tools/autoplay/RouteMap.hpp"
#include "tools/driver/GameDriver.hpp"
#include "tools/driver/WindowedGame.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The clock at the first frame, as in the tests' fixture, so that a start time means the same
// run here and there.
constexpr double kFirstFrameClock = 1.0;

using Clock = std::chrono::steady_clock;
Clock::time_point paceStart;
long pacedFrames = 0;
double pacedFrameSeconds = 1.0 / 30.0;

void paceToWallClock() {
    ++pacedFrames;
    std::this_thread::sleep_until(paceStart +
                                  std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(pacedFrames * pacedFrameSeconds)));
    if (glfwWindowShouldClose(game.window->handle)) {
        std::exit(3);
    }
}

void savePicture(const std::string& path) {
    std::vector<unsigned char> pixels(static_cast<size_t>(game.screenWidth) * game.screenHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, game.screenWidth, game.screenHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), game.screenWidth, game.screenHeight, 3, pixels.data(),
                        game.screenWidth * 3)) {
        std::cerr << "could not write " << path << "\n";
    }
    stbi_flip_vertically_on_write(0);
}

} // namespace

int main(int argc, char** argv) {
    int width = 1280;
    int height = 720;
    bool headless = false;
    double start = 0.0;
    double fps = 30.0;
    std::string logPath;
    std::string mapPath;
    std::string pictures;
    PlayerSenses senses;
    std::string difficulty = "normal";
    PlayerControls controls = PlayerControls::KeyboardAndMouse;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--start" && hasValue) {
            start = std::atof(argv[++i]);
        } else if (arg == "--fps" && hasValue) {
            fps = std::atof(argv[++i]);
        } else if (arg == "--log" && hasValue) {
            logPath = argv[++i];
        } else if (arg == "--map" && hasValue) {
            mapPath = argv[++i];
        } else if (arg == "--pictures" && hasValue) {
            pictures = argv[++i];
        } else if (arg == "--reaction" && hasValue) {
            senses.reactionSeconds = std::atof(argv[++i]);
        } else if (arg == "--margin" && hasValue) {
            senses.marginDegrees = static_cast<float>(std::atof(argv[++i]));
        } else if (arg == "--difficulty" && hasValue) {
            difficulty = argv[++i];
        } else if (arg == "--gamepad") {
            controls = PlayerControls::Gamepad;
        } else if (positional < 2 && std::atoi(arg.c_str()) > 0) {
            (positional++ == 0 ? width : height) = std::atoi(arg.c_str());
        } else {
            std::cerr << "usage: umbra-autoplay [width height] [--headless] [--start seconds] [--fps n] "
                         "[--log file] [--map file.png] [--pictures directory] [--reaction seconds] "
                         "[--margin degrees] [--difficulty relaxed|normal] [--gamepad]\n";
            return 2;
        }
    }
    if (fps <= 0.0 || senses.reactionSeconds < 0.0) {
        std::cerr << "frames per second must be positive and the reaction time not negative\n";
        return 2;
    }
    const char* gameOptions[] = {"umbra-crate", "--difficulty", difficulty.c_str()};
    if (readCommandLine(3, gameOptions, game).action != LaunchAction::Play) {
        std::cerr << "--difficulty takes relaxed or normal\n";
        return 2;
    }
    startWindowedGame(width, height);

    GameDriver driver(kFirstFrameClock);
    const double frame = 1.0 / fps;
    // The program runs on with the crate idle at the start until the player takes over.
    while (driver.getClock() + frame < start) {
        driver.stepHeadless(1, frame);
    }
    AutoPlayer player(driver, frame, !headless, senses, controls);
    if (!pictures.empty()) {
        player.onPicture = [&](const std::string& moment) { savePicture(pictures + "/" + moment + ".png"); };
    }
    pacedFrameSeconds = frame;
    paceStart = Clock::now();
    const PlayResult run = player.play(3600.0, 0, headless ? nullptr : paceToWallClock);

    std::ostream* log = &std::cout;
    std::ofstream file;
    if (!logPath.empty()) {
        file.open(logPath);
        log = &file;
    }
    for (const PlayEvent& event : run.log) {
        char stamp[48];
        std::snprintf(stamp, sizeof stamp, "%9.3f s  frame %7ld  ", event.time, event.frame);
        *log << stamp << event.text << "\n";
    }
    std::printf("%s: %.1f s of game time, %ld frames, %d hides\n", run.won ? "won" : "lost", run.gameTime,
                run.frames, run.hides);
    if (!run.won) {
        std::fprintf(stderr, "%s\n", run.failure.c_str());
    }
    if (!mapPath.empty()) {
        writeRouteMap(run, "..", mapPath, 768);
    }
    if (!headless && run.won) {
        // The won message stays on the screen until the restart.
        for (int i = 0; i < static_cast<int>(5.5 * fps); ++i) {
            driver.step(1, frame);
            paceToWallClock();
        }
    }
    if (!pictures.empty() && run.won) {
        driver.step(1, frame);
        savePicture(pictures + "/won.png");
    }
    shutdown();
    return run.won ? 0 : 1;
}
