#pragma once

#include "render/FrameSavings.hpp"

#include <memory>
#include <vector>

class Model;
class Shader;

// Turns the frame's savings on and off in a started game, for the benchmark and the tests. Most
// are switches the frame reads; the joined vertices are made when a model is imported, so every
// model of the game (the player's hands included) is imported a second time the other way, and
// the two imports trade their meshes whenever that saving changes. Without the lights' reach the
// lit programs are built as they were before it (every light tested at every pixel): each is
// built a second time so, and the two builds trade places, the uniform values going along.
class SavingsSwitch {
public:
    SavingsSwitch();
    // Gives every model its own meshes back and turns every saving on again.
    ~SavingsSwitch();
    SavingsSwitch(const SavingsSwitch&) = delete;
    SavingsSwitch& operator=(const SavingsSwitch&) = delete;

    void apply(const FrameSavings& savings);

    // All on but the one the member points at, or all off.
    static FrameSavings allBut(bool FrameSavings::*saving);
    static FrameSavings noneOf();

private:
    struct Twin {
        Model* model;
        std::unique_ptr<Model> otherImport;
        bool isHands;
    };
    struct ProgramTwin {
        Shader* shader;
        std::unique_ptr<Shader> otherBuild;
    };
    void tradeMeshes();
    void tradePrograms();

    std::vector<Twin> twins;
    std::vector<ProgramTwin> programTwins;
    bool joined;     // what the game's models hold now
    bool reachKnown; // whether the game's lit programs are the builds that take the reach
};
