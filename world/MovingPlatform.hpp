#pragma once

#include "render/Vertex.hpp"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <array>
#include <vector>

class Player;
class Shader;

// One end of a disc's run: how long the disc waits there before it turns back, and whether a
// marked place on the ground beside it (x, z) lets a crate wait there to be taken aboard.
struct PlatformEnd {
    double pause = 0.0;
    bool hasWaitingPlace = false;
    glm::vec2 waitingPlace{0.0f};
};

// A flat round disc textured with the path texture that travels back and forth along one world
// axis between its start and a far end, may wait at either end, may spin about the vertical,
// and carries the player who stands on it. It owns its mesh, buffers and texture and draws
// itself; it is not an entity.
class MovingPlatform {
public:
    enum Axis { X = 0, Y = 1, Z = 2 };

    // farEnd is a coordinate on the axis; the disc first travels from its start towards it.
    // speed is in units per second (its sign is ignored), spinSpeed in degrees per second.
    MovingPlatform(glm::vec3 position, float radius, int axis, double speed, float spinSpeed, float farEnd,
                   const PlatformEnd& atStart = {}, const PlatformEnd& atFarEnd = {});
    ~MovingPlatform();
    MovingPlatform(const MovingPlatform&) = delete;
    MovingPlatform& operator=(const MovingPlatform&) = delete;

    // One frame of travel and spin; moves and turns the game's player too while it is carried.
    // While the disc waits at a stop with a waiting place, a crate standing still on the place
    // (and not one that came with the disc and has not left the mark since) is taken aboard: it
    // is walked over the ground onto the disc and to its middle. A crate that walks away from
    // the disc meanwhile, or jumps, ends that. A crate is either on the disc or on the ground,
    // never carried beside it.
    void update();
    // Whether the disc carries the player this frame. A player is taken on when it comes onto
    // the disc from above and carried from the next frame on; walking off the rim drops it from
    // rest, a jump leaves the disc until the player is back down at the disc's height.
    bool carries(Player& player);
    // The same, judged from the player's way over the whole step from `from`: a player whose
    // footprint came over the rim from above anywhere on that way is taken on, however long the
    // step, so that walking onto a disc works at any frame rate.
    bool carries(Player& player, glm::vec3 from);

    // Both return the disc's 30 triangles and leave program 0 current. The disc is seen from
    // both sides; drawLines always uses the game's model program.
    unsigned int draw(const Shader& shader);
    unsigned int drawLines(const Shader& shader);
    // The marks of the waiting places on the ground ("../textures/terrain/waitingPlace.png");
    // each returns their triangles (none without waiting places).
    unsigned int drawWaitingPlaces(const Shader& shader);
    unsigned int drawWaitingPlaceLines(const Shader& shader);
    // Lays the marks anew on the ground as drawn: the whole grid, or also over the coarse
    // ground of the lower quality levels (wherever it lies higher), so it never covers them.
    void layWaitingPlaceMarks(bool overCoarseGround);

    glm::vec3 getPosition() const { return position; }
    float getAngle() const { return angle; } // radians
    float getRadius() const { return radius; }
    bool isMovingForward() const { return movingForward; }
    bool isCarrying() const { return carrying; }
    // Whether the disc stands at one of its ends now, waiting to turn back.
    bool isWaiting() const { return waitingAt() != nullptr; }
    // Whether the disc is walking a crate from a waiting place to its middle.
    bool isBoarding() const { return boarding; }

    // The disc's waiting places: 0 at its start, 1 at its far end (none without a mark).
    static constexpr int kEnds = 2;
    // The ring on a waiting place fills in this many steps.
    static constexpr int kRingSegments = 60;
    bool hasWaitingPlace(int end) const { return stopAt(end).hasWaitingPlace; }
    glm::vec2 waitingPlace(int end) const { return stopAt(end).waitingPlace; }
    // Seconds until the disc next stands waiting at the end; 0 while it waits there.
    double secondsUntilWaitAt(int end) const;
    // How far the disc has come back to the end since it left it, 0 to 1 (1 while it waits
    // there): the share of the ring on the end's mark that is filled, as the last update left it.
    float ringFill(int end) const { return fill[end]; }
    // The end whose waiting place holds the point on the ground, or -1.
    int waitingPlaceUnder(glm::vec3 point) const;

private:
    void buildMesh();
    void buildWaitingPlaceMarks();
    void uploadMarks();
    void upload();
    void travel(double seconds);
    const PlatformEnd* waitingAt() const;
    const PlatformEnd& stopAt(int end) const { return end == 0 ? atStart : atFarEnd; }
    void takeAboardFromWaitingPlace(const Player& player, bool still);
    bool walkedAwayWhileBoarding(glm::vec3 crateNow, glm::vec3 centre) const;
    bool walkOverTheGround(Player& player, float seconds);
    bool footprintOver(const std::array<glm::vec4, 4>& corners, glm::vec3 shift) const;
    bool cameOverTheRimFromAbove(Player& player, glm::vec3 from);
    glm::vec3 walkAboard(glm::vec3 place, float seconds);
    void fillRings();
    void spinWithTheDisc(Player& player, float turn) const;
    const glm::mat4& discMatrix();
    void useWithModel(const Shader& shader, const glm::mat4& model, GLuint image);
    static void drawIndices(GLuint array, size_t first, size_t count, GLenum primitive);
    unsigned int drawMarks(const Shader& shader, GLenum primitive);
    unsigned int triangleCount() const { return static_cast<unsigned int>(indices.size() / 3); }

    float lowerBound = 0.0f;
    float upperBound = 0.0f;
    float spinSpeed = 0.0f; // degrees per second
    float angle = 0.0f;     // radians
    float radius = 0.0f;
    double speed = 0.0;
    PlatformEnd atStart;
    PlatformEnd atFarEnd;
    // How long each way takes and a whole round trip with both waits, in seconds.
    double wayTime = 0.0;
    double roundTrip = 0.0;
    // How far into its round trip the disc is, in seconds, kept in double precision and wrapped
    // at each round trip: discs that are meant to meet keep meeting after days of frames, where
    // adding float steps to the position would let them drift apart.
    double elapsed = 0.0;
    bool carrying = false;
    bool movingForward = true;
    bool boarding = false;
    bool carriedLastFrame = false;
    bool waitingLastFrame = false;
    bool crateCameAlong = false; // the crate rode the disc to the stop it waits at
    // Where the crate stood when the disc's last update ended, and which crate it was: the start
    // of the way it has made since.
    glm::vec3 crateAfterLastUpdate{0.0f};
    const Player* lastCrate = nullptr;
    float fill[kEnds] = {0.0f, 0.0f};
    // The ring on each waiting place that fills as the disc comes: a band of segments laid after
    // the marks in the marks' buffers, drawn as far as it is filled in a colour of its own.
    size_t markIndexCount = 0;
    size_t ringFirstIndex[kEnds] = {0, 0};
    GLuint ringTexture = 0;
    GLuint markVertexArray = 0;
    GLuint markElementBuffer = 0;
    GLuint markVertexBuffer = 0;
    std::vector<Vertex> markVertices;
    std::vector<unsigned int> markIndices;
    GLuint markTexture = 0;
    bool marksOverCoarseGround = false;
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
