#pragma once

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <array>
#include <vector>

class Shader;
class WaterFrameBuffers;

// How a sea surface looks; the ranges are water depths (in world units along the view) over
// which an effect fades in.
struct WaterParameters {
    glm::vec3 position{0.0f};      // centre of the quad; its y is the water height
    glm::vec3 colour{0.0f};        // what deep water turns to
    float distortionStrength = 0;  // screen-space shift of the reflection and refraction
    float waveLength = 1;          // world units per repeat of the wave maps
    float waveSpeed = 0;           // wave-map repeats the ripples travel per second
    float bumpDivisor = 1;         // the normal map's slopes are divided by it
    float shininess = 1;           // exponent of the moon's highlights
    float shineDamper = 1;         // the highlights are divided by it
    float distortionRange = 1;     // depth at which the distortion reaches full strength
    float transparencyRange = 1;   // depth at which the water turns opaque (soft shores)
    float specularRange = 1;       // depth at which the highlights reach full strength
    float halfWaterColorRange = 1; // depth at which the water colour hides half of the floor
    // Reach of the quad from its centre: -x and -z of the first corner, +x and -z of the
    // second, -x and +z of the third, +x and +z of the fourth.
    std::array<float, 8> cornerExtents{};
};

// The sea: one flat quad drawn with the water program, mixing the reflection and refraction
// targets of the game's water frame buffers under a scrolling distortion.
class Water {
public:
    // Uses the game's water program and water frame buffers, which must exist. Loads the two
    // wave maps (an unreadable one ends the program) and sends the constants once.
    explicit Water(const WaterParameters& parameters);
    ~Water();
    Water(const Water&) = delete;
    Water& operator=(const Water&) = delete;

    // The ripples travel waveSpeed wave-map repeats per second; their phase wraps at 1.
    void advanceRipples(float seconds);

    // Both draw the ripples where they are and return the two triangles of the quad.
    unsigned int draw();
    unsigned int drawLines();

    glm::vec3 getPosition() const { return position; }
    float getHeight() const { return position.y; }
    float getMoveFactor() const { return moveFactor; }
    const std::vector<glm::vec3>& getVertices() const { return vertices; }

private:
    unsigned int drawAs(GLenum primitive);

    const Shader& shader;
    const WaterFrameBuffers& frameBuffers;
    float moveFactor = 0.0f;
    float waveSpeed;
    GLuint vertexArray = 0;
    GLuint elementBuffer = 0;
    GLuint vertexBuffer = 0;
    glm::vec3 position;
    glm::mat4 modelMatrix;
    std::vector<glm::vec3> vertices;
    std::vector<unsigned int> indices{0, 2, 1, 2, 3, 1};
    GLuint distortionMap = 0;
    GLuint normalMap = 0;
    GLint distortionMapLocation = -1;
    GLint normalMapLocation = -1;
    GLint reflectionTextureLocation = -1;
    GLint refractionTextureLocation = -1;
    GLint depthTextureLocation = -1;
    GLint moveFactorLocation = -1;
};

// Makes the program current (and leaves it so) and sets the named vec4 uniform.
void setVec4Uniform(const Shader& shader, const char* name, float x, float y, float z, float w);
