/*
 * Creates the island's two point lights and its directional light with new and keeps the pointers
 * in the game state.
 */
#include "app/Lights.hpp"

#include "app/GameState.hpp"
#include "render/DirectionalLight.hpp"
#include "render/PointLight.hpp"

#include <glm/glm.hpp>

void createLights() {
    const glm::vec3 white(1.0f);
    const glm::vec3 black(0.0f);
    // The two lamps differ only in position and in the third colour argument, red for the first
    // and blue for the second.
    game.pointLight1 = new PointLight(glm::vec3(1.0f, 3.0f, -137.5f), black, glm::vec3(1.0f, 0.0f, 0.0f),
                                      white, 0.5f, 0.1f, 0.1f);
    game.pointLight2 = new PointLight(glm::vec3(0.0f, 3.0f, -140.0f), black, glm::vec3(0.0f, 0.0f, 1.0f),
                                      white, 0.5f, 0.1f, 0.1f);
    game.directionalLight =
        new DirectionalLight(glm::vec3(70.0f), glm::vec3(0.0f), glm::vec3(0.12f),
                             glm::vec3(0.15f, 0.25f, 0.3f), glm::vec3(0.5f), glm::vec3(1.0f, -1.0f, 0.0f));
}
