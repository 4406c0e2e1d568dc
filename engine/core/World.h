#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Behaviour;
class FrameSystem;
class GameObject;
class Object;
class Scene;

// Owner of every scene, object and the frame. One frame, in order:
//  1. (platform) events -> input state; work posted to the main thread runs;
//  2. fixed steps (accumulated game time / FixedDeltaTime): FixedUpdate, fixed-step routines,
//     systems' FixedStep;
//  3. Start of behaviours that have not started;
//  4. systems' PreUpdate; Update; routines waiting for a frame, seconds or a condition;
//     systems' PostRoutines (tweens, animators); LateUpdate; systems' PostLateUpdate;
//  5. systems' Render, then end-of-frame routines, systems' EndFrame;
//  6. deferred destroys, then queued scene loads and unloads.
class World {
public:
    // Runs one frame of `unscaledDt` real seconds.
    static void Frame(float unscaledDt);
    // Destroys every scene and object without hooks and clears all engine statics; systems are
    // reset but stay installed. For tests and for shutdown.
    static void Reset();
    // Delivers OnApplicationPause to every active behaviour (focus lost / regained).
    static void SetPaused(bool paused);
    // Orderly end: OnApplicationQuit to every behaviour, then everything is destroyed with
    // OnDisable/OnDestroy hooks.
    static void Shutdown();

    static void AddSystem(std::unique_ptr<FrameSystem> system);
    static FrameSystem* GetSystem(const std::string& name);
    template <class T> static T* System() {
        for (auto* s : Systems())
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }
    static std::vector<FrameSystem*> Systems();

    // Active behaviours in creation order (snapshot).
    static std::vector<Behaviour*> ActiveBehaviours();
    // Every loaded scene, persistent one last.
    static std::vector<Scene*> LoadedScenes();

    // Runs `build` with new objects and components collected into one batch: their Awake and
    // OnEnable calls wait until the batch is complete, so builders can set fields first.
    static void Build(const std::function<void()>& build);
    static bool Building();

    // Lookup over active objects of every loaded scene.
    template <class T> static T* FindObjectOfType(bool includeInactive = false);
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    static int64_t DestroyedCount(); // objects swept so far (diagnostics, tests)
};

} // namespace engine

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
// Both read the registry's list for T (components of every loaded scene in world order) and
// keep what is live: not destroyed, on an object not destroyed and, unless includeInactive,
// active in the hierarchy. Marked for a destroy that has not been applied yet still counts.
template <class T> T* World::FindObjectOfType(bool includeInactive) {
    for (Component* c : ComponentRegistry::Live(ComponentTypeOf<T>())) {
        const GameObject* go = c->GetGameObject();
        if (!c->IsDestroyed() && !go->IsDestroyed() && (includeInactive || go->ActiveInHierarchy()))
            return CastComponent<T>(c);
    }
    return nullptr;
}
template <class T> std::vector<T*> World::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Component* c : ComponentRegistry::Live(ComponentTypeOf<T>())) {
        const GameObject* go = c->GetGameObject();
        if (!c->IsDestroyed() && !go->IsDestroyed() && (includeInactive || go->ActiveInHierarchy()))
            out.push_back(CastComponent<T>(c));
    }
    return out;
}
} // namespace engine
