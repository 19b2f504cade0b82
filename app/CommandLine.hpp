#pragma once

struct GameState;

// Reads width, height, title, fps and the full-screen flag. With fewer than five
// arguments all are ignored; an unreadable number takes its fallback value.
void readCommandLine(int argc, const char* const* argv, GameState& state);
