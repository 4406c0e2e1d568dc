/*
 * Keeps a body's settings in fields and passes each change on to the Box2D body while one exists.
 * Without a body, velocities stay in their fields and forces add up in the pending ones. The world
 * lists every instance from construction to destruction, while switching off, deactivating or
 * destroying the component releases only its body.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>
#include "engine/physics/Physics2DWorld.h"

namespace engine {

namespace {
b2BodyType ToBox2D(RigidbodyType2D type) {
    return type == RigidbodyType2D::Dynamic ? b2_dynamicBody
           : type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                : b2_staticBody;
}
constexpr float kDegPerRad = 180.0f / glm::pi<float>();
} // namespace

Rigidbody2D::Rigidbody2D() { Physics2DWorld::Get().bodies.push_back(this); }

Rigidbody2D::~Rigidbody2D() {
    // Only Box2D state here: the owning object may be half torn down already.
    auto& w = Physics2DWorld::Get();
    w.ReleaseBody(*this);
    // The world holds raw pointers, so an entry left behind would dangle; remove and erase keep
    // the others in creation order.
    w.bodies.erase(std::remove(w.bodies.begin(), w.bodies.end(), this), w.bodies.end());
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    _type = type;
    if (_body) _body->SetType(ToBox2D(type));
}

void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (_body) _body->SetGravityScale(scale);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    if (_body) _body->SetFixedRotation(freeze);
}

void Rigidbody2D::SetDrag(float drag) {
    _drag = drag;
    if (_body) _body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    _angularDrag = drag;
    if (_body) _body->SetAngularDamping(drag);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    _simulated = simulated;
    // Switching on only sets the flag; a released body has to be made again by the world.
    if (!simulated) Physics2DWorld::Get().ReleaseBody(*this);
}

glm::vec2 Rigidbody2D::Velocity() const {
    // While a body exists its own value is read, since stepping changes it; _velocity answers only
    // without one.
    if (!_body) return _velocity;
    b2Vec2 v = _body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(const glm::vec2& v) {
    _velocity = v;
    if (_body) _body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::AngularVelocity() const {
    return (_body ? _body->GetAngularVelocity() : _angularVelocity) * kDegPerRad;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    // Box2D works in radians: 180 degrees per second is stored as about 3.14, and
    // AngularVelocity() turns it back into 180.
    _angularVelocity = degreesPerSecond / kDegPerRad;
    if (_body) _body->SetAngularVelocity(_angularVelocity);
}

float Rigidbody2D::Mass() const { return _body ? _body->GetMass() : 0.0f; }

void Rigidbody2D::AddForce(const glm::vec2& force) {
    // Passing true wakes a sleeping body, which would otherwise ignore the force. Without a body,
    // calls add up: (1, 0) twice leaves (2, 0) pending.
    if (_body) _body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    else _pendingForce += force;
}

void Rigidbody2D::AddImpulse(const glm::vec2& impulse) {
    if (_body) _body->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
    else _pendingImpulse += impulse;
}

void Rigidbody2D::AddTorque(float torque) {
    if (_body) _body->ApplyTorque(torque, true);
    else _pendingTorque += torque;
}

void Rigidbody2D::WakeUp() {
    if (_body) _body->SetAwake(true);
}

bool Rigidbody2D::IsAwake() const { return _body && _body->IsAwake(); }

void Rigidbody2D::OnActiveChanged(bool activeInHierarchy) {
    if (!activeInHierarchy) Physics2DWorld::Get().ReleaseBody(*this);
}

void Rigidbody2D::OnComponentDestroy() { Physics2DWorld::Get().ReleaseBody(*this); }

} // namespace engine
