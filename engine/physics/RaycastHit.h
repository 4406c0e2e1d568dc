#pragma once
#include <glm/glm.hpp>

namespace engine {

class Collider;
class Transform;

// What a ray or sphere cast touched. `distance` is measured along the cast direction from its
// origin; `point` lies on the collider's surface; `normal` points out of it.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    Transform* GetTransform() const;
};

} // namespace engine
