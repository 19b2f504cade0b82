#pragma once

// Counts the GL calls that find and set uniforms, by putting counting functions in front of
// GLEW's entry points: uniform locations looked up by name, and uniform values sent (the kinds
// of glUniform* the game uses). Installed once the GL functions are loaded; counts until reset.
struct UniformCallCount {
    long lookups = 0;
    long uploads = 0;
};

void installUniformCallCount();
void resetUniformCallCount();
UniformCallCount uniformCallCount();
