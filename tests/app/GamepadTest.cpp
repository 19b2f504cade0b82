// The gamepad plays through the same path as a real pad's state: the driver's scripted pad is
// read by the game at its frames, and plugged in and pulled out through the joystick callback.
#include "app/Gamepad.hpp"

#include "app/Camera.hpp"
#include "app/GameState.hpp"
#include "app/Menu.hpp"
#include "app/Pause.hpp"
#include "world/Eye.hpp"
#include "world/Player.hpp"

#include "tests/support/GameFixture.hpp"
#include "tests/support/TempDir.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr float kPi = 3.14159265f;

struct Stick {
    float x = 0.0f;
    float y = 0.0f;
};

GLFWgamepadstate resting() {
    GLFWgamepadstate state{};
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1.0f;
    return state;
}

GLFWgamepadstate sticks(Stick left, Stick right) {
    GLFWgamepadstate state = resting();
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = left.x;
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y] = left.y;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = right.x;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y] = right.y;
    return state;
}

GLFWgamepadstate holding(int button) {
    GLFWgamepadstate state = resting();
    state.buttons[button] = GLFW_PRESS;
    return state;
}

class GamepadTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The island's eyes sweep at random; these tests need the crate left alone.
        removeTheIslandsEyes();
        driver->connectGamepad();
        driver->stepHeadless(2, 1.0 / 30.0); // settle on the ground
    }

    // The pad held so for the frames, each of the given length.
    void hold(const GLFWgamepadstate& state, int frames = 1, double seconds = 1.0 / 30.0) {
        driver->setGamepad(state);
        driver->stepHeadless(frames, seconds);
    }
    // Pressed for a frame and let go for one.
    void tap(int button) {
        hold(holding(button));
        hold(resting());
    }
};

} // namespace

// One second of the sticks held at 10 and at 60 frames a second: the left stick walks forward
// and steps sideways at its push past the dead zone times the walking speed; the right stick
// turns the crate half a turn a second and tilts the camera 90 degrees a second at full push,
// times the look speed, the tilt turned over with the inverted look.
TEST_F(GamepadTest, SticksWalkAndLookAtAnyFrameRate) {
    struct Case {
        const char* name;
        Stick left;
        Stick right;
        float lookSpeed;
        bool invertLook;
        float forward; // units walked along the crate's heading at the start
        float leftward;
        float turn; // radians, positive to the crate's left
        float tilt; // degrees, positive upwards
    };
    const Case cases[] = {
        {"full forward", {0.0f, -1.0f}, {}, 1.0f, false, 12.0f, 0.0f, 0.0f, 0.0f},
        {"half-way past the dead zone", {0.0f, -0.6f}, {}, 1.0f, false, 6.0f, 0.0f, 0.0f, 0.0f},
        {"full back and to the left", {-0.6f, 0.8f}, {}, 1.0f, false, -9.6f, 7.2f, 0.0f, 0.0f},
        {"pushed beyond the rim: walking speed", {1.2f, 0.0f}, {}, 1.0f, false, 0.0f, -12.0f, 0.0f, 0.0f},
        {"inside the dead zone", {0.12f, -0.15f}, {0.0f, 0.19f}, 1.0f, false, 0.0f, 0.0f, 0.0f, 0.0f},
        {"full right turn", {}, {1.0f, 0.0f}, 1.0f, false, 0.0f, 0.0f, -kPi, 0.0f},
        {"half left turn at twice the look speed", {}, {-0.6f, 0.0f}, 2.0f, false, 0.0f, 0.0f, kPi, 0.0f},
        {"look up at a quarter of the look speed", {}, {0.0f, -1.0f}, 0.25f, false, 0.0f, 0.0f, 0.0f, 22.5f},
        {"the same, inverted", {}, {0.0f, -1.0f}, 0.25f, true, 0.0f, 0.0f, 0.0f, -22.5f},
    };
    const glm::vec3 start = game.player->getPosition();
    for (const int fps : {10, 60}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(fps) + " fps");
            game.player->setPosition(start);
            game.player->setRotation(glm::vec3(0.0f));
            game.camera->pitch = -30.0f;
            game.lookSpeed = c.lookSpeed;
            game.invertLook = c.invertLook;
            hold(resting(), 1, 1.0 / fps);
            hold(sticks(c.left, c.right), fps, 1.0 / fps);
            const glm::vec3 moved = game.player->getPosition() - start;
            // Heading 0: forward is +z, the crate's left +x.
            EXPECT_NEAR(moved.z, c.forward, 2e-3f);
            EXPECT_NEAR(moved.x, c.leftward, 2e-3f);
            EXPECT_NEAR(game.player->getRotation().y * kPi / 180.0f, c.turn, 1e-4f);
            EXPECT_NEAR(game.camera->pitch, -30.0f + c.tilt, 1e-3f);
        }
    }
}

