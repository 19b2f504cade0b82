#pragma once

#include "app/FrameRate.hpp"
#include "app/GamepadState.hpp"
#include "app/HintMemory.hpp"
#include "render/FrameSavings.hpp"
#include "render/QualityLevel.hpp"

#include <array>
#include <string>
#include <vector>

class Window;
class Shader;
class WaterFrameBuffers;
class ScreenTarget;
class Water;
class DirectionalLight;
class PointLight;
class Model;
class Terrain;
class Entity;
class Eye;
class MovingPlatform;
class Player;
class Frustum;
class Camera;
class Skybox;
class SoundSystem;
class ShadowMap;
class Text2D;
class Backdrop;

// How hard the eyes are on the player. Normal is the game as it was designed; relaxed gives a
// person time to react to an eye that has seen the crate.
enum class Difficulty { Normal, Relaxed };

// The pages of the menu: its items, the keys and buttons, and the first run's difficulty choice.
enum class MenuPage { Main, Controls, FirstRun };

// A movement key between two frames' moves: a press shorter than a frame still counts, and a
// move lasts as long as the key was held within the frame's step.
struct HeldKey {
    double downSince = 0.0;   // clock time of the press, or of the last frame's moves
    double heldSeconds = 0.0; // held and let go again since the last frame's moves
    bool pressed = false;     // pressed since the last frame's moves
};

// The frame's timing, written by the frame loop (app/Frame) before anything else in the frame.
struct FrameTiming {
    float currentFrame = 0.0f;
    float lastFrame = 0.0f;
    double lastFrameClock = 0.0; // lastFrame at the clock's full precision
    double stepStartClock = 0.0; // where this frame's step began: the frame before's lastFrameClock
    float deltaTime = 0.0f;
    float frameTime = 0.0f;
    // Frames per second over the last second, for F6.
    FrameRate frameRate;
};

// The last switch message, written by showStatus (app/Input.hpp).
struct StatusMessage {
    std::string statusMessage;
    float statusTime = 0.0f;
    float statusDuration = 0.0f;
};

// One game, from its first frame to its end, written by the game's rules (app/GameFlow). A new
// game starts from a fresh one: these starting values are the new game's.
struct GameRound {
    int coinsCollected = 0;
    bool won = false;
    bool detected = false;
    bool alarmPlaying = false;
    double endTime = 0.0; // game time the game was won or lost; 0 while it runs
    // What the screen tells the player, in game time; negative while not shown.
    double gameStartTime = -1.0;   // the first frame of this game
    double boatArrivalTime = -1.0; // the tenth coin
};

// The entities' counters: every entity counts itself while it lives and each draw; the scene
// passes start the drawn count afresh.
struct Statistics {
    int objectsTotal = 0;
    int objectsDrawn = 0;
};

// The pause (app/Pause.hpp). The game's time is the clock less the time spent paused.
struct PauseState {
    bool paused = false;
    double pausedAt = 0.0;      // clock time the pause began
    double pausedSeconds = 0.0; // clock time spent paused, all pauses together
    bool pausedPictureStale = false;
    unsigned pausedClicks = 0; // mouse buttons pressed while paused, one bit each
};

// The help over the paused game, opened and closed with the pause (app/Pause.hpp).
struct HelpScreen {
    bool showHelp = false;
    bool helpInspectionPage = false; // F1 pressed again: the switches and the command line
    bool helpPausedGame = false;     // the help paused the game: closing it resumes
};

// Sound level, remembered in the settings file when there is one (app/SoundControls.hpp).
struct SoundState {
    int volumeLevel = 10; // steps of a tenth of the mixer's full volume
    bool muted = false;
    double volumeShownAt = -1.0; // clock time of the last change
};

// Switches, changed by the function keys (app/Input.hpp).
struct Switches {
    bool frameDependency = false;
    bool wireframe = false;
    bool textureLinear = true;
    int mipmapMode = 0; // 0 linear, 1 nearest, 2 off
    bool showFps = false;
    bool showTriangles = false;
    bool frustumCulling = false;
    bool transparency = true;
    bool cheat = false;
};

// Keyboard and mouse as the callbacks last reported them (app/Input.hpp).
struct InputState {
    std::array<bool, 1024> keys{};
    bool firstMouse = true;
    float lastX = 400.0f;
    float lastY = 300.0f;
    float playerSpeed = 12.0f; // every new player and the cheat switch set it
    // W, S, A, D and SPACE, in this order.
    std::array<HeldKey, 5> movementKeys{};
    // The right mouse button as last reported; hiding and looking around follow it, also for
    // the crate of a new game.
    bool hideButtonHeld = false;
};

