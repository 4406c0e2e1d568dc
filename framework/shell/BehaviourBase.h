#pragma once
#include <concepts>
#include <functional>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

namespace TQUL::Behaviour {

// Common base of the game's scene behaviours: parenting, cloning and delayed calls.
class BehaviourBase : public engine::Behaviour {
public:
    // The T on this behaviour's object, added first if it has none.
    template <class T>
    T* RequireComponent() {
        if (T* existing = GetComponent<T>()) return existing;
        return GetGameObject()->AddComponent<T>();
    }

    // Makes child's placement a child of parent's (a null parent makes it a root). With
    // worldPositionStays the child keeps its world position, rotation and scale, otherwise
    // its local values. A null child is a programming error (std::invalid_argument).
    static void SetParent(engine::GameObject* child, engine::GameObject* parent, bool worldPositionStays);
    static void SetParent(engine::GameObject* child, engine::Component* parent, bool worldPositionStays);
    static void SetParent(engine::Component* child, engine::GameObject* parent, bool worldPositionStays);
    static void SetParent(engine::Component* child, engine::Component* parent, bool worldPositionStays);
    // The same for this behaviour's own object.
    void SetParent(engine::GameObject* parent, bool worldPositionStays);
    void SetParent(engine::Component* parent, bool worldPositionStays);

    // Clones original (an object made from a prefab; see engine::Prefab), then parents the clone
    // as SetParent does: with worldPositionStays the clone keeps the placement the prefab gives it
    // as its world placement, otherwise that placement becomes its local one. The clone is
    // created and awoken as a root, then parented. Nullptr when the prefab yields nothing.
    static engine::GameObject* Instantiate(const engine::GameObject* original, engine::GameObject* parent,
                                           bool worldPositionStays);
    static engine::GameObject* Instantiate(const engine::GameObject* original, engine::Component* parent,
                                           bool worldPositionStays);
    // With a component as the original, the clone's T is returned.
    template <class T>
        requires std::derived_from<T, engine::Component>
    static T* Instantiate(const T* original, engine::GameObject* parent, bool worldPositionStays) {
        engine::GameObject* clone = Instantiate(OwnerOf(original), parent, worldPositionStays);
        return clone ? clone->GetComponent<T>() : nullptr;
    }
    template <class T>
        requires std::derived_from<T, engine::Component>
    static T* Instantiate(const T* original, engine::Component* parent, bool worldPositionStays) {
        engine::GameObject* clone = Instantiate(OwnerOf(original), parent, worldPositionStays);
        return clone ? clone->GetComponent<T>() : nullptr;
    }

    // Routines for the caller to start (StartCoroutine) or await; nothing happens before that.
    // Runs action once after waitTime seconds of scaled game time.
    engine::Routine DelaySecondsMethod(float waitTime, std::function<void()> action);
    // Runs action once after delayFrameCount frames; with 0 or less, in the step that starts it.
    engine::Routine DelayFrameMethod(int delayFrameCount, std::function<void()> action);

private:
    static const engine::GameObject* OwnerOf(const engine::Component* component);
    static engine::Transform* PlacementOf(engine::GameObject* go);
    static engine::Transform* PlacementOf(engine::Component* component);
    static void Parent(engine::Transform* child, engine::Transform* parent, bool worldPositionStays);
};

} // namespace TQUL::Behaviour
