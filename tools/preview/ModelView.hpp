#pragma once

#include "preview/Picture.hpp"

#include <glm/glm.hpp>

#include <string>
#include <vector>

// A view of one or more models for the contact sheet, drawn by a small software rasteriser:
// depth buffer, perspective-correct texturing, alpha cut-out, a key and a fill light, and
// the specular map where a material has one.
struct ModelPart {
    std::string obj;     // relative to models/
    glm::mat4 placement; // model to scene
};

struct ModelShot {
    std::string label;
    std::vector<ModelPart> parts;
    std::vector<std::string> textures; // shown beside the view, relative to models/
    float yawDegrees;
    float pitchDegrees;
};

std::vector<ModelShot> modelShots();
Picture renderModel(const std::string& runtimeRoot, const ModelShot& shot, int width, int height);
