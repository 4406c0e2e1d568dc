#pragma once
#include "engine/core/WorldFriends.h"
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;

// Base of everything that lives in a scene. Owned by shared_ptr (a scene owns its objects, an
// object its components); everyone else refers through Ref<T>, which reads as absent once the
// object has been destroyed.
class Object : public std::enable_shared_from_this<Object> {
public:
    explicit Object(std::string name = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int GetInstanceID() const { return _instanceId; }

    // True from the moment Destroy is applied (end of frame); an object only marked for a
    // later destroy still answers false.
    bool IsDestroyed() const { return _destroyed; }
    bool IsMarkedForDestroy() const { return _markedForDestroy; }

    // Deferred destroy: takes effect at the end of the frame, or once `delay` seconds of scaled
    // game time have passed. Destroying a GameObject destroys its children too.
    static void Destroy(Object* obj, float delay = 0.0f);
    // Moves the object's root to the persistent scene, which is never unloaded.
    static void DontDestroyOnLoad(Object* obj);

private:
    ENGINE_WORLD_FRIENDS
    friend class GameObject;
    std::string _name;
    int _instanceId;
    bool _destroyed = false;
    bool _markedForDestroy = false;
};

} // namespace engine
