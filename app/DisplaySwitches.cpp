/*
 * Puts the display switches into effect once a picture starts. markDisplaySwitch only ORs a bit
 * into game.displaySwitchesToApply. applyDisplaySwitches takes that set, clears it, and handles
 * each marked bit in a fixed order: full-screen, window size, texture filters, mipmap filters,
 * transparency. The helpers skip any resource or model that is still null.
 */
#include "app/DisplaySwitches.hpp"

#include "app/DisplayMode.hpp"
#include "app/GameState.hpp"
#include "render/GlState.hpp"
#include "render/Model.hpp"
#include "render/Shader.hpp"
#include "render/Skybox.hpp"
#include "render/Terrain.hpp"
#include "render/WaterFrameBuffers.hpp"

namespace {

// Only the skybox is handed the switch's value (textureLinear); the terrain, the water targets and
// the models get no argument.
void applyTextureFilters() {
    if (game.terrain) {
        game.terrain->applyTextureFilter();
    }
    if (game.waterFrameBuffers) {
        game.waterFrameBuffers->applyTextureFilter();
    }
    if (game.skybox) {
        game.skybox->applyTextureFilter(game.switches.textureLinear);
    }
    // The player's crate keeps its magnification filter.
    for (Model* model : {game.modelTree, game.modelEyeball, game.modelGrass, game.modelCoin, game.modelBoat,
                         game.modelTreeHalf, game.modelEyeballHalf}) {
        if (model) {
            model->applyTextureFilter();
        }
    }
}

void applyMipmapFilters() {
    if (game.terrain) {
        game.terrain->applyMipmapFilter();
    }
    // This list also holds the player's crate (modelBox), which the texture-filter list leaves
    // out.
    for (Model* model : {game.modelBox, game.modelTree, game.modelEyeball, game.modelGrass, game.modelCoin,
                         game.modelBoat, game.modelTreeHalf, game.modelEyeballHalf}) {
        if (model) {
            model->applyMipmapFilter();
        }
    }
}

void applyTransparency() {
    setBlending(game.switches.transparency);
    if (game.shaderModel) {
        setModelTransparency(*game.shaderModel, game.switches.transparency);
    }
}

} // namespace

void markDisplaySwitch(DisplaySwitch flipped) {
    // Bits only accumulate, so a switch marked twice before a picture is applied once.
    game.displaySwitchesToApply |= flipped;
}

void applyDisplaySwitches() {
    const unsigned int marked = game.displaySwitchesToApply;
    if (marked == 0) {
        return;
    }
    // Cleared before anything is applied, so a mark set while these steps run stays for the next
    // picture instead of being wiped.
    game.displaySwitchesToApply = 0;
    // Full-screen mode first: it gives the window the size that follows.
    if (marked & kFullScreenSwitch) {
        applyFullScreen();
    }
    if (marked & kWindowSizeSwitch) {
        // Uses the size last recorded in the game state, which the full-screen step above may just
        // have changed.
        applyWindowSize(game.screenWidth, game.screenHeight);
    }
    if (marked & kTextureFilterSwitch) {
        applyTextureFilters();
    }
    if (marked & kMipmapSwitch) {
        applyMipmapFilters();
    }
    if (marked & kTransparencySwitch) {
        applyTransparency();
    }
}