// South jumps once per press; the left shoulder or trigger hides while held, or from one press
// to the next when hiding toggles, beside the right mouse button; the right trigger zooms in and
// the right shoulder out; Back shows the help as F1 does.
TEST_F(GamepadTest, ButtonsJumpHideZoomAndShowTheHelp) {
    hold(holding(GLFW_GAMEPAD_BUTTON_A));
    EXPECT_TRUE(game.player->airborne) << "South jumps";
    hold(holding(GLFW_GAMEPAD_BUTTON_A), 60);
    EXPECT_FALSE(game.player->airborne) << "held, it jumps only once";
    hold(resting());
    tap(GLFW_GAMEPAD_BUTTON_A);
    EXPECT_TRUE(game.player->airborne) << "the next press jumps again";
    hold(resting(), 60);

    struct HideCase {
        const char* name;
        GLFWgamepadstate state;
        bool hides;
    };
    GLFWgamepadstate trigger = resting();
    trigger.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = 1.0f;
    GLFWgamepadstate unmappedTrigger = resting();
    unmappedTrigger.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = 0.0f;
    const HideCase hideCases[] = {
        {"left shoulder", holding(GLFW_GAMEPAD_BUTTON_LEFT_BUMPER), true},
        {"left trigger", trigger, true},
        {"a trigger the mapping lacks reads 0", unmappedTrigger, false},
        {"right shoulder", holding(GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER), false},
    };
    for (const HideCase& c : hideCases) {
        SCOPED_TRACE(c.name);
        hold(c.state);
        EXPECT_EQ(game.player->hiding, c.hides);
        EXPECT_EQ(game.camera->lookAround, c.hides);
        hold(resting());
        EXPECT_FALSE(game.player->hiding);
    }

    // The mouse's button and the pad's shoulder together: the crate hides while either holds.
    hold(holding(GLFW_GAMEPAD_BUTTON_LEFT_BUMPER));
    driver->pressMouse(GLFW_MOUSE_BUTTON_RIGHT);
    hold(resting());
    EXPECT_TRUE(game.player->hiding) << "the mouse still holds it";
    driver->releaseMouse(GLFW_MOUSE_BUTTON_RIGHT);
    EXPECT_FALSE(game.player->hiding);

    game.hideToggles = true;
    tap(GLFW_GAMEPAD_BUTTON_LEFT_BUMPER);
    hold(resting(), 30);
    EXPECT_TRUE(game.player->hiding) << "a press toggles hiding on";
    tap(GLFW_GAMEPAD_BUTTON_LEFT_BUMPER);
    EXPECT_FALSE(game.player->hiding) << "and the next one off";
    game.hideToggles = false;

    game.camera->distance = 5.0f;
    GLFWgamepadstate zoomIn = resting();
    zoomIn.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = 1.0f;
    hold(zoomIn, 2, 0.1);
    EXPECT_NEAR(game.camera->distance, 5.0f - 2.4f, 1e-4f);
    hold(zoomIn, 30);
    EXPECT_EQ(game.camera->distance, 2.0f);
    hold(holding(GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER), 60);
    EXPECT_EQ(game.camera->distance, 20.0f);

    // Back goes through the help as F1 does: the player's page, the inspection page, closed.
    tap(GLFW_GAMEPAD_BUTTON_BACK);
    EXPECT_TRUE(game.help.showHelp);
    EXPECT_FALSE(game.help.helpInspectionPage);
    tap(GLFW_GAMEPAD_BUTTON_BACK);
    EXPECT_TRUE(game.help.helpInspectionPage);
    tap(GLFW_GAMEPAD_BUTTON_BACK);
    EXPECT_FALSE(game.help.showHelp);
}

