/*
 * Counts GL calls by two routes that share one counting flag. Each loaded GLEW function pointer is
 * swapped for a per-index template wrapper that bumps a slot in entryCounts and then calls the
 * saved original. The GL 1.1 functions and glfwSetWindowMonitor are defined again with C linkage,
 * so the program's direct calls land here, are tallied by name and pass on to the library's own
 * version. openGlCallCount resets both tallies and starts counting, and closeGlCallCount stops it
 * and merges the two into one map keyed by full name.
 */
#include "tests/support/GlCallCount.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

using AnyFunction = void (*)();

// Fixed room for GLEW's entry points; the static_assert in putInFront stops the build if the
// generated list outgrows it.
constexpr std::size_t kMostEntries = 4096;

bool counting = false;
// Tallies for the directly linked functions, keyed by their full names.
std::map<std::string, long> counts;

// GLEW's entry points, by their place in the generated list.
std::array<AnyFunction, kMostEntries> realEntries{};
// Per-entry tallies and names, indexed like realEntries; a stored name lacks the gl prefix, which
// closeGlCallCount adds back.
std::array<long, kMostEntries> entryCounts{};
std::array<const char*, kMostEntries> entryNames{};

template <typename Function> struct CountedEntry;

// Matching the function pointer type recovers its result and argument types, so call has exactly
// the signature of the entry point it replaces.
template <typename Result, typename... Arguments> struct CountedEntry<Result(GLAPIENTRY*)(Arguments...)> {
    using Function = Result(GLAPIENTRY*)(Arguments...);

    // Each Index yields a distinct function, which is how a plain function pointer knows which
    // slot to count and which original to call.
    template <std::size_t Index> static Result GLAPIENTRY call(Arguments... arguments) {
        if (counting) {
            ++entryCounts[Index];
        }
        return reinterpret_cast<Function>(realEntries[Index])(arguments...);
    }
};

template <std::size_t Index, typename Function> void putInFront(Function& entry, const char* name) {
    static_assert(Index < kMostEntries, "room for every entry point GLEW has");
    // The name is recorded even for entries GLEW left null, so countsGlFunction can still match
    // them.
    entryNames[Index] = name + 6; // "__glew" taken off
    // Null means GLEW did not load the entry. Wrapping an entry that is already wrapped would save
    // the wrapper as its own original and recurse forever, so this check is what makes repeated
    // calls harmless.
    if (entry == nullptr || entry == &CountedEntry<Function>::template call<Index>) {
        return;
    }
    realEntries[Index] = reinterpret_cast<AnyFunction>(entry);
    entry = &CountedEntry<Function>::template call<Index>;
}

// Each GLEW_ENTRY expansion takes the next __COUNTER__ value, so the first expansion reads
// kFirstEntry and gets index 0.
constexpr int kFirstEntry = __COUNTER__ + 1;

void putInFrontOfEveryEntry() {
#define GLEW_ENTRY(entry) putInFront<__COUNTER__ - kFirstEntry>(entry, #entry);
#include "GlewEntries.inc"
#undef GLEW_ENTRY
}

// With three entries, kFirstEntry-1 went to kFirstEntry's own definition and kFirstEntry to
// kFirstEntry+2 went to the entries, so this reads kFirstEntry+3 and kEntries is 3; any other
// __COUNTER__ use in between would skew it.
constexpr std::size_t kEntries = __COUNTER__ - kFirstEntry;

// The functions the program links directly, counted as they pass.
void countDirect(const char* name) {
    if (counting) {
        ++counts[name];
    }
}

