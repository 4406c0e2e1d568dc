#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>

namespace content {

// The colours and light of one classroom, so each stage can have a room of its own.
struct ClassroomLook {
    std::string name;
    glm::vec4 skyTop{0.36f, 0.58f, 0.86f, 1.0f}; // the sky behind the windows
    glm::vec4 skyBottom{0.82f, 0.89f, 0.96f, 1.0f};
    glm::vec4 boardColor{0.16f, 0.33f, 0.24f, 1.0f};
    glm::vec3 lightDirection{-0.5f, -0.7f, 0.5f}; // the way the sunlight travels
    glm::vec3 lightColor{1.0f, 0.96f, 0.88f};
    glm::vec3 ambient{0.38f, 0.38f, 0.42f};
    glm::vec4 wallColor{0.93f, 0.89f, 0.80f, 1.0f};
    glm::vec4 floorColor{0.62f, 0.45f, 0.30f, 1.0f};
};

// Every look the game ships, each visibly different from the others; index with stage - 1
// modulo the count.
const std::vector<ClassroomLook>& ClassroomLooks();

} // namespace content
