#include "app/Settings.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A settings file is a few hundred bytes; anything much larger is not one.
constexpr long kLargestFile = 4096;

// The name a save gives the new file beside the settings file, before mkstemp's six characters.
constexpr const char* kStrayPrefix = ".settings.ini.";

// A settings file that is a symbolic link (to a folder of dotfiles, say) stays one: the file
// written and the new file made beside it are at the link's end. A link that goes round in
// circles is left to fail where it stands.
std::filesystem::path linkTarget(const std::string& path) {
    std::filesystem::path file(path);
    std::error_code error;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(file, error); ++hops) {
        const std::filesystem::path target = std::filesystem::read_symlink(file, error);
        if (error) {
            break;
        }
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Whole decimal digits only: no sign, no spaces, no trailing letters.
bool readWhole(const std::string& text, int smallest, int largest, int& value) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const int read = std::stoi(text);
    if (read < smallest || read > largest) {
        return false;
    }
    value = read;
    return true;
}

bool readSwitch(const std::string& text, bool& on) {
    if (text == "true") {
        on = true;
    } else if (text == "false") {
        on = false;
    } else {
        return false;
    }
    return true;
}

// Digits with at most one decimal point: "1", "1.25", "0.5".
bool readLookSpeed(const std::string& text, float& speed) {
    if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789.") != std::string::npos ||
        text.front() == '.' || text.back() == '.' || std::count(text.begin(), text.end(), '.') > 1) {
        return false;
    }
    const float read = std::strtof(text.c_str(), nullptr);
    if (read < Settings::slowestLook || read > Settings::fastestLook) {
        return false;
    }
    speed = read;
    return true;
}

bool readQuality(const std::string& text, Settings& settings) {
    if (text == "auto") {
        settings.autoQuality = true;
        settings.quality = QualityLevel::Full;
        return true;
    }
    QualityLevel level = QualityLevel::Full;
    if (!qualityLevelNamed(text, level)) {
        return false;
    }
    settings.autoQuality = false;
    settings.quality = level;
    return true;
}

// One key of a section: its name, what a bad value is told, and how its value is read.
struct Key {
    const char* section;
    const char* name;
    const char* takes;
    bool (*read)(const std::string& value, Settings& settings);
};

const Key kKeys[] = {
    {"game", "difficulty", "normal or relaxed",
     [](const std::string& v, Settings& s) {
         if (v != "normal" && v != "relaxed") {
             return false;
         }
         s.difficulty = v == "relaxed" ? Difficulty::Relaxed : Difficulty::Normal;
         return true;
     }},
    {"display", "quality", "auto, full, high, medium or low", readQuality},
    {"display", "fullscreen", "true or false",
     [](const std::string& v, Settings& s) { return readSwitch(v, s.fullscreen); }},
    {"display", "width", "a whole number from 160 to 32767",
     [](const std::string& v, Settings& s) {
         return readWhole(v, Settings::smallestWindowWidth, Settings::largestWindowSide, s.windowWidth);
     }},
    {"display", "height", "a whole number from 120 to 32767",
     [](const std::string& v, Settings& s) {
         return readWhole(v, Settings::smallestWindowHeight, Settings::largestWindowSide, s.windowHeight);
     }},
    {"controls", "look_speed", "a number from 0.25 to 3",
     [](const std::string& v, Settings& s) { return readLookSpeed(v, s.lookSpeed); }},
    {"controls", "invert", "true or false",
     [](const std::string& v, Settings& s) { return readSwitch(v, s.invertLook); }},
    {"controls", "hiding", "hold or toggle",
     [](const std::string& v, Settings& s) {
         if (v != "hold" && v != "toggle") {
             return false;
         }
         s.hideToggles = v == "toggle";
         return true;
     }},
    {"sound", "volume", "a whole number from 0 to 10",
     [](const std::string& v, Settings& s) { return readWhole(v, 0, Settings::loudest, s.volume); }},
    {"sound", "muted", "true or false",
     [](const std::string& v, Settings& s) { return readSwitch(v, s.muted); }},
};

bool knownSection(const std::string& name) {
    return std::any_of(std::begin(kKeys), std::end(kKeys),
                       [&](const Key& key) { return name == key.section; });
}

// Fills the settings from the text; every line that cannot be used is told in problems and
// skipped. Sections the game does not know are collected as they are.
void parse(std::string content, SettingsRead& result) {
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        content.erase(0, 3);
    }
    std::istringstream lines(content);
    std::string raw;
    int number = 0;
    std::string section;
    bool inOtherSection = false;
    std::set<std::string> sectionsSeen;
    std::set<const Key*> keysSeen;
    while (std::getline(lines, raw)) {
        ++number;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
        }
        const std::string line = trimmed(raw);
        if (!line.empty() && line[0] == '[') {
            if (line.back() != ']' || line.size() < 3) {
                // What follows belongs to no section that can be told: skipped with it.
                result.problems.push_back(where + "not a [section] line; the lines under it are skipped");
                section = "?";
                inOtherSection = false;
                continue;
            }
            section = line.substr(1, line.size() - 2);
            inOtherSection = !knownSection(section);
            if (!sectionsSeen.insert(section).second && !inOtherSection) {
                result.problems.push_back(where + "[" + section + "] given twice; its keys are read as well");
            }
            if (inOtherSection) {
                result.otherSections += line + "\n";
            }
            continue;
        }
        if (inOtherSection) {
            result.otherSections += raw + "\n";
            continue;
        }
        if (line.empty() || line[0] == '#' || line[0] == ';') {
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            result.problems.push_back(where + "not a key=value line");
            continue;
        }
        if (section.empty()) {
            result.problems.push_back(where + "a key before any section");
            continue;
        }
        if (section == "?") {
            continue;
        }
        const std::string name = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        const Key* key = nullptr;
        for (const Key& candidate : kKeys) {
            if (section == candidate.section && name == candidate.name) {
                key = &candidate;
            }
        }
        if (!key) {
            result.problems.push_back(where + "no key " + name + " in [" + section + "]");
        } else if (keysSeen.count(key) != 0) {
            result.problems.push_back(where + name + " given twice");
        } else if (!key->read(value, result.settings)) {
            result.problems.push_back(where + name + " takes " + key->takes + ", not \"" + value + "\"");
        } else {
            keysSeen.insert(key);
        }
    }
}

