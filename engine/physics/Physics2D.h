#pragma once
#include <glm/glm.hpp>

namespace engine {

class Collider2D;

// The 2D world's settings and queries. PhysicsSystem steps it at every fixed step.
class Physics2D {
public:
    static glm::vec2 Gravity();
    static void SetGravity(const glm::vec2& g);
    static void SetIterations(int velocityIterations, int positionIterations);

    // One simulation step: transforms -> bodies, Box2D step, bodies -> transforms, then the
    // step's contacts delivered to IContactListener2D behaviours.
    static void Simulate(float dt);

    // First simulated collider containing the world point (layer mask as in Physics).
    static Collider2D* OverlapPoint(const glm::vec2& point, int layerMask = -1);

    // Drops the Box2D world and every body, fixture and queued contact; settings go back to
    // their defaults.
    static void ResetStatics();
};

} // namespace engine
