/*
 * Finds, reads and writes the file that remembers the sound level. readSettings opens the path
 * without blocking and accepts only a regular file of at most kLargestFile bytes. parse then reads
 * the text strictly, and its first problem is returned as "line N: why", with the settings left at
 * their defaults. writeSettings writes the new text, followed by the hints' section as read back
 * from the same path, into a temporary file in the same folder. It syncs that file and renames it
 * over the old one, removing the temporary file on any failure.
 */
#include "app/Settings.hpp"

#include "app/HintMemory.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A settings file is a few dozen bytes; anything much larger is not one.
constexpr long kLargestFile = 4096;

// errno is read here, so this must be called straight after the failing call, before anything else
// can change it.
std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Only spaces and tabs are trimmed; an all-blank line becomes empty, so "  volume = 7 " gives
// "volume = 7".
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Whole decimal digits only: no sign, no spaces, no trailing letters.
bool readLevel(const std::string& text, int& level) {
    // At most two digits, so stoi cannot overflow; "07" reads as 7, and "42" is read but then
    // fails the range check.
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    level = std::stoi(text);
    return level >= 0 && level <= SoundSettings::loudest;
}

// Only the exact lowercase words count: "True" or "1" is rejected.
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

// The problem with the text, or an empty string when it is a settings file; fills settings.
std::string parse(const std::string& content, SoundSettings& settings) {
    // A NUL byte anywhere marks binary content, and nothing is parsed.
    if (content.find('\0') != std::string::npos) {
        return "not a text file";
    }
    std::istringstream lines(content);
    std::string raw;
    int number = 0;
    bool inSection = false;
    bool inHints = false; // the hints' own section (app/HintMemory), read by its own reader
    bool sawVolume = false;
    bool sawMuted = false;
    while (std::getline(lines, raw)) {
        ++number;
        const std::string where = "line " + std::to_string(number) + ": ";
        // Dropping the CR lets files with CRLF line ends read the same as files with LF.
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
        }
        const std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';') {
            continue;
        }
        // Lines under [hints] are skipped until the next section header; a [sound] header ends the
        // skipping.
        if (line == "[hints]") {
            inHints = true;
            continue;
        }
        if (line == "[sound]") {
            if (inSection) {
                return where + "[sound] given twice";
            }
            inSection = true;
            inHints = false;
            continue;
        }
        if (inHints && line[0] != '[') {
            continue;
        }
        // Any header other than [sound] and [hints] stops the parse.
        if (line[0] == '[') {
            return where + "unknown section";
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            return where + "not a key=value line";
        }
        // Checked after the '=' test, so a line without '=' outside [sound] reports that it is not
        // a key=value line.
        if (!inSection) {
            return where + "a key before [sound]";
        }
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        if (key == "volume") {
            // A value that fails the range check may already be stored in settings; readSettings
            // discards the whole struct when any problem is returned.
            if (sawVolume || !readLevel(value, settings.volume)) {
                return where +
                       (sawVolume ? "volume given twice" : "volume is not a whole number from 0 to 10");
            }
            sawVolume = true;
        } else if (key == "muted") {
            if (sawMuted || !readSwitch(value, settings.muted)) {
                return where + (sawMuted ? "muted given twice" : "muted is neither true nor false");
            }
            sawMuted = true;
        } else {
            return where + "unknown key";
        }
    }
    // A file with only comments or blanks succeeds and leaves every default.
    return {};
}

// Reads at most the largest file and one byte more, so that a longer one shows.
std::string readBounded(int fd, std::string& content) {
    // The buffer holds one byte more than the limit: a file of 4097 bytes fills it and is refused.
    // Reads interrupted by a signal are retried.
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

// An absolute XDG_CONFIG_HOME wins over HOME/.config; with neither, the empty path is returned.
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
        // A missing file gives the defaults without a problem; any other open failure is reported.
        if (errno != ENOENT) {
            result.problem = systemError("cannot be opened");
        }
        return result;
    }
    struct stat status {};
    std::string content;
    // fstat examines the descriptor already open, so the file checked is the one that gets read.
    if (fstat(fd, &status) != 0) {
        result.problem = systemError("cannot be examined");
    } else if (!S_ISREG(status.st_mode)) {
        result.problem = "not a regular file";
    } else {
        result.problem = readBounded(fd, content);
    }
    close(fd);
    if (result.problem.empty()) {
        SoundSettings read;
        result.problem = parse(content, read);
        // The settings are replaced only after a clean parse, so a bad file leaves the defaults.
        if (result.problem.empty()) {
            result.settings = read;
        }
    }
    return result;
}

std::string writeSettings(const std::string& path, const SoundSettings& settings) {
    const std::filesystem::path file(path);
    std::error_code error;
    // An existing folder is not an error; a failure here returns before any temporary file exists.
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        return "the folder " + file.parent_path().string() + " cannot be made: " + error.message();
    }
    std::string temporary = (file.parent_path() / ".settings.ini.XXXXXX").string();
    // mkstemp fills in the X's and opens a new file in the target's folder, so the later rename
    // stays on one filesystem.
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return systemError("no file can be made beside it");
    }
    std::ostringstream text;
    text << "# Umbra Crate's sound level, written by the game.\n"
         << "[sound]\n"
         << "volume=" << settings.volume << "\n"
         << "muted=" << (settings.muted ? "true" : "false") << "\n"
         << hintsSection(readHints(path)); // the hints' section stays as it is
    const std::string content = text.str();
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
    // Syncing before the rename means the name points at the new text only once that text is on
    // the disk.
    if (problem.empty() && fsync(fd) != 0) {
        problem = systemError("cannot be written");
    }
    // A close failure is reported only when nothing failed before it, so the first problem is the
    // one returned.
    if (close(fd) != 0 && problem.empty()) {
        problem = systemError("cannot be written");
    }
    if (problem.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) {
        problem = systemError("cannot be replaced");
    }
    // Any failure removes the temporary file and leaves the old settings file untouched.
    if (!problem.empty()) {
        unlink(temporary.c_str());
    }
    return problem;
}
