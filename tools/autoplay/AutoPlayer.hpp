#pragma once

#include <glm/glm.hpp>

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

class GameDriver;

// One line of a run's log.
struct PlayEvent {
    double time; // game time since the run began, seconds
    long frame;
    std::string text;
};

struct PlayResult {
    bool won = false;
    std::string failure; // why the run did not win; empty when it won
    double gameTime = 0.0;
    long frames = 0;
    int hides = 0;
    std::vector<PlayEvent> log;
    std::vector<glm::vec3> path; // the crate's place, a few times a second
    struct Coin {
        glm::vec3 place;
        double time;
    };
    std::vector<Coin> coins;
};

// How the scripted player perceives the eyes: it sees the island as it was reactionSeconds ago
// (a person's reaction time; 0 sees it as it is), a whole picture of that moment: each cone
// where it pointed then and the crate where it stood then. It keeps marginDegrees of room
// around every cone before it walks into it, and two degrees more before it comes out of
// hiding.
struct PlayerSenses {
    double reactionSeconds = 0.0;
    float marginDegrees = 2.0f;
};

// What the scripted player plays with: the keys, the right mouse button and the cursor, or a
// gamepad's sticks and left shoulder, whose state the game reads as a real pad's.
enum class PlayerControls { KeyboardAndMouse, Gamepad };

// A scripted player. It plays the running game through its controls, the way a person at the
// keyboard or with a pad does, and decides each frame from what a player can see: the island's
// places and ground, the discs where they are now, and the crate and the eyes' cones as the
// senses show them (a reaction time late). It never writes the game's state and never turns on
// cheat mode. The route: the eastern coins, the ferry across the bay, the western coins, the
// lift to coin 8, the slide past coins 10 and 9, and the boat.
class AutoPlayer {
public:
    // Each frame is frameSeconds of the driver's set clock; drawn frames run the real frame
    // function, the others only the game's update.
    AutoPlayer(GameDriver& driver, double frameSeconds, bool drawFrames, PlayerSenses senses = {},
               PlayerControls controls = PlayerControls::KeyboardAndMouse);

    // Plays from the current frame until the game is won, lost or the time limit (game
    // seconds) has passed. stopAfterCoins ends the run early, as a win, once that many coins
    // are taken (0 plays to the end). onFrame runs after every frame (the tool paces it).
    PlayResult play(double timeLimit, int stopAfterCoins = 0, void (*onFrame)() = nullptr);

    // Called after a drawn frame at the moments worth a picture ("start", "hide", "lift",
    // "slide"); in an update-only run those frames are drawn.
    std::function<void(const std::string& moment)> onPicture;

private:
    // The picture of one moment: the eyes' cones as they point then (their apexes never move)
    // and the crate where it stands then.
    struct Picture {
        double clock;
        std::vector<glm::vec3> axes;
        glm::vec3 crate;
    };

    struct Intent {
        bool walk = false;
        float heading = 0.0f; // radians; 0 faces +z
        bool turn = false;
    };

    Intent plan();
    Intent walkTowards(glm::vec2 target);
    bool arriveExactly(glm::vec2 target, Intent& intent);
    void note(const std::string& text);
    void act(const Intent& intent);
    void face(float heading);
    // The pad's state for the intent: the right stick turns towards the heading as far as the
    // frame allows, and the left stick walks along the heading whichever way the crate faces.
    void actWithPad(const Intent& intent);
    void hide(bool hidden);
    void stopWalking();
    float stepLength() const;
    void rememberPicture();
    // The picture the player sees at the clock time: the one of reactionSeconds before it.
    const Picture& pictureSeenAt(double clock) const;
    // Whether the point is inside some cone of the picture widened by the margin (degrees); eye
    // gets the first such eye (0-based).
    static bool insideCones(const Picture& cones, glm::vec3 point, float marginDegrees, int* eye = nullptr);

    GameDriver& driver;
    double frameSeconds;
    bool drawFrames;
    PlayerSenses senses;
    PlayerControls controls;
    std::deque<Picture> picturesSeen; // the last reactionSeconds and a little more
    PlayResult result;
    double startClock = 0.0;
    int leg = 0;
    int phase = 0;
    bool hiding = false;
    double cursorX = 0.0;
    bool cursorPlaced = false;
    std::set<std::string> pictured;
    std::string pictureDue;
};

// Whether the point is inside some eye's cone widened by the margin (degrees); eyeIndex gets
// the first such eye (0-based) when it is not null.
bool seenByAnEye(glm::vec3 point, float marginDegrees, int* eyeIndex = nullptr);
