#version 330 core
#include "lib/litVertex.glsl"
