// Compiled into every program of the sanitized build, so that the tests, the tools and the game
// processes the tests start all run with the same options, however they are started. Options
// in the environment (ASAN_OPTIONS, UBSAN_OPTIONS, LSAN_OPTIONS) still override these.

extern "C" {

// A smaller quarantine of freed memory and shorter allocation stacks than the defaults: the
// suite runs many game processes side by side, each with its driver's large heap.
const char* __asan_default_options() {
    return "detect_leaks=1:check_initialization_order=1:strict_init_order=1:"
           "quarantine_size_mb=32:malloc_context_size=12";
}

const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}

// Leaks inside the GL driver, X11, fontconfig and SDL that they never free themselves.
const char* __lsan_default_options() {
    return "suppressions=" UMBRA_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
}

// Libraries stay loaded until the process ends. The GL driver keeps blocks it makes once per
// context (for building mip-maps, for one) in its own globals and never frees them; once it is
// unloaded those blocks look leaked and their stacks name no module, so nothing could tell them
// from a leak of ours. Kept loaded, they stay reachable, and any true leak names its library.
extern "C" int dlclose(void*) {
    return 0;
}
