/*
 * Replaces malloc, calloc, realloc and operator new for the process. While counting is on, each
 * call walks its own stack to find who asked, then forwards to glibc's __libc_ functions. An
 * allocation is the game's when the first caller outside libc, libstdc++ and libgcc_s lies in this
 * executable. Otherwise it adds to the library totals and to a per-library slot keyed by the
 * loader's file name pointer. beginAllocationCount clears and opens a count; endAllocationCount
 * closes it and ranks the libraries. free and delete only forward.
 */
#include "AllocationCount.hpp"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {
// glibc's own allocator entry points, called directly so the replacements below don't call
// themselves.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void __libc_free(void* pointer);
}

namespace {

// Once 32 distinct libraries hold slots, later ones still add to the library totals but get no
// slot of their own.
constexpr int maxLibraries = 32;
constexpr int maxFrames = 32;

std::atomic<bool> counting{false};
std::atomic<long> gameNew{0};
std::atomic<long> gameMalloc{0};
std::atomic<long> librariesNew{0};
std::atomic<long> librariesMalloc{0};

// Library file names as the loader keeps them; they live as long as the library is loaded.
std::atomic<const char*> libraryNames[maxLibraries];
std::atomic<long> libraryCounts[maxLibraries];

// The unwinder allocates the first time it runs; those allocations are not walked again.
thread_local bool walking = false;

bool isRuntimeLibrary(const char* fileName) {
    const char* base = std::strrchr(fileName, '/');
    base = base ? base + 1 : fileName;
    return std::strncmp(base, "libc.so", 7) == 0 || std::strncmp(base, "libstdc++", 9) == 0 ||
           std::strncmp(base, "libgcc_s", 8) == 0;
}

void countLibrary(const char* fileName) {
    for (int i = 0; i < maxLibraries; ++i) {
        const char* expected = nullptr;
        // A slot is claimed when empty or matched by the same name pointer, not by string
        // comparison.
        if (libraryNames[i].compare_exchange_strong(expected, fileName) || expected == fileName) {
            ++libraryCounts[i];
            return;
        }
    }
}

// Frame 0 is this function, frame 1 the allocation function: the caller comes after them.
// Returns the library that asked, or nullptr for the game's own code.
__attribute__((noinline)) const char* requester() {
    void* frames[maxFrames];
    const int depth = backtrace(frames, maxFrames);
    Dl_info self{};
    // Frames loaded at the same base address as this function belong to this executable, the
    // game's code.
    dladdr(reinterpret_cast<void*>(&requester), &self);
    for (int i = 2; i < depth; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) == 0 || info.dli_fname == nullptr) {
            continue; // generated code without a library, such as the driver's compiled shaders
        }
        if (info.dli_fbase == self.dli_fbase) {
            return nullptr;
        }
        if (!isRuntimeLibrary(info.dli_fname)) {
            return info.dli_fname;
        }
    }
    // All frames were runtime libraries or unresolved; this counts as a library of its own.
    return "(unknown)";
}

__attribute__((always_inline)) inline void count(bool isNew) {
    // backtrace and dladdr may allocate and re-enter here; the thread-local flag skips those
    // nested calls on this thread only.
    if (!counting.load(std::memory_order_relaxed) || walking) {
        return;
    }
    walking = true;
    const char* library = requester();
    walking = false;
    if (library == nullptr) {
        ++(isNew ? gameNew : gameMalloc);
    } else {
        ++(isNew ? librariesNew : librariesMalloc);
        countLibrary(library);
    }
}

} // namespace

extern "C" {

void* malloc(size_t size) {
    count(false);
    return __libc_malloc(size);
}

void* calloc(size_t number, size_t size) {
    count(false);
    return __libc_calloc(number, size);
}

void* realloc(void* pointer, size_t size) {
    count(false);
    return __libc_realloc(pointer, size);
}

void free(void* pointer) {
    __libc_free(pointer);
}
}

void* operator new(size_t size) {
    count(true);
    // A zero-size request gets one byte so the result is non-null; a null return from glibc
    // throws.
    if (void* memory = __libc_malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* pointer) noexcept {
    __libc_free(pointer);
}

void operator delete(void* pointer, size_t) noexcept {
    __libc_free(pointer);
}

void beginAllocationCount() {
    // Let the unwinder load itself before anything is counted.
    void* frames[2];
    // The first backtrace loads the unwinder, which allocates; doing it here keeps those
    // allocations out of the count.
    backtrace(frames, 2);
    gameNew = gameMalloc = librariesNew = librariesMalloc = 0;
    for (int i = 0; i < maxLibraries; ++i) {
        libraryNames[i] = nullptr;
        libraryCounts[i] = 0;
    }
    counting = true;
}

AllocationCount endAllocationCount() {
    counting = false;
    AllocationCount result;
    result.gameNew = gameNew;
    result.gameMalloc = gameMalloc;
    result.librariesNew = librariesNew;
    result.librariesMalloc = librariesMalloc;

    int order[maxLibraries];
    for (int i = 0; i < maxLibraries; ++i) {
        order[i] = i;
    }
    // Slot indexes sorted by count, highest first; unused slots have count 0 and fall last.
    std::sort(order, order + maxLibraries, [](int a, int b) { return libraryCounts[a] > libraryCounts[b]; });
    for (int i = 0; i < AllocationCount::shownLibraries; ++i) {
        const int library = order[i];
        // Positions past the libraries actually seen keep nullptr and 0.
        if (libraryNames[library] != nullptr && libraryCounts[library] > 0) {
            result.libraryNames[i] = libraryNames[library];
            result.libraryCounts[i] = libraryCounts[library];
        }
    }
    return result;
}
