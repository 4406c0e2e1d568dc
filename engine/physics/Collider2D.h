#pragma once
#include <glm/glm.hpp>
#include "engine/core/Component.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

// A 2D shape simulated by Box2D in the x,y plane of its Transform (z rotation; the scale's x and
// y apply). It rides on the Rigidbody2D of its object or nearest ancestor; without one it is
// static and follows its Transform. Its body and fixture are made at the next physics step and
// removed at once when it is disabled, deactivated or destroyed.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    glm::vec2 Offset() const { return _offset; }
    void SetOffset(const glm::vec2& offset);
    float Density() const { return _density; }
    void SetDensity(float d);
    float Friction() const { return _friction; }
    void SetFriction(float f);
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float b);

    Rigidbody2D* AttachedRigidbody() const;
    // Whether it is in the simulation now (it has a fixture).
    bool IsSimulated() const { return _fixture != nullptr; }
    // World point inside the simulated shape.
    bool OverlapPoint(const glm::vec2& point) const;

protected:
    Collider2D();
    void OnActiveChanged(bool activeInHierarchy) override;
    void OnComponentDestroy() override;
    // Shape parameters changed: the fixture is rebuilt at the next step (which restarts the
    // collider's contacts).
    void MarkShapeDirty() { _dirty = true; }

private:
    friend struct Physics2DWorld;
    bool _enabled = true;
    bool _isTrigger = false;
    glm::vec2 _offset{0.0f};
    float _density = 1.0f;
    float _friction = 0.4f;
    float _bounciness = 0.0f;
    bool _dirty = true;
    b2Fixture* _fixture = nullptr;
    b2Body* _body = nullptr;    // the body the fixture is on
    b2Body* _ownBody = nullptr; // static body when no Rigidbody2D carries it
    float _key[10] = {};        // placement and size the fixture was built with
};

} // namespace engine
