/*
 * Holds one scene's objects in a flat list of owning pointers, whatever their place in the
 * hierarchy. Outside code can only read the scene; its flags and list are changed by the friends
 * named below.
 */
#pragma once
#include "engine/core/WorldFriends.h"
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: owns every object in it (roots and descendants alike).
class Scene {
public:
    explicit Scene(std::string name, int handle) : _name(std::move(name)), _handle(handle) {}
    const std::string& Name() const { return _name; }
    int Handle() const { return _handle; }
    bool IsLoaded() const { return _loaded; }
    std::vector<GameObject*> GetRootGameObjects() const;
    // Returns the live list, so a loop over it must not add or remove objects of this scene.
    const std::vector<std::shared_ptr<GameObject>>& Objects() const { return _objects; }

private:
    ENGINE_WORLD_FRIENDS
    friend class GameObject;
    friend class SceneManager;
    std::string _name;
    int _handle;
    bool _loaded = false;
    bool _unloading = false;
    std::vector<std::shared_ptr<GameObject>> _objects;
};

} // namespace engine
