#pragma once

namespace engine {

class Collider2D;
struct Collision2D;

// Mixed into a Behaviour to hear the 2D contacts of its object (and, for a Rigidbody2D, of the
// colliders riding on it). Calls come after the physics step, never from inside Box2D, and
// only to behaviours that are active and enabled. A pair where either collider has been
// destroyed is not reported (neither side hears an exit), so `other` is always alive.
class IContactListener2D {
public:
    virtual ~IContactListener2D() = default;
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    virtual void OnTriggerExit2D(Collider2D* other) {}
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    virtual void OnCollisionExit2D(const Collision2D& collision) {}
};

} // namespace engine
