#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/core/AsyncOperation.h"

namespace engine {

class Scene;

enum class LoadSceneMode { Single, Additive };

// Scenes are registered by name as builders (functions that create the scene's objects).
// Every load and unload is queued and applied at the end of a frame, after deferred destroys,
// so nothing disappears under a running Update.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);

    // Load at the end of this frame. Single unloads every scene but the persistent one.
    // An unregistered name logs an error and loads nothing.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // The same; the operation completes (IsDone) when the scene has been built and its objects
    // awoken, which is observed in a later frame than this call.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static int SceneCount(); // loaded scenes, not counting the persistent one
    static Scene* GetSceneAt(int index);
    // The scene that holds objects marked to survive scene changes.
    static Scene* PersistentScene();

    // Called after each scene load, with the scene and its mode.
    static int AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> fn);
    static void RemoveSceneLoaded(int id);
};

} // namespace engine
