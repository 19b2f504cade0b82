#pragma once

// The fixed lights of the island, stored in the game state: a dim moonlight and two coloured
// lamps. Needs the lit programs' list; the values reach the programs at the next drawing.
void createLights();
