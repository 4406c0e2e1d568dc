#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// An axis-aligned (in its object's frame) rectangle of `size`, centred at the offset.
class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(const glm::vec2& size) : _size(size) {}

    glm::vec2 Size() const { return _size; }
    void SetSize(const glm::vec2& s) {
        _size = s;
        MarkShapeDirty();
    }

private:
    glm::vec2 _size{1.0f};
};

} // namespace engine
