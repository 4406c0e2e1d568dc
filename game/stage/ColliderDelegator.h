#pragma once
#include <functional>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/IContactListener2D.h"
#include "framework/shell/TQBehaviour.h"

namespace engine {
class Collider;
class Collider2D;
struct Collision2D;
}

// Forwards the contact notifications of its object to optional handlers; a notification without
// a handler does nothing. 2D contacts arrive from the physics step; the engine has no 3D
// simulation, so the 3D notifications are called by whoever detects such a contact.
class ColliderDelegator : public TQBehaviour, public engine::IContactListener2D {
public:
    std::function<void(const engine::Collision2D&)> EventCollisionEnter2D;
    std::function<void(engine::Collider2D*)> EventTriggerEnter2D;
    std::function<void(engine::Collider2D*)> EventTriggerExit2D;
    std::function<void(engine::Collider*)> EventTriggerExit;
    std::function<void(engine::Collider*)> EventTriggerStay;
    std::function<void(engine::Collider*)> EventTriggerEnter;
    std::function<void(engine::Collider*)> EventCollisionEnter;
    engine::Ref<engine::GameObject> RootObj;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    void OnTriggerExit(engine::Collider* other);
    void OnTriggerStay(engine::Collider* other);
    void OnTriggerEnter(engine::Collider* other);
    void OnCollisionEnter(engine::Collider* other);
};
