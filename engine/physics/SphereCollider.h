#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere at `center` (local space). Its world radius is `radius` times the largest absolute
// axis of the world scale, so a non-uniformly scaled sphere stays a sphere.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const glm::vec3& center = glm::vec3(0.0f))
        : _center(center), _radius(radius) {}

    glm::vec3 Center() const { return _center; }
    void SetCenter(const glm::vec3& c) { _center = c; }
    float Radius() const { return _radius; }
    void SetRadius(float r) { _radius = r; }

    glm::vec3 WorldCenter() const;
    float WorldRadius() const;

    glm::vec3 ClosestPoint(const glm::vec3& point) const override;

protected:
    bool Cast(const glm::vec3& origin, const glm::vec3& dir, float radius, float& distance,
              glm::vec3& point, glm::vec3& normal) const override;

private:
    glm::vec3 _center{0.0f};
    float _radius = 0.5f;
};

} // namespace engine
