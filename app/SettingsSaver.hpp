#pragma once

#include "app/Settings.hpp"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// Writes the settings file on a thread of its own, so that a slow disk (the write waits until
// the file is on it) never holds up a frame. The frame hands over what to write; the latest
// hand-over replaces one that is still waiting. The thread lives for the saves handed over
// while it writes, and ends when there is none left. Before writing it reads the file as it is now,
// to keep the sections the game does not know and the values the command line only overrode.
class SettingsSaver {
public:
    // What the command line gave for this run only: these keep the file's own values.
    enum Overridden : unsigned {
        DifficultyGiven = 1u << 0,
        QualityGiven = 1u << 1,
        DisplayGiven = 1u << 2, // full-screen and the window's size
    };

    SettingsSaver() = default;
    ~SettingsSaver();
    SettingsSaver(const SettingsSaver&) = delete;
    SettingsSaver& operator=(const SettingsSaver&) = delete;

    void save(const std::string& path, const Settings& settings, unsigned overridden);
    // Waits until everything handed over is written; returns the problem of the latest write
    // that failed since the last call, or an empty string.
    std::string finish();
    // The problem of the latest write that failed since the last call, without waiting.
    std::string takeProblem();

    // The settings to write: the game's, with what the command line overrode taken from the
    // file as read.
    static Settings merged(const Settings& game, const Settings& file, unsigned overridden);

private:
    struct Job {
        std::string path;
        Settings settings;
        unsigned overridden = 0;
    };
    void work();

    std::mutex mutex;
    std::condition_variable done;
    std::optional<Job> pending;
    bool running = false; // a thread is writing, and takes what is handed over meanwhile
    std::string problem;
    std::thread worker;
};
