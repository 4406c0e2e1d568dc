#pragma once
// Internal to engine/physics: the Box2D world behind Physics2D, Rigidbody2D and Collider2D.
#include <memory>
#include <vector>
#include <box2d/box2d.h>
#include <glm/glm.hpp>
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class Rigidbody2D;

struct ContactEvent2D {
    Ref<Collider2D> a, b;
    bool begin = true;
    bool trigger = false;
    glm::vec2 normal{0.0f}; // Box2D's, from a towards b
    std::vector<glm::vec2> points;
    glm::vec2 velocityA{0.0f}, velocityB{0.0f};
};

// Box2D calls back in the middle of a step; we only record, and deliver after it.
class ContactRecorder : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override { Record(contact, true); }
    void EndContact(b2Contact* contact) override { Record(contact, false); }
    std::vector<ContactEvent2D> events;

private:
    void Record(b2Contact* contact, bool begin);
};

struct Physics2DWorld {
    static Physics2DWorld& Get();

    std::unique_ptr<b2World> world;
    ContactRecorder recorder;
    std::vector<Rigidbody2D*> bodies;     // every Rigidbody2D alive, creation order
    std::vector<Collider2D*> colliders;   // every Collider2D alive, creation order
    glm::vec2 gravity{0.0f, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;

    b2World& EnsureWorld();
    void Step(float dt);
    void Reset();

    void CreateBody(Rigidbody2D& rb);
    void ReleaseBody(Rigidbody2D& rb);
    // Removes the collider's fixture, and its own static body when `dropOwnBody`.
    void ReleaseFixture(Collider2D& c, bool dropOwnBody);
    void SyncCollider(Collider2D& c);
    void Deliver();
};

} // namespace engine
