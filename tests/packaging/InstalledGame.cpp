/*
 * Runs a launcher and finds the game window it brings up. The launcher runs through runProcess on
 * a second thread, while this thread polls the X server for a window whose process runs the
 * expected executable. Once that window is found, its title, size and process working directory
 * are recorded, and the game is ended by an Escape key press or a close request. The thread writes
 * only run.result and the finished flag, and run is returned after the join.
 */
#include "tests/packaging/InstalledGame.hpp"

#include "tests/support/XWindows.hpp"

#include <atomic>
#include <filesystem>
#include <thread>

LauncherRun runLauncher(const std::string& launcher, const std::vector<std::string>& arguments,
                        const std::string& workingDirectory, const std::string& gameExecutable,
                        WindowEnding ending) {
    LauncherRun run;
    std::vector<std::string> argv{launcher};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ProcessOptions options;
    options.workingDirectory = workingDirectory;
    options.timeoutSeconds = 180.0; // only reached when the window never closes

    std::atomic<bool> finished{false};
    std::thread game([&] {
        run.result = runProcess(argv, options);
        finished = true;
    });

    XWindows x;
    const std::string expectedExecutable = std::filesystem::weakly_canonical(gameExecutable).string();
    std::optional<XWindows::Window> window;
    // The 150 s window search ends before the 180 s process timeout, so the search gives up first.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(150);
    // Each waitForWindow call waits at most 0.5 s, so a launcher that exits without ever showing a
    // window ends the search through finished.
    while (x.connected() && !window && !finished && std::chrono::steady_clock::now() < deadline) {
        window = x.waitForWindow(
            [&](XWindows::Window candidate) {
                int pid = x.processOf(candidate);
                return pid > 0 && executableOf(pid) == expectedExecutable;
            },
            0.5);
    }
    if (window) {
        run.windowFound = true;
        run.title = x.title(*window);
        run.width = x.width(*window);
        run.height = x.height(*window);
        // The working directory is read from the process that owns the window, which is the game
        // rather than the launcher.
        run.gameWorkingDirectory = workingDirectoryOf(x.processOf(*window));
        if (ending == WindowEnding::escapeKey)
            x.pressKey(*window, "Escape");
        else
            x.requestClose(*window);
    }
    // The join happens whether or not a window was found; without one, the process ends by itself
    // or by its timeout.
    game.join();
    return run;
}

const std::vector<std::string>& runtimeFolders() {
    static const std::vector<std::string> folders{"shader", "models", "textures", "fonts", "sounds", "icons"};
    return folders;
}
