#version 330 core
// The terrain is only moved into place.
#define TRANSLATED_ONLY
#include "lib/litVertex.glsl"
