#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An oriented box: `center` and `size` in the object's local space, so rotation and (even
// non-uniform) scale of the Transform apply.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f))
        : _center(center), _size(size) {}

    glm::vec3 Center() const { return _center; }
    void SetCenter(const glm::vec3& c) { _center = c; }
    glm::vec3 Size() const { return _size; }
    void SetSize(const glm::vec3& s) { _size = s; }

    glm::vec3 ClosestPoint(const glm::vec3& point) const override;

protected:
    bool Cast(const glm::vec3& origin, const glm::vec3& dir, float radius, float& distance,
              glm::vec3& point, glm::vec3& normal) const override;

private:
    glm::vec3 _center{0.0f};
    glm::vec3 _size{1.0f};
};

} // namespace engine
