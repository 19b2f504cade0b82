#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A client of the X server named by DISPLAY, for tests that watch the game's window from
// outside the game's process and steer it the way a user or a window manager would. Events
// are sent to the window itself rather than to whatever has the keyboard focus, so tests that
// open windows side by side on one server never receive each other's keys. X errors (a
// window that closed while being asked about) are ignored in this process from the first
// XWindows on, instead of ending it as Xlib's default handler does.
class XWindows {
public:
    using Window = unsigned long;

    XWindows();
    ~XWindows();
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    bool connected() const { return display != nullptr; }

    // Waits up to timeoutSeconds for a mapped window that matches; checks every 50 ms.
    std::optional<Window> waitForWindow(const std::function<bool(Window)>& match, double timeoutSeconds);

    // The process that owns a window (_NET_WM_PID), or -1 when it does not say.
    int processOf(Window window);
    // _NET_WM_NAME in UTF-8, or WM_NAME when the window has no _NET_WM_NAME.
    std::string title(Window window);
    int width(Window window);
    int height(Window window);
    // WM_CLASS: the instance name and the class, empty when the window has none.
    std::pair<std::string, std::string> windowClass(Window window);
    // A property of 32-bit numbers (_NET_WM_ICON and its kin); empty when there is none.
    std::vector<unsigned long> cardinals(Window window, const std::string& property);

    // A press and a release of the key with that keysym name ("Escape", "F1", "w").
    void pressKey(Window window, const std::string& keyName);
    // What a window manager sends when the user clicks the close button (WM_DELETE_WINDOW).
    void requestClose(Window window);
    // Gives the keyboard focus to a window, to no window (kNoFocus) or to whichever window the
    // pointer is in (kFocusFollowsPointer), and waits until the server has done it.
    static constexpr Window kNoFocus = 0;
    static constexpr Window kFocusFollowsPointer = 1;
    void setFocus(Window window);

    // The desktop's start-up notification: from listenForStartupNotices() on, the messages
    // programs send to the root window are gathered. True once one of them said that the
    // start-up with this ID is over ("remove: ID=<id>"); waits up to timeoutSeconds for it.
    void listenForStartupNotices();
    bool waitForStartupRemoved(const std::string& id, double timeoutSeconds);

private:
    struct _XDisplay* display = nullptr;
    std::map<unsigned long, std::string> partialNotices; // by the window that sends them
    std::vector<std::string> notices;
};

// The X window of a GLFW window of this process.
XWindows::Window x11WindowOf(struct GLFWwindow* window);

// The executable a running process was started from (/proc/<pid>/exe), or "" when unknown.
std::string executableOf(int pid);
// The working directory of a running process (/proc/<pid>/cwd), or "" when unknown.
std::string workingDirectoryOf(int pid);
