#pragma once
#include <glm/glm.hpp>

namespace engine {
class RectTransform;
class Transform;
} // namespace engine

namespace TQUL::Extensions {

// Bounds of a UI rectangle seen from another transform.
class RectBoundsExtension {
public:
    struct Bounds {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
        glm::vec3 Center() const { return (min + max) * 0.5f; }
        glm::vec3 Size() const { return max - min; }
    };

    // The axis-aligned box, in the target's local space (world space without a target), that
    // encloses the four world corners of the source rectangle; no source gives an empty box at
    // the origin. Main thread only (a shared corner buffer is reused).
    static Bounds TransformBoundsTo(const engine::RectTransform* source, const engine::Transform* target);
};

} // namespace TQUL::Extensions
