#pragma once
// Internal to engine/core: the world's process-wide state. Not for game code.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "engine/core/AsyncOperation.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Scene;

struct PendingSceneOp {
    bool unload = false;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> op;
};

struct DelayedDestroy {
    std::weak_ptr<Object> target;
    double atTime = 0.0;
};

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0.0;
    double fixedAccumulator = 0.0;
    int64_t frameCount = 0;
    int targetFrameRate = 60;
    bool inFixedStep = false;
};

struct WorldState {
    std::vector<std::unique_ptr<Scene>> scenes; // loaded scenes, load order
    std::unique_ptr<Scene> persistent;
    Scene* activeScene = nullptr;
    Scene* building = nullptr; // scene whose builder is running
    int nextSceneHandle = 1;
    std::map<std::string, SceneManager::Builder> builders;
    std::vector<PendingSceneOp> sceneOps;
    std::map<int, std::function<void(Scene&, LoadSceneMode)>> sceneLoaded;
    int nextSceneLoadedId = 1;

    std::vector<Behaviour*> behaviours;       // every live behaviour, creation order
    // Subsets of `behaviours`, creation order too: the ones each pass of the frame visits
    // (see FrameHook), and those with any frame hook that have not started.
    std::vector<Behaviour*> unstarted, fixedUpdaters, updaters, lateUpdaters;
    std::vector<Behaviour*> pass;             // the snapshot a pass walks
    std::vector<Behaviour*> awakeQueue;       // waiting for their build batch to end
    int buildDepth = 0;
    std::vector<std::shared_ptr<Object>> destroyQueue; // marked, swept at end of frame
    std::vector<DelayedDestroy> delayedDestroys;
    int64_t destroyedCount = 0;
    bool behavioursDirty = false;

    std::vector<std::unique_ptr<FrameSystem>> systems;
    TimeState time;
};

WorldState& W();

// Awake + OnEnable for a behaviour whose object is active (or queue it while building).
void DeliverCreation(Behaviour* b);
void FlushAwakeQueue();
void ActivateSubtree(GameObject* go);
void DeactivateSubtree(GameObject* go);
void MarkForDestroy(Object* obj);
void MoveObjectToSceneOf(GameObject* child, GameObject* parent);

} // namespace engine
