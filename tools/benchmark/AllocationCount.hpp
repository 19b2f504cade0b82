#pragma once

#include <array>

// Counts the heap allocations of the whole process while a count is open, and tells the game's
// own from everybody else's: an allocation belongs to the game when the first caller outside
// the C and C++ runtime libraries lies in this executable, which holds the game's code. All the
// others (the GL driver and its compiler, the windowing and sound libraries) are counted per
// library. Linking this file into a program replaces operator new and malloc for the whole
// process.
struct AllocationCount {
    long gameNew = 0;      // operator new called from the game's code
    long gameMalloc = 0;   // malloc, calloc and realloc called from the game's code
    long librariesNew = 0; // operator new called from other libraries
    long librariesMalloc = 0;
    // The libraries with the most allocations, by file name, and their counts.
    static constexpr int shownLibraries = 6;
    std::array<const char*, shownLibraries> libraryNames{};
    std::array<long, shownLibraries> libraryCounts{};
};

// Starts counting from zero. Not reentrant: one count at a time.
void beginAllocationCount();
AllocationCount endAllocationCount();
