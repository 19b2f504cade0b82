#pragma once

// The ways the frame saves work without changing a pixel of the picture. The game always has
// every one of them on; the benchmark turns them off one at a time to measure what each saves,
// and the tests to show that each leaves the picture as it was.
struct FrameSavings {
    // The ground is drawn in square chunks, and a pass leaves out the chunks that lie wholly
    // outside what it can see.
    bool terrainChunks = true;
    // While the moon's light stands still, its shadow map keeps the depth of what never moves
    // (the ground and the trees) and only what moves is drawn again.
    bool keptShadow = true;
    // Identical vertices of an imported model are joined, so that each is shaded once. Read
    // when a model is imported.
    bool joinedVertices = true;
    // Uniform locations come from a table made when the program is linked, and a light sends
    // a value again only when it changed.
    bool uniformTable = true;
    // A text on the screen does not wait until the renderer has finished it.
    bool textWithoutWait = true;
    // Each ground chunk and each object is told which of the eyes' cones cannot reach it and
    // whether no caster of the moon's shadow can, and its pixels skip those lights' tests.
    bool lightReach = true;
};
