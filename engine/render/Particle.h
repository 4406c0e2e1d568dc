#pragma once
#include <glm/glm.hpp>

namespace engine {

// One live particle of a ParticleSystem. Position and velocity are in the system's simulation
// space (its object's local space, or the world).
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f; // the particle dies when this reaches 0
    float size = 1.0f;              // world units
    glm::vec4 color{1.0f};
};

} // namespace engine
