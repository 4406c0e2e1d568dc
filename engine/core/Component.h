#pragma once
#include "engine/core/WorldFriends.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// A part of a GameObject. Created only through GameObject::AddComponent.
class Component : public Object {
public:
    Component() = default;
    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;
    // Component lookups on the owning object (see GameObject for the semantics).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Called by GameObject when a copy of its whole object is made from a prefab; a component
    // does nothing by default.
protected:
    // Hooks for engine subsystems (not game behaviours): the object's active-in-hierarchy state
    // changed, or the component is being destroyed.
    virtual void OnActiveChanged(bool activeInHierarchy) {}
    virtual void OnComponentDestroy() {}

private:
    ENGINE_WORLD_FRIENDS
    friend class GameObject;
    GameObject* _gameObject = nullptr;
};

} // namespace engine
