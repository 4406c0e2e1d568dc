#pragma once
#include <vector>
#include <glm/glm.hpp>

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

// A solid (non-trigger) contact, seen from the object receiving the notification.
struct Collision2D {
    Collider2D* collider = nullptr;      // the other object's collider
    Collider2D* otherCollider = nullptr; // this object's collider in the contact
    Rigidbody2D* rigidbody = nullptr;    // the other collider's body, if it has one
    // Unit normal pointing from the other collider towards this one (the way this object is
    // pushed); zero on exit.
    glm::vec2 normal{0.0f};
    std::vector<glm::vec2> contactPoints; // world points; empty on exit
    glm::vec2 relativeVelocity{0.0f};     // the other body's velocity minus this one's

    GameObject* GetGameObject() const; // the other object
};

} // namespace engine
