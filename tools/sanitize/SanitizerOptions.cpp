// Compiled into every program of the sanitized build, so that the tests, the tools and the game
// processes the tests start all run with the same options, however they are started. Options
// in the environment (ASAN_OPTIONS, UBSAN_OPTIONS, LSAN_OPTIONS) still override these.

extern "C" {

const char* __asan_default_options() {
    return "detect_leaks=1:check_initialization_order=1:strict_init_order=1";
}

const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}

// Leaks inside the GL driver, X11, fontconfig and SDL that they never free themselves.
const char* __lsan_default_options() {
    return "suppressions=" UMBRA_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
}
