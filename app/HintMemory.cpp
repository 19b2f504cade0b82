/*
 * Reads and rewrites the [hints] section of the settings file's text. forEachLine tracks which
 * section each line lies in. readHintsSection turns "key=done" lines into hint bits, and
 * hintsSection writes those bits back as lines. withHintsSection drops every line of the old
 * section, header included, and appends the new one at the end. readHints loads the file through
 * AssetFile, limited to kLargestFile bytes.
 */
#include "app/HintMemory.hpp"

#include "app/AssetFile.hpp"

#include <sstream>

namespace {

// The settings file's own bound.
constexpr std::uintmax_t kLargestFile = 4096;
const char* const kSection = "[hints]";
const char* const kDone = "done";

std::string trimmed(const std::string& text) {
    // The carriage return is trimmed too, so a file with CRLF line endings still matches keys and
    // headers.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Calls visit(raw, trimmed, inHints, header) for every line of a settings file's text: the line
// as it stands and trimmed, whether it lies in the hints' section, and whether it is a section's
// header (which counts as inside the section it opens).
template <typename Visit> void forEachLine(const std::string& content, Visit visit) {
    // Lines before the first header lie outside the section.
    bool inHints = false;
    std::istringstream lines(content);
    std::string raw;
    while (std::getline(lines, raw)) {
        const std::string line = trimmed(raw);
        const bool header = !line.empty() && line[0] == '[';
        if (header) {
            // Any other header closes the section. A second [hints] header opens it again, so its
            // lines count too.
            inHints = line == kSection;
        }
        visit(raw, line, inHints, header);
    }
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
    // An out-of-range Hint gets an empty key, which is still compared against the file's keys.
    return "";
}

unsigned readHintsSection(const std::string& content) {
    unsigned done = 0;
    forEachLine(content, [&done](const std::string&, const std::string& line, bool inHints, bool header) {
        const size_t equals = line.find('=');
        // The header counts as inside the section, but it holds no setting, so it is skipped.
        if (header || !inHints || equals == std::string::npos) {
            return;
        }
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        // Keys and values are compared after trimming, so "sea = done" counts. An unknown key
        // matches no hint and is ignored.
        for (int i = 0; i < kHintCount; ++i) {
            const Hint hint = static_cast<Hint>(i);
            if (key == hintKey(hint) && value == kDone) {
                done |= hintBit(hint);
            }
        }
    });
    return done;
}

std::string hintsSection(unsigned done) {
    if (done == 0) {
        // With no hint done, no section is written at all, not even an empty header.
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
    forEachLine(content, [&kept](const std::string& raw, const std::string&, bool inHints, bool) {
        if (!inHints) {
            // Kept lines are joined with "\n", so a missing final newline is added, and raw keeps
            // any carriage returns.
            kept += raw + "\n";
        }
    });
    return kept + hintsSection(done);
}

unsigned readHints(const std::string& path) {
    if (path.empty()) {
        return 0;
    }
    const AssetFile file(path, kLargestFile);
    // An empty path or a file that cannot be read both give no hints done.
    return file.isRead() ? readHintsSection(file.getContents()) : 0;
}