// Reads at most the largest file and one byte more, so that a longer one shows.
std::string readBounded(int fd, std::string& content) {
    char buffer[kLargestFile + 1];
    size_t filled = 0;
    while (filled < sizeof buffer) {
        const ssize_t count = read(fd, buffer + filled, sizeof buffer - filled);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return systemError("cannot be read");
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<size_t>(count);
    }
    if (filled > static_cast<size_t>(kLargestFile)) {
        return "larger than " + std::to_string(kLargestFile) + " bytes";
    }
    content.assign(buffer, filled);
    return {};
}

} // namespace

std::string settingsFilePath() {
    std::filesystem::path folder;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // Relative paths in these variables are to be ignored.
    if (config && config[0] == '/') {
        folder = config;
    } else if (home && home[0] == '/') {
        folder = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return (folder / "umbra-crate" / "settings.ini").string();
}

SettingsRead readSettings(const std::string& path) {
    SettingsRead result;
    // Non-blocking, so that a FIFO put in the file's place cannot hold the start-up.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT) {
            result.found = true;
            result.problems.push_back(systemError("cannot be opened"));
        }
        return result;
    }
    result.found = true;
    struct stat status {};
    std::string content;
    std::string problem;
    if (fstat(fd, &status) != 0) {
        problem = systemError("cannot be examined");
    } else if (!S_ISREG(status.st_mode)) {
        problem = "not a regular file";
    } else {
        problem = readBounded(fd, content);
    }
    close(fd);
    if (problem.empty() && content.find('\0') != std::string::npos) {
        problem = "not a text file";
    }
    if (!problem.empty()) {
        result.problems.push_back(problem);
        return result;
    }
    parse(content, result);
    return result;
}

std::string settingsText(const Settings& settings, const std::string& otherSections) {
    std::ostringstream text;
    text << "# Umbra Crate's settings, written by the game.\n"
         << "[game]\n"
         << "difficulty=" << (settings.difficulty == Difficulty::Relaxed ? "relaxed" : "normal") << "\n"
         << "\n[display]\n"
         << "quality=" << (settings.autoQuality ? "auto" : qualityName(settings.quality)) << "\n"
         << "fullscreen=" << (settings.fullscreen ? "true" : "false") << "\n";
    if (settings.windowWidth > 0 && settings.windowHeight > 0) {
        text << "width=" << settings.windowWidth << "\n"
             << "height=" << settings.windowHeight << "\n";
    }
    text << "\n[controls]\n"
         << "look_speed=" << settings.lookSpeed << "\n"
         << "invert=" << (settings.invertLook ? "true" : "false") << "\n"
         << "hiding=" << (settings.hideToggles ? "toggle" : "hold") << "\n"
         << "\n[sound]\n"
         << "volume=" << settings.volume << "\n"
         << "muted=" << (settings.muted ? "true" : "false") << "\n";
    if (!otherSections.empty()) {
        text << "\n" << otherSections;
    }
    return text.str();
}

std::string writeSettings(const std::string& path, const Settings& settings,
                          const std::string& otherSections) {
    const std::filesystem::path file = linkTarget(path);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        return "the folder " + file.parent_path().string() + " cannot be made: " + error.message();
    }
    std::string temporary = (file.parent_path() / (kStrayPrefix + std::string("XXXXXX"))).string();
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return systemError("no file can be made beside it");
    }
    const std::string content = settingsText(settings, otherSections);
    std::string problem;
    size_t written = 0;
    while (written < content.size() && problem.empty()) {
        const ssize_t count = write(fd, content.data() + written, content.size() - written);
        if (count < 0 && errno != EINTR) {
            problem = systemError("cannot be written");
        } else if (count > 0) {
            written += static_cast<size_t>(count);
        }
    }
    if (problem.empty() && fsync(fd) != 0) {
        problem = systemError("cannot be written");
    }
    if (close(fd) != 0 && problem.empty()) {
        problem = systemError("cannot be written");
    }
    if (problem.empty() && std::rename(temporary.c_str(), file.c_str()) != 0) {
        problem = systemError("cannot be replaced");
    }
    if (!problem.empty()) {
        unlink(temporary.c_str());
    }
    return problem;
}

int removeStraySaves(const std::string& path) {
    const std::filesystem::path folder = linkTarget(path).parent_path();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return 0;
    }
    int removed = 0;
    for (const std::filesystem::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        // mkstemp's six characters after the prefix, nothing else.
        if (name.size() == std::strlen(kStrayPrefix) + 6 && name.rfind(kStrayPrefix, 0) == 0 &&
            entry.is_regular_file(error) && std::filesystem::remove(entry.path(), error)) {
            ++removed;
        }
    }
    return removed;
}

float nextLookSpeed(float speed, int direction) {
    const float steps = std::round(speed / Settings::lookStep) + static_cast<float>(direction);
    return std::clamp(steps * Settings::lookStep, Settings::slowestLook, Settings::fastestLook);
}
