#pragma once

// Draws everything visible in a colour pass, culled and filled or wire-frame as the switches
// say; returns the number of triangles submitted. Counts the entities drawn in objectsDrawn.
unsigned int drawScene();

// Draws the shadow casters with the depth program, and turns the coins.
void drawShadowCasters();
