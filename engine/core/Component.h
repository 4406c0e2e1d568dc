#pragma once
#include "engine/core/WorldFriends.h"
#include "engine/core/Object.h"
#include "engine/core/ComponentType.h"

namespace engine {

class GameObject;
class Transform;

// A part of a GameObject. Created only through GameObject::AddComponent.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;
    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;
    // Component lookups on the owning object (see GameObject for the semantics).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // This component as a T, or nullptr: what dynamic_cast would answer, read from its class's
    // table (see ComponentType.h) once it has joined an object.
    template <class T> T* As() {
        if (!_class) return dynamic_cast<T*>(this);
        return _class->IsA(ComponentTypeOf<T>(), this) ? CastComponent<T>(this) : nullptr;
    }
    template <class T> const T* As() const { return const_cast<Component*>(this)->As<T>(); }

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
    friend class ComponentRegistry;
    GameObject* _gameObject = nullptr;
    const ComponentClass* _class = nullptr; // set when it joins its object
    uint64_t _addedSeq = 0;                 // when it joined: orders components within an object
    bool _listed = false;                   // in the registry's lists
};

} // namespace engine
