#pragma once
#include "engine/core/WorldFriends.h"
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A named thing in a scene: a Transform plus components. Create through GameObject::Create;
// the scene being built (or else the active scene) owns it.
class GameObject : public Object {
public:
    ~GameObject() override;

    // Creates an active object. Without a scene it goes to the scene being built, else the
    // active scene. `parent`, when given, places it (local values kept) and puts it in the
    // parent's scene.
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    // The same, with a transform of type T (a RectTransform for UI objects).
    template <class T>
    static GameObject* CreateWith(const std::string& name, Transform* parent = nullptr) {
        return CreateImpl(name, parent, std::make_shared<T>(), ComponentClassOf<T>());
    }

    Transform* GetTransform() const { return _transform; }
    Scene* GetScene() const { return _scene; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), ComponentClassOf<T>());
        return raw;
    }
    template <class T> T* GetComponent() const {
        const ComponentType& type = ComponentTypeOf<T>();
        for (auto& c : _components)
            if (!c->IsDestroyed() && c->_class->IsA(type, c.get())) return CastComponent<T>(c.get());
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        const ComponentType& type = ComponentTypeOf<T>();
        std::vector<T*> out;
        for (auto& c : _components)
            if (!c->IsDestroyed() && c->_class->IsA(type, c.get())) out.push_back(CastComponent<T>(c.get()));
        return out;
    }
    // This object first, then descendants depth-first. Inactive objects are skipped unless
    // includeInactive (an inactive object hides its whole subtree).
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject* go) {
            if (!found) found = go->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const GameObject* go) {
            for (T* t : go->GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = _transform; t; t = t->Parent())
            if (auto* c = t->GetGameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return _components; }
    // Goes up whenever a component is added to this object or destroyed on it, so a component
    // may keep what it found on its object until this changes.
    uint64_t ComponentsVersion() const { return _componentsVersion; }

    bool ActiveSelf() const { return _activeSelf; }
    // Kept up to date by SetActive and SetParent, so reading it is free.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }

    // Name of the prefab this object was made from (empty if none); Instantiate uses it.
    const std::string& PrefabName() const { return _prefabName; }

    // First active object with this name in any loaded scene.
    static GameObject* Find(const std::string& name);

    // Visits this object and its descendants depth-first; stop by returning false.
    void VisitSubtree(bool includeInactive, const std::function<bool(const GameObject*)>& fn) const;

    GameObject(std::string name, std::shared_ptr<Transform> transform);

private:
    ENGINE_WORLD_FRIENDS
    friend class Transform;
    friend class Prefab;
    friend class ComponentRegistry;
    static GameObject* CreateImpl(const std::string& name, Transform* parent,
                                  std::shared_ptr<Transform> transform, const ComponentClass* transformClass);
    void AttachComponent(std::shared_ptr<Component> c, const ComponentClass* cls);
    void SetSceneRecursive(Scene* scene);
    // Works out ActiveInHierarchy again from the parent's, and for the subtree below if it changed.
    void RefreshActiveInHierarchy();

    std::shared_ptr<Transform> _transformOwner;
    Transform* _transform = nullptr;
    std::vector<std::shared_ptr<Component>> _components; // [0] is the transform
    uint64_t _componentsVersion = 1;
    Scene* _scene = nullptr;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    // Where the object stands in a walk of the world: its scene's place among the loaded
    // scenes, then when it entered that scene. The component registry sorts by it.
    int _sceneRank = 0;
    uint64_t _sceneSeq = 0;
    int _layer = 0;
    std::string _tag = "Untagged";
    std::string _prefabName;
};

template <class T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

} // namespace engine
