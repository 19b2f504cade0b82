#pragma once

// The switches that change how the picture is made (the texture and mipmap filters, the
// transparency, full-screen mode and the window's size). Input only flips a switch in the game
// state and marks it here; the drawing puts the marked ones into effect before its next picture,
// so that no key, menu item or window event makes a GL call.
enum DisplaySwitch : unsigned int {
    kTextureFilterSwitch = 1u << 0, // F4
    kMipmapSwitch = 1u << 1,        // F5
    kTransparencySwitch = 1u << 2,  // F9
    kFullScreenSwitch = 1u << 3,    // F11 and the menu's Display item
    kWindowSizeSwitch = 1u << 4,    // the window took a new size
};

void markDisplaySwitch(DisplaySwitch flipped);

// Puts every marked switch into effect and clears the marks; the first step of a picture.
void applyDisplaySwitches();
