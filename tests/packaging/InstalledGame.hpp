#pragma once

#include "tests/support/FileTree.hpp"
#include "tests/support/Subprocess.hpp"

#include <map>
#include <string>
#include <vector>

// What one start of an installed game through its launcher showed.
struct LauncherRun {
    bool windowFound = false;
    std::string title;
    int width = 0;
    int height = 0;
    std::string gameWorkingDirectory;
    ProcessResult result;
};

enum class WindowEnding { escapeKey, closeRequest };

// Runs the launcher with arguments from a working directory, waits for the window of the
// process running gameExecutable, records it, ends the game the given way and waits for it.
LauncherRun runLauncher(const std::string& launcher, const std::vector<std::string>& arguments,
                        const std::string& workingDirectory, const std::string& gameExecutable,
                        WindowEnding ending);

// The asset folders the game reads, one level above its working directory.
const std::vector<std::string>& runtimeFolders();