template <typename Function> Function libraryFunction(const char* name) {
    // RTLD_NEXT skips this program's own definition and finds the library's, so a redefinition
    // below calls the real function rather than itself.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

// The static local looks up the library function once, on the first call; the call is counted
// before it is passed on.
#define PASS_ON(name, ...)                                                                                   \
    static const auto real = libraryFunction<decltype(&name)>(#name);                                        \
    countDirect(#name);                                                                                      \
    return real(__VA_ARGS__)

extern "C" {

// Every GL 1.1 function the game's sources call, and a few more of the kind.
void GLAPIENTRY glBindTexture(GLenum target, GLuint texture) {
    PASS_ON(glBindTexture, target, texture);
}
void GLAPIENTRY glBlendFunc(GLenum sfactor, GLenum dfactor) {
    PASS_ON(glBlendFunc, sfactor, dfactor);
}
void GLAPIENTRY glClear(GLbitfield mask) {
    PASS_ON(glClear, mask);
}
void GLAPIENTRY glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    PASS_ON(glClearColor, red, green, blue, alpha);
}
void GLAPIENTRY glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) {
    PASS_ON(glColorMask, red, green, blue, alpha);
}
void GLAPIENTRY glCullFace(GLenum mode) {
    PASS_ON(glCullFace, mode);
}
void GLAPIENTRY glDeleteTextures(GLsizei n, const GLuint* textures) {
    PASS_ON(glDeleteTextures, n, textures);
}
void GLAPIENTRY glDepthFunc(GLenum func) {
    PASS_ON(glDepthFunc, func);
}
void GLAPIENTRY glDepthMask(GLboolean flag) {
    PASS_ON(glDepthMask, flag);
}
void GLAPIENTRY glDisable(GLenum cap) {
    PASS_ON(glDisable, cap);
}
void GLAPIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    PASS_ON(glDrawArrays, mode, first, count);
}
void GLAPIENTRY glDrawBuffer(GLenum mode) {
    PASS_ON(glDrawBuffer, mode);
}
void GLAPIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    PASS_ON(glDrawElements, mode, count, type, indices);
}
void GLAPIENTRY glEnable(GLenum cap) {
    PASS_ON(glEnable, cap);
}
void GLAPIENTRY glFinish(void) {
    PASS_ON(glFinish);
}
void GLAPIENTRY glFlush(void) {
    PASS_ON(glFlush);
}
void GLAPIENTRY glGenTextures(GLsizei n, GLuint* textures) {
    PASS_ON(glGenTextures, n, textures);
}
void GLAPIENTRY glGetBooleanv(GLenum pname, GLboolean* params) {
    PASS_ON(glGetBooleanv, pname, params);
}
GLenum GLAPIENTRY glGetError(void) {
    PASS_ON(glGetError);
}
void GLAPIENTRY glGetIntegerv(GLenum pname, GLint* params) {
    PASS_ON(glGetIntegerv, pname, params);
}
void GLAPIENTRY glGetTexImage(GLenum target, GLint level, GLenum format, GLenum type, void* pixels) {
    PASS_ON(glGetTexImage, target, level, format, type, pixels);
}
void GLAPIENTRY glGetTexLevelParameteriv(GLenum target, GLint level, GLenum pname, GLint* params) {
    PASS_ON(glGetTexLevelParameteriv, target, level, pname, params);
}
GLboolean GLAPIENTRY glIsEnabled(GLenum cap) {
    PASS_ON(glIsEnabled, cap);
}
void GLAPIENTRY glPixelStorei(GLenum pname, GLint param) {
    PASS_ON(glPixelStorei, pname, param);
}
void GLAPIENTRY glPolygonMode(GLenum face, GLenum mode) {
    PASS_ON(glPolygonMode, face, mode);
}
void GLAPIENTRY glPolygonOffset(GLfloat factor, GLfloat units) {
    PASS_ON(glPolygonOffset, factor, units);
}
void GLAPIENTRY glReadBuffer(GLenum mode) {
    PASS_ON(glReadBuffer, mode);
}
void GLAPIENTRY glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                             void* pixels) {
    PASS_ON(glReadPixels, x, y, width, height, format, type, pixels);
}
void GLAPIENTRY glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    PASS_ON(glScissor, x, y, width, height);
}
void GLAPIENTRY glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const void* pixels) {
    PASS_ON(glTexImage2D, target, level, internalformat, width, height, border, format, type, pixels);
}
void GLAPIENTRY glTexParameterfv(GLenum target, GLenum pname, const GLfloat* params) {
    PASS_ON(glTexParameterfv, target, pname, params);
}
void GLAPIENTRY glTexParameteri(GLenum target, GLenum pname, GLint param) {
    PASS_ON(glTexParameteri, target, pname, param);
}
void GLAPIENTRY glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                                GLsizei height, GLenum format, GLenum type, const void* pixels) {
    PASS_ON(glTexSubImage2D, target, level, xoffset, yoffset, width, height, format, type, pixels);
}
void GLAPIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    PASS_ON(glViewport, x, y, width, height);
}

// GLFW's mode change takes the same route and is counted under its own name.
void glfwSetWindowMonitor(GLFWwindow* window, GLFWmonitor* monitor, int xpos, int ypos, int width, int height,
                          int refreshRate) {
    PASS_ON(glfwSetWindowMonitor, window, monitor, xpos, ypos, width, height, refreshRate);
}

} // extern "C"

#undef PASS_ON

namespace {

// The names of the functions defined above, apart from glfwSetWindowMonitor; countsGlFunction
// checks the direct route against this list, so it must match those definitions.
const char* const kDirectFunctions[] = {
    "glBindTexture",    "glBlendFunc",
    "glClear",          "glClearColor",
    "glColorMask",      "glCullFace",
    "glDeleteTextures", "glDepthFunc",
    "glDepthMask",      "glDisable",
    "glDrawArrays",     "glDrawBuffer",
    "glDrawElements",   "glEnable",
    "glFinish",         "glFlush",
    "glGenTextures",    "glGetBooleanv",
    "glGetError",       "glGetIntegerv",
    "glGetTexImage",    "glGetTexLevelParameteriv",
    "glIsEnabled",      "glPixelStorei",
    "glPolygonMode",    "glPolygonOffset",
    "glReadBuffer",     "glReadPixels",
    "glScissor",        "glTexImage2D",
    "glTexParameterfv", "glTexParameteri",
    "glTexSubImage2D",  "glViewport",
};

} // namespace

void installGlCallCount() {
    putInFrontOfEveryEntry();
}

void openGlCallCount() {
    // Both tallies are cleared before counting starts, so nothing from an earlier count leaks in.
    counts.clear();
    entryCounts.fill(0);
    counting = true;
}

std::map<std::string, long> closeGlCallCount() {
    counting = false;
    std::map<std::string, long> all = counts;
    for (std::size_t i = 0; i < kEntries; ++i) {
        if (entryCounts[i] > 0) {
            // Only entries that were called get a key; for example, entry BindBuffer with 4 calls
            // becomes glBindBuffer: 4, and += adds it to any direct tally under the same name.
            all[std::string("gl") + entryNames[i]] += entryCounts[i];
        }
    }
    return all;
}

// Checks the direct list first, then GLEW's entry names with the gl prefix taken off, so
// glUseProgram is looked up as UseProgram; names not starting with gl are false at once.
bool countsGlFunction(const std::string& name) {
    if (std::find(std::begin(kDirectFunctions), std::end(kDirectFunctions), name) !=
        std::end(kDirectFunctions)) {
        return true;
    }
    if (name.rfind("gl", 0) != 0) {
        return false;
    }
    putInFrontOfEveryEntry(); // names the entries; changes nothing already in front
    const std::string entry = name.substr(2);
    for (std::size_t i = 0; i < kEntries; ++i) {
        if (entryNames[i] && entry == entryNames[i]) {
            return true;
        }
    }
    return false;
}
