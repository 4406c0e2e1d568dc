#pragma once
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "framework/shell/TQBehaviour.h"

namespace engine { class Camera; }
class CheatObject;
struct TrackedTouch;

// The player's seat and finger. While play is on, a touch of finger 0 that starts on a cheat
// object pulls it out along _pullCurve for as long as the finger stays down; lifting the finger
// puts it back. The seat is this object's world position.
class Player : public TQBehaviour {
public:
    bool _touch = false; // the current touch has been handled
    engine::Ref<engine::Camera> _cheatObjCamera;
    float _sphereCastRadius = 1.0f; // backs up the ray for near misses
    engine::Ref<CheatObject> _selectObj;
    float _pullTime = 1.0f; // seconds of a full pull
    engine::AnimationCurve _pullCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float _elapsedPullTime = 0.0f;
    bool _canAnswer = false;

    // Set on creation; null when there is none.
    static Player* Inst() { return _inst.Get(); }

    // An object has been held for at least 30 % of the pull time.
    bool IsInCheating() const;
    void ResetParams();

    void Awake() override;
    void Update() override;

private:
    void BeginTouch(const TrackedTouch& touch);
    static inline engine::Ref<Player> _inst;
};
