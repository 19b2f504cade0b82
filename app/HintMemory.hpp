#pragma once

#include <string>

// The hints the island gives a newcomer, each once per game until the player has done what it
// says, and never again after that: which are done is remembered in the settings file, in a
// section of its own that the other settings leave as it is:
//
//   [hints]
//   sea=done
//   ring=done
//
// Read forgivingly: a key it does not know, or another value, counts as not done.
enum class Hint {
    Sea,   // near the sea's edge: the sea drowns the crate
    Ring,  // near a waiting place: stand still on the ring
    Amber, // the first amber cone of the relaxed game: hide
    Loss,  // the first loss: why it was lost
};
constexpr int kHintCount = 4;

const char* hintKey(Hint hint);
constexpr unsigned hintBit(Hint hint) {
    return 1u << static_cast<unsigned>(hint);
}

// What the update decided about the hints; drawing only reads it.
struct HintState {
    bool showing = false;
    Hint shown = Hint::Sea;
    double shownAt = 0.0;       // game time
    unsigned shownThisGame = 0; // one bit per hint
    unsigned done = 0;          // one bit per hint
    // Since the sea hint last showed the crate was near the edge: leaving it alive does it.
    bool nearSeaSinceHint = false;
    bool amberSinceHint = false; // an eye's amber cone held the crate since the hint
    bool lostToSea = false;      // what the loss's hint says
};

// The done hints of a settings file's text, and the section that says so.
unsigned readHintsSection(const std::string& content);
std::string hintsSection(unsigned done);
// The text with its [hints] section (if any) replaced by the one for done, at its end.
std::string withHintsSection(const std::string& content, unsigned done);

// The done hints in the file; none when it cannot be read. They are written with the other
// settings, off the frame (app/SettingsSaver), and only ever add up.
unsigned readHints(const std::string& path);
