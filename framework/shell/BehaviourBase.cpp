/*
 * Moves objects in the transform hierarchy, clones objects and delays calls for the game's
 * behaviours. The SetParent overloads reduce each mix of game objects and components to two
 * transforms and meet in Parent, which rejects a null child. Instantiate sends its finished clone
 * through the same path.
 */
#include "framework/shell/BehaviourBase.h"

#include <stdexcept>
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/routine/Wait.h"

namespace TQUL::Behaviour {

// A component is cloned by way of the object that carries it, so a null one has to be refused
// before it is dereferenced.
const engine::GameObject* BehaviourBase::OwnerOf(const engine::Component* component) {
    if (!component) throw std::invalid_argument("Instantiate: the original is absent");
    return component->GetGameObject();
}

// Null is passed on: as a parent it means "make it a root", and as a child it is caught in Parent.
engine::Transform* BehaviourBase::PlacementOf(engine::GameObject* go) { return go ? go->GetTransform() : nullptr; }

engine::Transform* BehaviourBase::PlacementOf(engine::Component* component) {
    return component ? component->GetTransform() : nullptr;
}

void BehaviourBase::Parent(engine::Transform* child, engine::Transform* parent, bool worldPositionStays) {
    if (!child) throw std::invalid_argument("SetParent: the child is absent");
    child->SetParent(parent, worldPositionStays);
}

void BehaviourBase::SetParent(engine::GameObject* child, engine::GameObject* parent, bool worldPositionStays) {
    Parent(PlacementOf(child), PlacementOf(parent), worldPositionStays);
}
void BehaviourBase::SetParent(engine::GameObject* child, engine::Component* parent, bool worldPositionStays) {
    Parent(PlacementOf(child), PlacementOf(parent), worldPositionStays);
}
void BehaviourBase::SetParent(engine::Component* child, engine::GameObject* parent, bool worldPositionStays) {
    Parent(PlacementOf(child), PlacementOf(parent), worldPositionStays);
}
void BehaviourBase::SetParent(engine::Component* child, engine::Component* parent, bool worldPositionStays) {
    Parent(PlacementOf(child), PlacementOf(parent), worldPositionStays);
}
void BehaviourBase::SetParent(engine::GameObject* parent, bool worldPositionStays) {
    Parent(GetTransform(), PlacementOf(parent), worldPositionStays);
}
void BehaviourBase::SetParent(engine::Component* parent, bool worldPositionStays) {
    Parent(GetTransform(), PlacementOf(parent), worldPositionStays);
}

engine::GameObject* BehaviourBase::Instantiate(const engine::GameObject* original, engine::GameObject* parent,
                                               bool worldPositionStays) {
    // The conditional has the type Transform pointer even when parent is null, so the component
    // overload is chosen. A bare nullptr would be ambiguous between the two overloads.
    return Instantiate(original, parent ? parent->GetTransform() : nullptr, worldPositionStays);
}

engine::GameObject* BehaviourBase::Instantiate(const engine::GameObject* original, engine::Component* parent,
                                               bool worldPositionStays) {
    // Built as a root first, so the prefab's placement is a world placement that SetParent can
    // either keep or reuse as the local one; a factory handed the parent would fix the local
    // values and make worldPositionStays meaningless.
    engine::GameObject* clone = engine::Prefab::Instantiate(original, nullptr, false);
    // SetParent throws on a null child, so a prefab that yields nothing skips it and the caller
    // gets nullptr.
    if (clone) SetParent(clone, parent, worldPositionStays);
    return clone;
}

engine::Routine BehaviourBase::DelaySecondsMethod(float waitTime, std::function<void()> action) {
    co_await engine::Wait::Seconds(waitTime);
    // Calling an empty std::function would throw, so a missing action just ends the routine after
    // the wait.
    if (action) action();
}

engine::Routine BehaviourBase::DelayFrameMethod(int delayFrameCount, std::function<void()> action) {
    // Each pass suspends for one frame: a count of 2 waits twice, and action runs in the step that
    // resumes from the second wait.
    for (int i = 0; i < delayFrameCount; ++i) co_await engine::Wait::NextFrame();
    if (action) action();
}

} // namespace TQUL::Behaviour
