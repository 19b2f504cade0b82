#pragma once

#include "app/FrameProfile.hpp"
#include "render/QualityLevel.hpp"

// Starts the game as the tools and tests play it: in a window of the given size, never full
// screen whatever the game state says, at the given quality level, through the real start-up
// up to and including the step named. Other settings the caller has put into the game state
// (difficulty, title) hold. Like every scripted game it does not follow the desktop's focus,
// since windows of other programs come and go beside it.
void startWindowedGame(int width, int height, QualityLevel quality = QualityLevel::Full,
                       StartupStep last = StartupStep::GlState);
