/*
 * Talks to the X server as an outside client: finds mapped windows by walking the window tree,
 * reads their standard properties, and sends them keys and close requests the way a user or window
 * manager would. Every method uses the one display connection opened in the constructor, and those
 * that check for a null display return empty results when no server was reachable. Start-up
 * notices need an order of calls: listenForStartupNotices must come before the notice is sent, and
 * waitForStartupRemoved then drains the event queue. It keeps partial and finished notices in
 * members across calls.
 */
#include "tests/support/XWindows.hpp"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

// A window can vanish between listing and asking about it; such errors are expected here
// and must not end the test process as Xlib's default handler would.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// Depth-first over the whole tree below a window, adding each viewable child before its own
// descendants. It descends into every child, viewable or not, so windows nested inside frames are
// also found.
void collectViewable(Display* display, Window window, std::vector<Window>& out) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window that closed meanwhile makes this fail; the branch is skipped instead of aborting
    // the walk.
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            out.push_back(children[i]);
        collectViewable(display, children[i], out);
    }
    if (children)
        XFree(children);
}

// Any error, such as a process that has exited or is not readable, gives an empty string rather
// than an exception.
std::string readLink(const std::string& path) {
    std::error_code error;
    std::filesystem::path target = std::filesystem::read_symlink(path, error);
    return error ? std::string() : target.string();
}

} // namespace

XWindows::XWindows() : display(XOpenDisplay(nullptr)) {
    // Installed even when XOpenDisplay failed; the handler is process-wide, not tied to this
    // connection.
    XSetErrorHandler(ignoreErrors);
}

XWindows::~XWindows() {
    if (display)
        XCloseDisplay(display);
}

std::optional<XWindows::Window> XWindows::waitForWindow(const std::function<bool(Window)>& match,
                                                        double timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    // A null display gives nullopt at once. The deadline is checked only after a full pass, so a
    // zero timeout still looks at the windows once.
    while (display) {
        std::vector<::Window> windows;
        collectViewable(display, DefaultRootWindow(display), windows);
        for (::Window window : windows)
            if (match(window))
                return window;
        if (std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

int XWindows::processOf(Window window) {
    // Asks for one 32-bit item; Xlib delivers format-32 data as longs, hence the read through
    // unsigned long.
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    int pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data && format == 32 && items == 1)
        pid = static_cast<int>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

std::string XWindows::title(Window window) {
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Up to 1 << 16 32-bit units are requested; for format 8, items counts bytes, so the title is
    // built from exactly that many bytes.
    if (XGetWindowProperty(display, window, netName, 0, 1 << 16, False, utf8, &type, &format, &items, &after,
                           &data) == Success &&
        type == utf8 && format == 8) {
        std::string name(reinterpret_cast<char*>(data), items);
        XFree(data);
        return name;
    }
    if (data)
        XFree(data);
    // Fallback when _NET_WM_NAME is absent or not UTF8_STRING: the legacy WM_NAME.
    char* name = nullptr;
    std::string result;
    if (XFetchName(display, window, &name) && name)
        result = name;
    if (name)
        XFree(name);
    return result;
}

int XWindows::width(Window window) {
    XWindowAttributes attributes;
    // A window that is gone reports 0, as does height below.
    return XGetWindowAttributes(display, window, &attributes) ? attributes.width : 0;
}

int XWindows::height(Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) ? attributes.height : 0;
}

std::pair<std::string, std::string> XWindows::windowClass(Window window) {
    XClassHint hint{};
    // No WM_CLASS gives a pair of empty strings.
    if (!XGetClassHint(display, window, &hint)) {
        return {};
    }
    std::pair<std::string, std::string> names{hint.res_name ? hint.res_name : "",
                                              hint.res_class ? hint.res_class : ""};
    XFree(hint.res_name);
    XFree(hint.res_class);
    return names;
}

std::vector<unsigned long> XWindows::cardinals(Window window, const std::string& property) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // Reads at most 1 << 22 32-bit items; a longer property is cut there, since the
    // remaining-bytes count is not looked at.
    if (XGetWindowProperty(display, window, XInternAtom(display, property.c_str(), False), 0, 1 << 22, False,
                           XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const unsigned long* words = reinterpret_cast<const unsigned long*>(data);
        values.assign(words, words + items);
    }
    if (data)
        XFree(data);
    return values;
}

XWindows::Window x11WindowOf(GLFWwindow* window) {
    // Only meaningful when GLFW runs on its X11 backend.
    return glfwGetX11Window(window);
}

void XWindows::pressKey(Window window, const std::string& keyName) {
    // An unknown keysym name gives NoSymbol and then keycode 0; the events are still sent.
    KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keyName.c_str()));
    // Press first, then release, each sent straight to the window, not to whatever has the focus.
    for (int type : {KeyPress, KeyRelease}) {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.subwindow = 0;
        event.xkey.time = CurrentTime;
        event.xkey.x = event.xkey.y = event.xkey.x_root = event.xkey.y_root = 1;
        event.xkey.keycode = code;
        event.xkey.same_screen = True;
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    // XSync waits until the server has handled both requests, so a test can check the effect right
    // after.
    XSync(display, False);
}

// A WM_PROTOCOLS client message naming WM_DELETE_WINDOW in l[0]. With an empty event mask
// XSendEvent delivers it to the client that created the window.
void XWindows::requestClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

std::string executableOf(int pid) {
    return readLink("/proc/" + std::to_string(pid) + "/exe");
}

std::string workingDirectoryOf(int pid) {
    return readLink("/proc/" + std::to_string(pid) + "/cwd");
}

void XWindows::setFocus(Window window) {
    if (display) {
        // None (0) and PointerRoot (1) are the values the header exposes as kNoFocus and
        // kFocusFollowsPointer.
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
    }
}

void XWindows::listenForStartupNotices() {
    if (display) {
        // Messages sent to the root reach only clients that selected a matching mask there. Events
        // before this call are never seen, so it must come before the program that sends the
        // notice starts.
        XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
        XSync(display, False);
    }
}

bool XWindows::waitForStartupRemoved(const std::string& id, double timeoutSeconds) {
    if (!display) {
        return false;
    }
    // Only an exact match counts; a notice carrying more fields after the ID does not.
    const std::string wanted = "remove: ID=" + id;
    const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (true) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage || event.xclient.format != 8 ||
                (event.xclient.message_type != begin && event.xclient.message_type != more)) {
                continue;
            }
            // Text is gathered per sending window, so messages from several programs may
            // interleave without mixing.
            std::string& text = partialNotices[event.xclient.window];
            // A BEGIN message starts a new notice and drops any unfinished text from that window.
            if (event.xclient.message_type == begin) {
                text.clear();
            }
            const char* bytes = event.xclient.data.b;
            // Each client message carries 20 bytes. A 27-byte notice arrives as 20 bytes with no
            // zero, then 7 bytes and a zero; length 7 < 20 closes it.
            const size_t length = strnlen(bytes, 20);
            text.append(bytes, length);
            if (length < 20) { // the closing zero byte came
                notices.push_back(text);
                partialNotices.erase(event.xclient.window);
            }
        }
        // Finished notices are kept across calls, so one seen during an earlier wait still counts.
        for (const std::string& notice : notices) {
            if (notice == wanted) {
                return true;
            }
        }
        // Checked after draining, so a zero timeout still reads whatever is already queued.
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
