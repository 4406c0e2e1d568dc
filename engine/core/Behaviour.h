#pragma once
#include "engine/core/WorldFriends.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Coroutine.h"

namespace engine {

class Routine;

// A scripted component. The world calls its hooks in this order within a frame
// (see World::Frame for the whole frame):
//
//  Awake            once, when the component is added to an active object (after the scene or
//                   prefab that creates it has finished building), or at its object's first
//                   activation. Every other component of the build already exists.
//  OnEnable         after Awake, and each time the behaviour becomes enabled and active again.
//  Start            once, at the start of the first frame in which it is enabled and active,
//                   before any Update of that frame.
//  FixedUpdate      at each fixed-rate step (0.02 s of game time, accumulated), before Update.
//  Update           once per frame.
//  LateUpdate       once per frame, after every Update, routine and tween of the frame.
//  OnDisable        when it is disabled, its object deactivated, or before OnDestroy.
//  OnDestroy        when its destroy is applied (end of frame), if it was ever awoken.
//  OnApplicationPause(true/false)  when the application loses / regains focus.
//  OnApplicationQuit               once, at an orderly quit, before objects are destroyed.
//
// Routines started here stop when the behaviour is destroyed or its object deactivated
// (disabling the behaviour alone does not stop them).
class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _enabled && GetGameObject() && GetGameObject()->ActiveInHierarchy(); }

    // Runs the routine at once up to its first wait, then from the scheduler.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& c);
    void StopAllCoroutines();

private:
    ENGINE_WORLD_FRIENDS
    friend class GameObject;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false; // OnEnable delivered and not yet matched by OnDisable
};

} // namespace engine
