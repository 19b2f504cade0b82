#pragma once

// The fixed lights of the island, stored in the game state: a dim moonlight and two coloured
// lamps. Needs the lit programs, since light uniforms are sent once and never re-sent.
void createLights();
