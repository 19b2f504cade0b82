#include "app/SettingsSaver.hpp"

#include "app/HintMemory.hpp"

SettingsSaver::~SettingsSaver() {
    finish();
    if (worker.joinable()) {
        worker.join();
    }
}

void SettingsSaver::save(const std::string& path, const Settings& settings, unsigned overridden) {
    std::lock_guard<std::mutex> lock(mutex);
    pending = Job{path, settings, overridden};
    if (!running) {
        // The thread of the last save has ended (or is about to): it is let go and a new one
        // takes this save, with the game's rights as they are now.
        if (worker.joinable()) {
            worker.join();
        }
        running = true;
        worker = std::thread(&SettingsSaver::work, this);
    }
}

std::string SettingsSaver::finish() {
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [this] { return !running; });
    std::string said;
    said.swap(problem);
    return said;
}

std::string SettingsSaver::takeProblem() {
    std::lock_guard<std::mutex> lock(mutex);
    std::string said;
    said.swap(problem);
    return said;
}

Settings SettingsSaver::merged(const Settings& game, const Settings& file, unsigned overridden) {
    Settings out = game;
    if (overridden & DifficultyGiven) {
        out.difficulty = file.difficulty;
    }
    if (overridden & QualityGiven) {
        out.autoQuality = file.autoQuality;
        out.quality = file.quality;
    }
    if (overridden & DisplayGiven) {
        out.fullscreen = file.fullscreen;
        out.windowWidth = file.windowWidth;
        out.windowHeight = file.windowHeight;
    }
    return out;
}

void SettingsSaver::work() {
    std::unique_lock<std::mutex> lock(mutex);
    while (pending) {
        const Job job = *pending;
        pending.reset();
        lock.unlock();
        const SettingsRead now = readSettings(job.path);
        // The hints done only add up: one done in another run meanwhile stays done. Without any
        // the file's sections stay as they are.
        const unsigned hintsDone = job.settings.hintsDone | readHintsSection(now.otherSections);
        const std::string otherSections =
            hintsDone == 0 ? now.otherSections : withHintsSection(now.otherSections, hintsDone);
        const std::string failed =
            writeSettings(job.path, merged(job.settings, now.settings, job.overridden), otherSections);
        lock.lock();
        if (!failed.empty()) {
            problem = failed;
        }
    }
    running = false;
    done.notify_all();
}
