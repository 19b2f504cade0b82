#pragma once

struct WaterParameters;

// Loads the six models the island's entities share, and the players' hands.
void loadModels();

// Builds the ground, the sea and everything that stands on it for the whole run: terrain,
// sea, boat, trees and grass.
void createWorld();

// A new player at the start and ten fresh coins; also the second half of every restart.
void createPlayerAndCoins();

// The sea around the island: its height, colour and waves.
WaterParameters islandSea();
