#include "tools/driver/WindowedGame.hpp"

#include "app/GameState.hpp"
#include "app/Pause.hpp"
#include "app/Startup.hpp"
#include "app/Window.hpp"

void startWindowedGame(int width, int height, QualityLevel quality, StartupStep last) {
    game.screenWidth = width;
    game.screenHeight = height;
    game.fullscreen = false;
    game.quality = quality;
    if (last == StartupStep::GlState) {
        initialize(); // the whole start-up, which first says when the asset folders are missing
    } else {
        initializeThrough(last);
    }
    if (game.window) {
        followDesktopFocus(game.window->handle, false);
    }
}
