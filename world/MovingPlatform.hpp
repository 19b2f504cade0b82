#pragma once

#include "render/Vertex.hpp"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <vector>

class Player;
class Shader;

// A flat round disc textured with the path texture that travels back and forth along one world
// axis between its start and a far end, may spin about the vertical, and carries the player who
// stands on it. It owns its mesh, buffers and texture and draws itself; it is not an entity.
class MovingPlatform {
public:
    enum Axis { X = 0, Y = 1, Z = 2 };

    // farEnd is a coordinate on the axis; the disc first travels from its start towards it.
    // speed is in units per second (its sign is ignored), spinSpeed in degrees per second.
    MovingPlatform(glm::vec3 position, float radius, int axis, double speed, float spinSpeed, float farEnd);
    ~MovingPlatform();
    MovingPlatform(const MovingPlatform&) = delete;
    MovingPlatform& operator=(const MovingPlatform&) = delete;

    // One frame of travel and spin; moves and turns the game's player too while it is carried.
    void update();
    // Whether the disc carries the player this frame. A player is taken on when it comes onto
    // the disc from above and carried from the next frame on; walking off the rim drops it from
    // rest, a jump leaves the disc until the player is back down at the disc's height.
    bool carries(Player& player);

    // Both return the disc's 30 triangles and leave program 0 current. The disc is seen from
    // both sides; drawLines always uses the game's model program.
    unsigned int draw(const Shader& shader);
    unsigned int drawLines(const Shader& shader);

    glm::vec3 getPosition() const { return position; }
    float getAngle() const { return angle; } // radians
    float getRadius() const { return radius; }
    bool isMovingForward() const { return movingForward; }
    bool isCarrying() const { return carrying; }

private:
    void buildMesh();
    void upload();
    void useWithModelMatrix(const Shader& shader);
    void drawIndices(GLenum primitive) const;
    unsigned int triangleCount() const { return static_cast<unsigned int>(indices.size() / 3); }

    float lowerBound = 0.0f;
    float upperBound = 0.0f;
    float spinSpeed = 0.0f; // degrees per second
    float angle = 0.0f;     // radians
    float radius = 0.0f;
    double speed = 0.0;
    // How far along its way out and back the disc is, in units, kept in double precision and
    // wrapped at each round trip: discs that are meant to meet keep meeting after days of
    // frames, where adding float steps to the position would let them drift apart.
    double travelled = 0.0;
    double roundTrip = 0.0;
    bool carrying = false;
    bool movingForward = true;
    glm::vec3 position{0.0f};
    glm::vec3 startPosition{0.0f};
    glm::vec3 axisVector{1.0f, 0.0f, 0.0f};
    int axis = X;
    GLuint vertexArray = 0;
    GLuint elementBuffer = 0;
    GLuint vertexBuffer = 0;
    std::vector<Vertex> vertices;
    std::vector<unsigned int> indices;
    glm::mat4 modelMatrix{1.0f};
    GLuint texture = 0;
};
