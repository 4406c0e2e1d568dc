#pragma once
#include <glm/glm.hpp>
#include "engine/core/Component.h"
#include "engine/physics/RigidbodyType2D.h"

class b2Body;

namespace engine {

// A Box2D body driving its Transform's x,y position and z rotation. The body is made at the
// next physics step; values set before that (velocity, forces) are applied then. Moving the
// Transform by hand teleports the body at the next step. As in Box2D, contacts need a dynamic
// body on one side: kinematic and static shapes never touch each other.
class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    explicit Rigidbody2D(RigidbodyType2D type) : Rigidbody2D() { _type = type; }
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return _type; }
    void SetBodyType(RigidbodyType2D type);
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    bool FreezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    // Off: the body leaves the simulation (its colliders with it) until switched back on.
    bool Simulated() const { return _simulated; }
    void SetSimulated(bool simulated);

    glm::vec2 Velocity() const;
    void SetVelocity(const glm::vec2& v);
    float AngularVelocity() const; // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    float Mass() const; // from the colliders' densities; 0 before the body exists

    void AddForce(const glm::vec2& force);
    void AddImpulse(const glm::vec2& impulse);
    void AddTorque(float torque);
    void WakeUp();
    bool IsAwake() const;

    bool HasBody() const { return _body != nullptr; }

protected:
    void OnActiveChanged(bool activeInHierarchy) override;
    void OnComponentDestroy() override;

private:
    friend struct Physics2DWorld;
    RigidbodyType2D _type = RigidbodyType2D::Dynamic;
    float _gravityScale = 1.0f;
    bool _freezeRotation = false;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _simulated = true;
    glm::vec2 _velocity{0.0f};
    float _angularVelocity = 0.0f; // radians per second
    glm::vec2 _pendingForce{0.0f};
    glm::vec2 _pendingImpulse{0.0f};
    float _pendingTorque = 0.0f;
    b2Body* _body = nullptr;
};

} // namespace engine
