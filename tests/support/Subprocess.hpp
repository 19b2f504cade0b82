#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ProcessResult {
    int exitCode = -1;              // exit status, or -1 when killed by a signal
    bool timedOut = false;          // still running at the deadline and killed
    long peakResidentKilobytes = 0; // the largest resident set the process had
    double cpuSeconds = 0.0;        // user and system time of the process, all its threads
    std::string out;
    std::string err;
};

struct ProcessOptions {
    std::string workingDirectory;
    std::vector<std::string> unsetEnvironment; // names removed from the child's environment
    double timeoutSeconds = 30.0;
    // The child's address space (RLIMIT_AS, as `ulimit -v`); 0 leaves it unlimited.
    std::uint64_t addressSpaceBytes = 0;
    // Killing a process that is still alive at the deadline is what some tests want
    // (a game that keeps running); they read timedOut.
};

// Runs a program with standard input closed and both output streams captured.
ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});
