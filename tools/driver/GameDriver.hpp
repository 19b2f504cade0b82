#pragma once

#include <memory>
#include <string>

struct GLFWgamepadstate;
class ScriptedGamepads;

// Plays the game the way a person at the keyboard does, on a set clock: key and mouse-button
// presses and cursor motion go through the callbacks the game installs, and every frame is the
// game's own (drawn, or updated only). Tests, the screenshot and benchmark tools and the
// scripted player all step the game through this one driver. While a driver lives it pins the
// clock the game reads: every reading within a frame gives the time the driver set. From its
// construction on neither the desktop's focus nor a pointer event of the window system nor a
// real gamepad reaches the game: only the driver's own focus, cursor, button, wheel and gamepad
// calls do; keys still come through.
class GameDriver {
public:
    // The clock starts at the given time (seconds) and the game's last frame is taken to be
    // then, so the first step is exactly one frame long.
    explicit GameDriver(double startClock);
    // Takes over the clock where it stands and changes nothing in the game: the first step
    // counts from the game's own last frame, as in the program.
    GameDriver();
    // Lets the clock run on by itself again.
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    double getClock() const { return now; }
    // Moves the clock; the next frame measures its length from the last frame it saw.
    void setClock(double seconds);

    void press(int key);
    void release(int key);
    void tap(int key);
    void pressMouse(int button);
    void releaseMouse(int button);
    void moveCursor(double x, double y);
    // The window gains or loses the keyboard focus, as when the player clicks elsewhere.
    void setFocus(bool focused);

    // A gamepad plugged in or pulled out, reported through the game's joystick callback as GLFW
    // reports a real one. A pad plugged in rests (sticks centred, triggers out, nothing
    // pressed) until its state is set; the game reads the state at its frames, as a real pad's.
    void connectGamepad(int joystick = 0, const std::string& name = "Scripted pad");
    void removeGamepad(int joystick = 0);
    void setGamepad(const GLFWgamepadstate& state, int joystick = 0);

    // Advances the clock by the step and runs whole frames (with the passes and the swap); while
    // the game is paused, as the frame loop does, only events and the paused picture.
    void step(int frames = 1, double seconds = 1.0 / 30.0);
    // The same frames without drawing: only the game's update (only events while paused).
    void stepHeadless(int frames = 1, double seconds = 1.0 / 30.0);

private:
    void shutOutTheDesktop();

    double now;
    std::unique_ptr<ScriptedGamepads> gamepads;
};
