#include "app/DesktopStartup.hpp"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A value of the protocol goes in quotes, with backslashes before quotes and backslashes, when
// it holds a space, a quote or a backslash.
std::string protocolValue(const std::string& value) {
    if (value.find_first_of(" \"\\") == std::string::npos) {
        return value;
    }
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

// The message and its closing zero byte, in client messages of 20 bytes each sent to the root
// window: the first of type _NET_STARTUP_INFO_BEGIN, the others _NET_STARTUP_INFO.
void sendToDesktop(Display* display, ::Window from, const std::string& message) {
    const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    const size_t length = message.size() + 1;
    constexpr size_t kBytesPerEvent = 20;
    for (size_t at = 0; at < length; at += kBytesPerEvent) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.display = display;
        event.xclient.window = from;
        event.xclient.message_type = at == 0 ? begin : more;
        event.xclient.format = 8;
        std::memcpy(event.xclient.data.b, message.c_str() + at, std::min(kBytesPerEvent, length - at));
        XSendEvent(display, DefaultRootWindow(display), False, PropertyChangeMask, &event);
    }
    XFlush(display);
}

} // namespace

void announceStartupDone(GLFWwindow* window) {
    const char* id = std::getenv("DESKTOP_STARTUP_ID");
    if (!window || !id || !*id) {
        return;
    }
    const std::string message = "remove: ID=" + protocolValue(id);
    // Once answered, the ID is not handed on to anything the game might start.
    unsetenv("DESKTOP_STARTUP_ID");
    Display* display = glfwGetX11Display();
    if (display) {
        sendToDesktop(display, glfwGetX11Window(window), message);
    }
}
