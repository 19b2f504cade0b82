#pragma once

#include <cstddef>
#include <string>

class GameDriver;

// Games played one after another in the running game, for finding what a restart leaves behind.

enum class GameEnd { Drowned, SeenByAnEye, Won };

// Plays one game of the started game to the given end and on through its restart, in
// update-only frames on the driver's clock. The end is set up the shortest way: the player is
// put on the sea floor, where an eye looks, or on each coin in turn and then beside the boat;
// the drowning, the detection, the pickups, the win and the restart five seconds later are the
// game's own rules. Returns an empty string when the game ended that way and a fresh game
// runs, or else what went wrong.
std::string playToRestart(GameDriver& driver, GameEnd end);

// The end of the n-th game of a soak: drowning, an eye, a win, and round again.
GameEnd nthEnd(int n);

// Bytes of the heap in use: handed out by the allocator and not given back. Under the address
// sanitizer its own allocator counts them.
std::size_t heapInUse();
// The process's resident set in bytes.
std::size_t residentBytes();
