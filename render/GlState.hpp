#pragma once

#include <GL/glew.h>

#include <cstddef>

// GL state that several draws and switches handle alike.

// The shadow maps' texture units: the model program reads its map on unit 2, above the mesh
// textures; the terrain's five ground textures take units 0 to 4, so its map is on unit 5.
constexpr GLint kModelShadowMapUnit = 2;
constexpr GLint kTerrainShadowMapUnit = 5;
// The same map for both programs once more, read through a sampler that compares and filters
// its depth in the hardware ("shadowMapCompared"): above every unit a draw uses for its own.
constexpr GLint kComparedShadowMapUnit = 6;

// Face culling is off while the guard lives, for two-sided draws. The culling state found (on or
// off, and which faces) is put back, so a pass that culls front faces keeps doing so.
class CullingSuspended {
public:
    CullingSuspended();
    ~CullingSuspended();
    CullingSuspended(const CullingSuspended&) = delete;
    CullingSuspended& operator=(const CullingSuspended&) = delete;

private:
    GLboolean wasOn;
    GLint culledFace = GL_BACK;
};

// Depth writes are off while the guard lives; the write mask found is put back.
class DepthWritesSuspended {
public:
    DepthWritesSuspended();
    ~DepthWritesSuspended();
    DepthWritesSuspended(const DepthWritesSuspended&) = delete;
    DepthWritesSuspended& operator=(const DepthWritesSuspended&) = delete;

private:
    GLboolean wasOn = GL_TRUE;
};

// The texture filters behind the sampling switches: the magnification filter for the
// texture-sampling switch (linear or nearest), the minification filter for the mip-map mode
// (0 linear mip-mapping, 1 nearest mip-mapping, anything else no mip-mapping).
GLint magnificationFilter(bool linear);
GLint minificationFilter(int mipmapMode);

// Makes the unit active and binds the 2D texture to it.
void bindTextureUnit(std::size_t unit, GLuint texture);
// Binds texture 0 on units 0 to count - 1; the last unit stays active.
void emptyTextureUnits(std::size_t count);

// A vertex array over one new buffer whose vertices are `components` floats at attribute
// location 0 (a position, or the text's x, y, u, v); `data` null leaves the buffer's `bytes`
// to be filled later. Leaves no vertex array or array buffer bound.
void createPositionArray(GLuint& vertexArray, GLuint& vertexBuffer, GLsizeiptr bytes, const void* data,
                         GLint components, GLenum usage);

// Alpha blending of what is drawn over the scene (the F9 switch): on with the usual
// source-alpha blend function, or off.
void setBlending(bool on);
