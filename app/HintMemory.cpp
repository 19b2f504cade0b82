#include "app/HintMemory.hpp"

#include "app/AssetFile.hpp"

#include <sstream>

namespace {

// The settings file's own bound.
constexpr std::uintmax_t kLargestFile = 4096;
const char* const kSection = "[hints]";
const char* const kDone = "done";

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

const char* hintKey(Hint hint) {
    switch (hint) {
    case Hint::Sea:
        return "sea";
    case Hint::Ring:
        return "ring";
    case Hint::Amber:
        return "amber";
    case Hint::Loss:
        return "loss";
    }
    return "";
}

unsigned readHintsSection(const std::string& content) {
    unsigned done = 0;
    bool inSection = false;
    std::istringstream lines(content);
    std::string raw;
    while (std::getline(lines, raw)) {
        const std::string line = trimmed(raw);
        if (!line.empty() && line[0] == '[') {
            inSection = line == kSection;
            continue;
        }
        const size_t equals = line.find('=');
        if (!inSection || equals == std::string::npos) {
            continue;
        }
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        for (int i = 0; i < kHintCount; ++i) {
            const Hint hint = static_cast<Hint>(i);
            if (key == hintKey(hint) && value == kDone) {
                done |= hintBit(hint);
            }
        }
    }
    return done;
}

std::string hintsSection(unsigned done) {
    if (done == 0) {
        return {};
    }
    std::string text = std::string(kSection) + "\n";
    for (int i = 0; i < kHintCount; ++i) {
        const Hint hint = static_cast<Hint>(i);
        if (done & hintBit(hint)) {
            text += std::string(hintKey(hint)) + "=" + kDone + "\n";
        }
    }
    return text;
}

std::string withHintsSection(const std::string& content, unsigned done) {
    std::string kept;
    bool inSection = false;
    std::istringstream lines(content);
    std::string raw;
    while (std::getline(lines, raw)) {
        const std::string line = trimmed(raw);
        if (!line.empty() && line[0] == '[') {
            inSection = line == kSection;
        }
        if (!inSection) {
            kept += raw + "\n";
        }
    }
    return kept + hintsSection(done);
}

unsigned readHints(const std::string& path) {
    if (path.empty()) {
        return 0;
    }
    const AssetFile file(path, kLargestFile);
    return file.isRead() ? readHintsSection(file.getContents()) : 0;
}
