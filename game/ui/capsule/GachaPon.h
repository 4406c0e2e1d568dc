#pragma once
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/routine/Routine.h"
#include "game/stage/ColliderDelegator.h"
#include "game/ui/capsule/Pon.h"

// A capsule-toy machine in 2D: the drum (Gacha) turns once every 6 seconds and the capsules
// (PonList, each a Pon with a dynamic Rigidbody2D and a Collider2D) tumble in it under the 2D
// physics. Emit takes one capsule out: the one that last entered the outlet trigger
// (emitCollider), else the lowest one still in the drum. It leaves the physics, slides to the
// outlet point (emitPosList[0]) in 0.2 s and on to the opening point (emitPosList[1]) in 0.4 s,
// bursts open with the effect manager's EffOpenPon at the 2D effect layer's origin and the toast
// "Pon(<index>) open !", and is hidden a second later, when the end callback runs.
//
// The capsules must not be children of the drum (their bodies place them in the world); the
// outlet and opening points may sit anywhere, and are read in the capsules' parent space.
class GachaPon : public engine::Behaviour {
public:
    // Plays callbacks of a progress 0..1 one after another as routines on a host: each, once it
    // has been called with 1, plays the next one added. Animations may be added while others run.
    class FuncAnimator : public std::enable_shared_from_this<FuncAnimator> {
    public:
        explicit FuncAnimator(engine::Behaviour* host) : _host(host) {}
        FuncAnimator& Add(float AnimationTime, std::function<void(float)> anim);
        // Each plays the animation at the cursor, if there is one, and moves the cursor past it.
        // With nothing to play the cursor stays, so an animation added later is still played.
        void Start() { PlayAnim(); }
        void PlayAnim();
        void EndAnim() { PlayAnim(); }

        int Count() const { return static_cast<int>(_animList.size()); }
        int Cursor() const { return _cnt; }

    private:
        static engine::Routine Run(std::shared_ptr<FuncAnimator> self, int index);
        engine::Ref<engine::Behaviour> _host;
        std::vector<std::function<void(float)>> _animList;
        std::vector<float> _animTimeList;
        int _cnt = 0;
    };

    // The outlet trigger remembers at most this many capsules, newest last.
    static constexpr size_t TOUCH_LIST_MAX = 3;
    static constexpr float TURN_SECONDS = 6.0f;

    engine::Ref<engine::GameObject> Gacha;
    std::vector<engine::Ref<Pon>> PonList;
    engine::Ref<ColliderDelegator> emitCollider;
    std::vector<engine::Ref<engine::Transform>> emitPosList; // outlet point, opening point

    // Takes one capsule out; false when none is left (none in the outlet list, none in the drum).
    // endAction runs when the opened capsule is hidden.
    bool Emit(std::function<void()> endAction = {});
    // Whether the capsule has not been taken out yet.
    bool CanEmit(const engine::GameObject* pon) const;
    // Removes and returns the newest live entry of the outlet list; entries whose capsule is gone
    // are dropped on the way. nullptr when the list runs out.
    engine::Collider2D* GetLastTouchCollider();
    // Listener of the outlet trigger: remembers capsules, the newest TOUCH_LIST_MAX of them.
    void EmitterTriggerEnter2D(engine::Collider2D* collider);
    // Calls anim with clamp01(t / AnimationTime) every frame from t = 0 (scaled time), ending
    // after the call with 1. A duration of zero or less gives a single call with 1.
    static engine::Routine PlayFuncAnimationRoutine(std::function<void(float)> anim, float AnimationTime);

    float DrumAngle() const { return _time; } // degrees, 0 .. 360
    int PonIndex(const engine::GameObject* pon) const; // index in PonList, -1 when not one of them
    size_t TouchCount() const { return _touchList.size(); }
    engine::Collider2D* LastTouchCollider() const { return _lastTouchCollider.Get(); }
    const std::shared_ptr<FuncAnimator>& OpenAnimator() const { return _openAnimator; }

    // Start: hooks the outlet trigger, scatters the capsules near the drum's centre and indexes
    // them. Update: turns the drum.
    void Start() override;
    void Update() override;

private:
    void OpenCapsule(engine::GameObject* pon, int index, std::function<void()> endAction);

    float _time = 0.0f;
    std::unordered_map<int, int> PonIdDic;    // capsule instance id -> index in PonList
    std::unordered_map<int, bool> EmitPonDic; // instance ids of the capsules taken out
    engine::Ref<engine::Collider2D> _lastTouchCollider;
    std::vector<engine::Ref<engine::Collider2D>> _touchList;
    std::shared_ptr<FuncAnimator> _openAnimator;
};
