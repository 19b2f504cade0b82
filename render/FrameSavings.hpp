#pragma once

// The ways the frame saves work. The game always has every one of them on; the benchmark turns
// them off one at a time to measure what each saves. The first six change no pixel of the
// picture, and the tests show that each leaves it as it was; the last five are what the scaled
// quality levels give up (render/QualityLevel), and change nothing at the levels that keep it.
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

    // The scaled levels stretch the scene over the whole window, so the window's colour is not
    // cleared first, only its depth, once a frame.
    bool noWindowColourClear = true;
    // Low: the trees and eyes from models of half the segments.
    bool simplerTreesAndEyes = true;
    // Low: the sea's two targets drawn every other frame.
    bool seaEveryOtherFrame = true;
    // Low: one read of the moon's shadow map, compared and filtered by the hardware.
    bool comparedShadowRead = true;
    // Low: the ground from its fine texture reads alone.
    bool fineGroundReads = true;
};
