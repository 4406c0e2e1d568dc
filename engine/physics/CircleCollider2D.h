#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A circle of `radius` at the offset; the larger of the x,y world scales scales the radius.
class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius) : _radius(radius) {}

    float Radius() const { return _radius; }
    void SetRadius(float r) {
        _radius = r;
        MarkShapeDirty();
    }

private:
    float _radius = 0.5f;
};

} // namespace engine
