#pragma once
#include <glm/glm.hpp>

namespace engine {

// A half-line for physics queries. The direction is normalised on construction; a zero
// direction stays zero and such a ray hits nothing.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const glm::vec3& o, const glm::vec3& d) : origin(o), direction(Normalised(d)) {}

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

    static glm::vec3 Normalised(const glm::vec3& d) {
        float len = glm::length(d);
        return len > 1e-20f ? d / len : glm::vec3(0.0f);
    }
};

} // namespace engine
