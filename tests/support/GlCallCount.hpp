#pragma once

#include <map>
#include <string>

// Counts every GL call the program makes while a count is open, by name. Two ways in, since the
// game reaches GL two ways: every entry point GLEW loaded (its function pointers, the whole list
// taken from GLEW's header at configure time) gets a counting function put in front of it, and
// the GL 1.1 functions the program links straight from the GL library are defined here again,
// counting and passing each call on to the library's own. Changing the window's mode
// (glfwSetWindowMonitor) is counted the same way, as a change of the window's GL surface.
// Only a test program that compiles GlCallCount.cpp itself has the second half.

// Puts the counting functions in front of GLEW's entry points; after glewInit, once per loaded
// set of entry points (calling it again is harmless).
void installGlCallCount();

void openGlCallCount();
// The calls counted since the count was opened, by function name ("glUseProgram").
std::map<std::string, long> closeGlCallCount();

// Whether a call to the named GL function ("glClear") would be counted.
bool countsGlFunction(const std::string& name);
