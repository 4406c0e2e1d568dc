#pragma once
#include <functional>
#include <memory>
#include <string>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "engine/core/Ref.h"
#include "engine/routine/Wait.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LinkBehaviour.h"
#include "engine/tween/LoopType.h"

namespace engine {

class GameObject;
class Object;
class Sequence;
class Tween;
class TweenSystem;

using TweenPtr = std::shared_ptr<Tween>;

// A value animated over time, advanced by TweenSystem once per frame (after routines, before
// LateUpdate). Made by the factories below, by the transform shortcuts (TransformTweens.h) or
// as a Sequence; settings chain: `DOMove(t, p, 1)->SetEase(Ease::Linear)->SetLoops(2)`.
//
// Timing:
//  - A tween made before a frame's tween pass (in Update, a routine, between frames) gets that
//    pass's delta: it has already moved by one frame when LateUpdate runs. One made during the
//    pass (inside a tween callback) or after it first moves in the next frame.
//  - Scaled game time by default (frozen while the time scale is 0); SetUpdate(true) uses the
//    frame's real delta instead.
//  - The delay runs once, before the first loop. The start value is read when the delay is
//    over (so a relative tween moves from wherever the value is then).
//  - On completion the value is exactly the end value of the last loop (the start value for a
//    yoyo with an even loop count), then OnUpdate, OnComplete and OnKill fire, in that order.
// Callbacks may make, kill or complete any tween, this one included. An exception thrown by a
// callback is logged and the tween goes on; one thrown by a getter or setter kills the tween.
//
// Safety: a tween with a target (every transform tween; SetTarget for value tweens) is killed,
// without completing, as soon as its target's object is destroyed or marked for destroy, and
// never touches it afterwards. SetLink ties a tween to any other object's life the same way.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- factories
    // Animates whatever `getter` reads, from its value when the tween starts to `endValue`.
    static TweenPtr To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    static TweenPtr To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 endValue,
                       float duration);
    static TweenPtr To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 endValue,
                       float duration);
    // Colours (r, g, b, a) and any other four-component value.
    static TweenPtr To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 endValue,
                       float duration);
    // Orientations: spherical interpolation, the short way round.
    static TweenPtr To(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter, glm::quat endValue,
                       float duration);
    // A plain number from `from` to `to`, handed to onUpdate each frame.
    static TweenPtr Float(float from, float to, float duration, std::function<void(float)> onUpdate);
    // Nothing but time: `fn` runs once `seconds` have passed (as OnComplete).
    static TweenPtr DelayedCall(float seconds, Callback fn);
    // The building block of other tween kinds. `startup(relative)` runs once when the tween
    // starts (read start values there); `apply(eased, loopIndex)` runs each frame with the eased
    // progress (0..1, back and elastic curves overshoot) and, for incremental loops, the index
    // of the current loop (0 otherwise).
    static TweenPtr Custom(float duration, std::function<void(bool relative)> startup,
                           std::function<void(float eased, int loopIndex)> apply);

    // ---- settings (chainable; set them before the tween starts, and before it goes into a
    // sequence, whose timing is fixed when the tween is added)
    TweenPtr SetEase(Ease ease);
    TweenPtr SetDelay(float seconds);
    // loops: the number of times it plays; -1 for ever (0 counts as 1).
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: real time, unaffected by the time scale.
    TweenPtr SetUpdate(bool ignoreTimeScale);
    // The end value is an offset from the start value (for rotations: a further rotation).
    TweenPtr SetRelative(bool relative = true);
    // Dies (killed without completing; OnKill fires) when `owner` is destroyed, or per
    // `behaviour` when it is deactivated. nullptr removes the link.
    TweenPtr SetLink(GameObject* owner, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy);
    // The object this tween animates, for Tween::Kill(target); the tween dies with it.
    // A component target counts as its GameObject too.
    TweenPtr SetTarget(Object* target);
    // A name for Tween::KillId.
    TweenPtr SetId(std::string id);
    TweenPtr OnStart(Callback fn);    // once, when the delay is over (before the first update)
    TweenPtr OnUpdate(Callback fn);   // after each frame's value is set
    TweenPtr OnComplete(Callback fn); // when it reaches its end (in a sequence: each time it does)
    TweenPtr OnKill(Callback fn);     // when it ends for any reason: completed or killed

    // ---- control
    // Stops it for good. complete=true first jumps to the end value and fires OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end value, fires OnUpdate and OnComplete, then ends (OnKill). An endless
    // tween finishes the loop it is in. A tween still in its delay starts first.
    void Complete();
    void Pause();
    void Play();

    // ---- state
    // False once killed or completed (a tween inside a live sequence stays active).
    bool IsActive() const { return _active; }
    // Active and not paused (also while it waits out its delay).
    bool IsPlaying() const { return _active && _playing; }
    // Has reached its end (kept after it ends).
    bool IsComplete() const { return _complete; }
    bool IsNested() const { return _parent != nullptr; }
    // Seconds played after the delay, all loops included (capped at the full length).
    float Elapsed() const;
    // Seconds one loop takes (for a sequence: its whole timeline).
    float Duration() const { return static_cast<float>(_duration); }
    float Delay() const { return static_cast<float>(_delay); }
    int Loops() const { return _loops; }
    Ease GetEase() const { return _ease; }
    const std::string& Id() const { return _id; }

    // `co_await tween->WaitForCompletion();` in a routine or task: resumes once the tween has
    // completed or was killed (checked after Update each frame).
    Wait::Awaiter WaitForCompletion();

    // ---- every tween
    // Return how many tweens they ended. Kill(target) and KillId reach into sequences too.
    static int KillAll(bool complete = false);
    static int Kill(const Object* target, bool complete = false);
    static int KillId(const std::string& id, bool complete = false);
    static bool IsTweening(const Object* target);
    // Live tweens and sequences advanced on their own (not counting those inside sequences).
    static int ActiveCount();