// Start pauses and resumes; while paused, the pad drives the menu (South chooses Resume, East
// goes back to the game) and moves nothing in the game.
TEST_F(GamepadTest, StartPausesAndThePadWorksThePause) {
    struct Case {
        const char* name;
        int resumeButton;
    };
    const Case cases[] = {
        {"Start", GLFW_GAMEPAD_BUTTON_START},
        {"South chooses", GLFW_GAMEPAD_BUTTON_A},
        {"East goes back", GLFW_GAMEPAD_BUTTON_B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hold(holding(GLFW_GAMEPAD_BUTTON_START), 5);
        EXPECT_TRUE(game.pause.paused) << "held, Start pauses once";
        const glm::vec3 at = game.player->getPosition();
        hold(sticks({0.0f, -1.0f}, {}), 10);
        EXPECT_EQ(game.player->getPosition(), at) << "the stick walks nothing while paused";
        EXPECT_NE(game.menu.menuItem, 0) << "it moves through the menu instead";
        hold(resting());
        openMenu(); // back on Resume, where the menu opens
        hold(holding(c.resumeButton), 3);
        EXPECT_FALSE(game.pause.paused);
        hold(resting());
        EXPECT_FALSE(game.player->airborne) << "the press that resumed is no jump";
    }
}

// Plugged in, a pad says so and plays; pulled out, the pad in use pauses the game with a
// message, and another pad that is touched takes over.
TEST_F(GamepadTest, PadsComeAndGoWithAMessage) {
    driver->connectGamepad(3, "Second\tpad \xe2\x80\x94 wired");
    EXPECT_EQ(game.status.statusMessage, "Gamepad connected: Second?pad ??? wired");
    EXPECT_EQ(game.gamepad.inUse, 0) << "the first pad stays in use";

    driver->removeGamepad(3);
    EXPECT_EQ(game.status.statusMessage, "Gamepad removed: Second?pad ??? wired");
    EXPECT_FALSE(game.pause.paused) << "a pad not in use goes quietly";

    driver->connectGamepad(3, "Second pad");
    driver->setGamepad(holding(GLFW_GAMEPAD_BUTTON_A), 3);
    driver->stepHeadless();
    EXPECT_EQ(game.gamepad.inUse, 3) << "a touched pad takes over";
    EXPECT_TRUE(game.player->airborne) << "and the touch counts";

    driver->removeGamepad(3);
    EXPECT_TRUE(game.pause.paused) << "pulling out the pad in use pauses";
    EXPECT_EQ(game.status.statusMessage, "Gamepad removed: Second pad - paused");
    EXPECT_EQ(game.gamepad.inUse, 0) << "the pad left over is in use";
    resumeGame();

    driver->setGamepad(holding(GLFW_GAMEPAD_BUTTON_LEFT_BUMPER), 0);
    driver->stepHeadless();
    ASSERT_TRUE(game.player->hiding);
    driver->removeGamepad(0);
    EXPECT_TRUE(game.pause.paused);
    EXPECT_FALSE(game.player->hiding) << "nothing holds the crate hidden any more";
    EXPECT_FALSE(gamepadInUse());
}

// The player's mappings beside the settings file are read when they are a file of a sensible
// size; anything else is reported in one line and left alone.
TEST_F(GamepadTest, ThePlayersMappingsAreReadWithinABound) {
    TempDir home;
    game.settingsPath = home.file("settings.ini");
    const std::string mappings = home.file("gamecontrollerdb.txt");
    EXPECT_EQ(gamepadMappingsPath(), mappings);

    struct Case {
        const char* name;
        void (*make)(const std::string& path);
        std::string said;
    };
    const Case cases[] = {
        {"none", [](const std::string&) {}, ""},
        {"a mapping",
         [](const std::string& path) {
             std::FILE* file = std::fopen(path.c_str(), "w");
             std::fputs("# mine\n03000000de2800000112000001000000,Test Pad,a:b0,b:b1,leftx:a0,lefty:a1,"
                        "platform:Linux,\n",
                        file);
             std::fclose(file);
         },
         ""},
        {"larger than the bound",
         [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 5 << 20), 0); },
         "Gamepad mappings ignored: " + mappings + " is 5242880 bytes, more than the largest allowed, " +
             "4194304 bytes\n"},
        {"a FIFO",
         [](const std::string& path) {
             unlink(path.c_str());
             ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
         },
         "Gamepad mappings ignored: " + mappings + " is not a regular file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(mappings);
        testing::internal::CaptureStdout();
        initGamepads();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.said);
    }
}
