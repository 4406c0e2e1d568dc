#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along a local axis (0 = x, 1 = y, 2 = z): total `height` end to end, `radius`
// around the axis. Scale along the axis stretches the height; the largest of the other two
// scales the radius.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = 1)
        : _radius(radius), _height(height), _direction(direction) {}

    glm::vec3 Center() const { return _center; }
    void SetCenter(const glm::vec3& c) { _center = c; }
    float Radius() const { return _radius; }
    void SetRadius(float r) { _radius = r; }
    float Height() const { return _height; }
    void SetHeight(float h) { _height = h; }
    int Direction() const { return _direction; }
    void SetDirection(int axis) { _direction = axis; }

    // World segment end points and radius.
    void WorldSegment(glm::vec3& a, glm::vec3& b, float& radius) const;

    glm::vec3 ClosestPoint(const glm::vec3& point) const override;

protected:
    bool Cast(const glm::vec3& origin, const glm::vec3& dir, float radius, float& distance,
              glm::vec3& point, glm::vec3& normal) const override;

private:
    glm::vec3 _center{0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

} // namespace engine
