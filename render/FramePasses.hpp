#pragma once

class Camera;

// The passes of a picture, which only read the game. drawScenePasses runs them in order: the
// window cleared, the sea's two targets (every other frame where the quality level says so),
// the moon's shadow map and the screen pass; it returns the screen pass's triangle count.
unsigned int drawScenePasses();

// Each pass uploads the view it draws with. The reflection pass draws the scene above the sea,
// seen by a mirrored copy of the camera, into the reflection target; the refraction pass draws
// the scene below the sea into the refraction target. Both change the scene programs'
// "waterClipPlane", which releaseWaterClipPlane opens again for the screen. The screen pass
// draws the scene and the sea on the window and returns the frame's triangle count.
void renderReflectionPass();
void renderRefractionPass();
void releaseWaterClipPlane();
unsigned int drawScreenPass();

// The reflection pass's camera: a copy with the pitch negated and the height mirrored at the
// water height (2h - y).
Camera mirroredCamera(const Camera& camera, float waterHeight);
