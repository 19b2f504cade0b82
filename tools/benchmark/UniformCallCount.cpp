/*
 * Puts counting wrappers in front of GLEW's uniform lookup and uniform-set entry points, all
 * sharing one count. installUniformCallCount saves each GLEW pointer as the real function and puts
 * the matching counting function in its place. From then on every call through GLEW bumps the
 * count and forwards the same arguments to the saved function. resetUniformCallCount zeroes both
 * tallies, and uniformCallCount returns a copy of them. It must be installed after GLEW has loaded
 * its functions, since the saved pointers are whatever GLEW held at that moment.
 */
#include "UniformCallCount.hpp"

#include <GL/glew.h>

namespace {

UniformCallCount count;

PFNGLGETUNIFORMLOCATIONPROC realGetUniformLocation = nullptr;
PFNGLUNIFORM1IPROC realUniform1i = nullptr;
PFNGLUNIFORM1FPROC realUniform1f = nullptr;
PFNGLUNIFORM3FPROC realUniform3f = nullptr;
PFNGLUNIFORM3FVPROC realUniform3fv = nullptr;
PFNGLUNIFORM4FPROC realUniform4f = nullptr;
PFNGLUNIFORMMATRIX4FVPROC realUniformMatrix4fv = nullptr;

GLint GLAPIENTRY countedGetUniformLocation(GLuint program, const GLchar* name) {
    ++count.lookups;
    return realGetUniformLocation(program, name);
}

void GLAPIENTRY countedUniform1i(GLint location, GLint value) {
    ++count.uploads;
    realUniform1i(location, value);
}

void GLAPIENTRY countedUniform1f(GLint location, GLfloat value) {
    ++count.uploads;
    realUniform1f(location, value);
}

void GLAPIENTRY countedUniform3f(GLint location, GLfloat x, GLfloat y, GLfloat z) {
    ++count.uploads;
    realUniform3f(location, x, y, z);
}

// One upload is counted per call, whatever n is: sending four vec3 values in one call counts 1.
void GLAPIENTRY countedUniform3fv(GLint location, GLsizei n, const GLfloat* values) {
    ++count.uploads;
    realUniform3fv(location, n, values);
}

void GLAPIENTRY countedUniform4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
    ++count.uploads;
    realUniform4f(location, x, y, z, w);
}

void GLAPIENTRY countedUniformMatrix4fv(GLint location, GLsizei n, GLboolean transpose,
                                        const GLfloat* values) {
    ++count.uploads;
    realUniformMatrix4fv(location, n, transpose, values);
}

// The swap happens only while real is still unset. A second install leaves the entry alone, so a
// counting function is never saved as its own real one, which would make it call itself forever.
template <typename Function> void putInFront(Function& entry, Function& real, Function counted) {
    if (real == nullptr) {
        real = entry;
        entry = counted;
    }
}

} // namespace

void installUniformCallCount() {
    putInFront(__glewGetUniformLocation, realGetUniformLocation, countedGetUniformLocation);
    putInFront(__glewUniform1i, realUniform1i, countedUniform1i);
    putInFront(__glewUniform1f, realUniform1f, countedUniform1f);
    putInFront(__glewUniform3f, realUniform3f, countedUniform3f);
    putInFront(__glewUniform3fv, realUniform3fv, countedUniform3fv);
    putInFront(__glewUniform4f, realUniform4f, countedUniform4f);
    putInFront(__glewUniformMatrix4fv, realUniformMatrix4fv, countedUniformMatrix4fv);
}

void resetUniformCallCount() {
    count = UniformCallCount{};
}

UniformCallCount uniformCallCount() {
    return count;
}