protected:
    Tween();
    // Reads start values; a sequence locks its timeline here.
    virtual void Startup();
    // Shows the state `progress` (0..1, not eased) into loop `loop`.
    virtual void Seek(int loop, float progress);
    // The tween was just killed (a sequence takes its children with it).
    virtual void OnKilled(bool withCallbacks) {}
    // Drops every closure (breaks cycles of callbacks that hold their own tween).
    virtual void ReleaseClosures();

    static void Register(const TweenPtr& tween);
    // Delay plus every loop (an endless tween counts one loop).
    double FullLength() const;
    // Moves to `position` seconds from the tween's beginning (delay included) and shows it.
    // `nested`: driven by a sequence, which may move it backwards and never lets it end itself.
    void GotoPosition(double position, bool nested);
    void KillNow(bool withCallbacks);
    // Runs a user callback, logging what it throws.
    void Fire(const Callback& fn, const char* what);

    double _duration = 0.0;
    double _delay = 0.0;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    Ease _ease = Ease::Default;
    bool _ignoreTimeScale = false;
    bool _relative = false;
    bool _started = false;
    Sequence* _parent = nullptr;

private:
    friend class Sequence;
    friend class TweenSystem;
    static void AdvanceAll(float dt, float unscaledDt);
    static void ResetStatics();
    void Advance(float dt, float unscaledDt);
    // Target and link still there (and, if asked, active).
    bool Alive() const;
    bool StartNow();

    Callback _onStart, _onUpdate, _onComplete, _onKill;
    std::function<void(bool)> _startup;
    std::function<void(float, int)> _apply;
    Ref<Object> _target;
    Ref<GameObject> _targetObject;
    bool _hasTarget = false;
    Ref<GameObject> _link;
    bool _hasLink = false;
    LinkBehaviour _linkBehaviour = LinkBehaviour::KillOnDestroy;
    std::string _id;

    double _position = 0.0;
    int _loop = 0;
    bool _active = true;
    bool _playing = true;
    bool _complete = false;
    bool _completeFired = false;
    bool _completing = false;
};

} // namespace engine