// The menu while paused (app/Menu.hpp).
struct MenuState {
    MenuPage menuPage = MenuPage::Main;
    int menuItem = 0;          // the item selected on the page
    int menuPressedItem = -1;  // the item a mouse button went down on, -1 for none
    float menuCursorX = -1.0f; // the free cursor in the picture's pixels, from the bottom-left
    float menuCursorY = -1.0f;
    // A difficulty chosen in the menu waits for the next game.
    Difficulty nextDifficulty = Difficulty::Normal;
    bool difficultyChangePending = false;
};

// The settings file's saving (app/GameSettings.hpp).
struct SettingsSaving {
    bool settingsSaveReported = false;
    double settingsChangedAt = -1.0; // clock time of the latest change not yet saved; negative: none
};

// The one program-wide record: the configuration and the owned objects at the top, then one
// sub-record for each part of the game that writes it. The pointers own their objects from
// initialize() until shutdown(); player and coins are replaced at every restart.
struct GameState {
    // Configuration, from the command line, the settings file and the menu.
    int screenWidth = 0;
    int screenHeight = 0;
    int fps = 60;
    bool fullscreen = true;
    std::string windowTitle = "Umbra Crate";
    Difficulty difficulty = Difficulty::Normal;
    // The picture's quality level; the game library draws the full picture unless asked.
    QualityLevel quality = QualityLevel::Full;
    // How the player looks and hides, as the menu sets them.
    float lookSpeed = 1.0f;          // multiplies the mouse's and the right stick's turning
    bool invertLook = false;         // the vertical look turned upside down
    bool hideToggles = false;        // false: hide while the button is held; true: a press toggles hiding
    bool autoQuality = false;        // the level follows the frame rate
    std::string settingsPath;        // empty: nothing is read or written
    unsigned settingsOverridden = 0; // settings the command line gives for this run only (GameSettings.hpp)
    // The window the game was started with, which F11 returns to from full-screen mode.
    int startWidth = 0;
    int startHeight = 0;
    // Work the frame saves without changing the picture: all on, except for measurements.
    FrameSavings savings;

    // Shared objects.
    Window* window = nullptr;
    Shader* shaderModel = nullptr;
    Shader* shaderTerrain = nullptr;
    Shader* shaderCubemap = nullptr;
    Shader* shaderWater = nullptr;
    Shader* shaderDepth = nullptr;
    Shader* shaderText = nullptr;
    Shader* shaderCoin = nullptr;
    std::vector<Shader*> litShaders; // model, terrain, cubemap, water, coin
    WaterFrameBuffers* waterFrameBuffers = nullptr;
    ScreenTarget* screenTarget = nullptr;
    Water* water = nullptr;
    DirectionalLight* directionalLight = nullptr;
    PointLight* pointLight1 = nullptr;
    PointLight* pointLight2 = nullptr;
    Model* modelBox = nullptr;
    Model* modelTree = nullptr;
    Model* modelEyeball = nullptr;
    Model* modelGrass = nullptr;
    Model* modelBoat = nullptr;
    Model* modelCoin = nullptr;
    Model* modelHand = nullptr; // both hands of every player: a restart reads nothing from disk
    // The trees and the eyes from half the segments, as the lowest quality level draws them.
    Model* modelTreeHalf = nullptr;
    Model* modelEyeballHalf = nullptr;
    Terrain* terrain = nullptr;
    std::vector<Entity*> trees;
    std::vector<Entity*> grass;
    std::vector<Eye*> eyes;
    MovingPlatform* platformFerry = nullptr;
    MovingPlatform* platformLift = nullptr;
    MovingPlatform* platformSlide = nullptr;
    Entity* boat = nullptr;
    Player* player = nullptr;
    std::vector<Entity*> coins;
    Frustum* frustum = nullptr;
    Camera* camera = nullptr;
    Skybox* skybox = nullptr;
    SoundSystem* soundSystem = nullptr;
    ShadowMap* shadowMap = nullptr;
    Text2D* text = nullptr;
    Backdrop* backdrop = nullptr; // dark panels behind texts

    // The quality level has been applied to the objects above (render targets, coarse ground).
    bool qualityApplied = false;
    // The display switches flipped since the drawing last put them into effect (DisplaySwitch
    // bits); the drawing clears them.
    unsigned int displaySwitchesToApply = 0;

    FrameTiming timing;
    StatusMessage status;
    GameRound round;
    Statistics statistics;
    PauseState pause;
    HelpScreen help;
    SoundState sound;
    Switches switches;
    InputState input;
    // The gamepads (app/Gamepad.hpp).
    GamepadState gamepad;
    MenuState menu;
    // The hints (app/Hints.hpp): the one showing, and what the player has done already.
    HintState hints;
    SettingsSaving saving;
};

extern GameState game;
