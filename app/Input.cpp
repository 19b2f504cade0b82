#include "app/Input.hpp"

#include "app/GameState.hpp"

#include <GLFW/glfw3.h>

void keyCallback(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
    if (action == GLFW_PRESS && key == GLFW_KEY_ESCAPE) {
        glfwSetWindowShouldClose(window, GLFW_TRUE);
    }
    if (key < 0 || key >= static_cast<int>(game.keys.size())) {
        return;
    }
    if (action == GLFW_PRESS) {
        game.keys[key] = true;
    } else if (action == GLFW_RELEASE) {
        game.keys[key] = false;
    }
}

void cursorPosCallback(GLFWwindow* /*window*/, double /*x*/, double /*y*/) {}

void mouseButtonCallback(GLFWwindow* /*window*/, int /*button*/, int /*action*/, int /*mods*/) {}

void scrollCallback(GLFWwindow* /*window*/, double /*xOffset*/, double /*yOffset*/) {}

void processInput() {}
