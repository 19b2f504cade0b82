#pragma once

#include <string>

// The sea's distortion (DUDV) and normal maps, both derived from one tileable wave-height
// field so that the ripples that bend the reflections are the ones that catch the light.
void writeWaterMaps(const std::string& root);
