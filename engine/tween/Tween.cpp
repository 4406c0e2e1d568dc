/*
 * Stores tweens in one registry and plays them. The value factories wrap a getter and setter into
 * startup and apply closures, and Custom registers the result. On each pass AdvanceAll calls
 * Advance on the active top-level tweens; GotoPosition then turns the new time into a loop and a
 * progress, starts the tween if needed, calls Seek to show the value and fires the callbacks.
 * Killing only marks a tween as ended; the sweep after the pass takes it out of the registry and
 * releases its closures. Because setters and callbacks are user code that may kill the tween,
 * _active is tested again after they run.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"

namespace engine {

namespace {

// Every tween made and not yet swept. Tweens that went into a sequence, or ended, drop out at
// the end of the next pass; only then are their closures released, so nothing a callback is
// running from can be freed under it.
struct Registry {
    std::vector<TweenPtr> tweens;
};

Registry& R() {
    static Registry r;
    return r;
}

// ---- how each value kind interpolates, offsets (relative) and repeats (incremental)

template <class T> struct ValueOps {
    // a*(1-t) + b*t lands exactly on a at 0 and on b at 1.
    static T Mix(const T& a, const T& b, float t) { return a * (1.0f - t) + b * t; }
    static T Offset(const T& start, const T& by) { return start + by; }
    static T Change(const T& start, const T& end) { return end - start; }
    // For incremental loops: from 2 to 5 the change is 3, so loop 2 runs from 8 to 11.
    static T Repeat(const T& v, const T& change, int times) { return v + change * static_cast<float>(times); }
};

template <> struct ValueOps<glm::quat> {
    static glm::quat Mix(const glm::quat& a, const glm::quat& b, float t) {
        // Returns the endpoints untouched, since slerp may negate one of them to take the short
        // arc and would then end on the same rotation with opposite signs.
        if (t == 0.0f) return a;
        if (t == 1.0f) return b;
        return glm::slerp(a, b, t);
    }
    // Multiplying on the right applies the extra rotation about the axes of the start orientation.
    // Change is the inverse of this: start * Change(start, end) gives end.
    static glm::quat Offset(const glm::quat& start, const glm::quat& by) { return start * by; }
    static glm::quat Change(const glm::quat& start, const glm::quat& end) { return glm::inverse(start) * end; }
    static glm::quat Repeat(const glm::quat& v, const glm::quat& change, int times) {
        float angle = glm::angle(change);
        // A rotation this close to zero has no meaningful axis to repeat about.
        if (angle < 1e-6f) return v;
        // Scales the angle instead of the quaternion, so a change of 90 degrees repeated 3 times
        // is 270 degrees about the same axis.
        return v * glm::angleAxis(angle * static_cast<float>(times), glm::axis(change));
    }
};

// Builds a tween for one value type. The two closures share a State through a shared_ptr: startup
// writes it once, apply only reads it, so restarting and yoyo loops come back to the same start
// value.
template <class T>
TweenPtr MakeValue(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    struct State {
        T start{}, end{}, change{};
    };
    auto st = std::make_shared<State>();
    auto startup = [st, getter = std::move(getter), endValue](bool relative) {
        st->start = getter ? getter() : T{};
        // When relative, a start of 4 and an end value of 3 give an end of 7. The change is
        // computed afterwards, so it is 3 in that case.
        st->end = relative ? ValueOps<T>::Offset(st->start, endValue) : endValue;
        st->change = ValueOps<T>::Change(st->start, st->end);
    };
    auto apply = [st, setter = std::move(setter)](float eased, int loopIndex) {
        if (!setter) return;
        // Seek passes a non-zero index only for incremental loops; other loop types reuse the same
        // range.
        if (loopIndex == 0) {
            setter(ValueOps<T>::Mix(st->start, st->end, eased));
            return;
        }
        T a = ValueOps<T>::Repeat(st->start, st->change, loopIndex);
        T b = ValueOps<T>::Repeat(st->end, st->change, loopIndex);
        setter(ValueOps<T>::Mix(a, b, eased));
    };
    return Tween::Custom(duration, std::move(startup), std::move(apply));
}

} // namespace

// ---------------------------------------------------------------- factories

Tween::Tween() = default;
Tween::~Tween() = default;

void Tween::Register(const TweenPtr& tween) { R().tweens.push_back(tween); }

// The registry holds a reference from here on, so a tween plays even if the caller drops the
// returned pointer. A negative duration counts as zero, and either closure may be empty.
TweenPtr Tween::Custom(float duration, std::function<void(bool)> startup, std::function<void(float, int)> apply) {
    TweenPtr t(new Tween());
    t->_duration = std::max(0.0f, duration);
    t->_startup = std::move(startup);
    t->_apply = std::move(apply);
    Register(t);
    return t;
}

TweenPtr Tween::To(std::function<float()> g, std::function<void(float)> s, float end, float d) {
    return MakeValue<float>(std::move(g), std::move(s), end, d);
}
TweenPtr Tween::To(std::function<glm::vec2()> g, std::function<void(glm::vec2)> s, glm::vec2 end, float d) {
    return MakeValue<glm::vec2>(std::move(g), std::move(s), end, d);
}
TweenPtr Tween::To(std::function<glm::vec3()> g, std::function<void(glm::vec3)> s, glm::vec3 end, float d) {
    return MakeValue<glm::vec3>(std::move(g), std::move(s), end, d);
}
TweenPtr Tween::To(std::function<glm::vec4()> g, std::function<void(glm::vec4)> s, glm::vec4 end, float d) {
    return MakeValue<glm::vec4>(std::move(g), std::move(s), end, d);
}
TweenPtr Tween::To(std::function<glm::quat()> g, std::function<void(glm::quat)> s, glm::quat end, float d) {
    return MakeValue<glm::quat>(std::move(g), std::move(s), end, d);
}

TweenPtr Tween::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    return MakeValue<float>([from] { return from; }, std::move(onUpdate), to, duration);
}

TweenPtr Tween::DelayedCall(float seconds, Callback fn) {
    // The wait is the duration, not the delay, so a later SetDelay adds to it.
    TweenPtr t = Custom(seconds, {}, {});
    t->_ease = Ease::Linear;
    t->_onComplete = std::move(fn);
    return t;
}

// ---------------------------------------------------------------- settings

TweenPtr Tween::SetEase(Ease ease) {
    _ease = ease;
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    if (_parent) Debug::LogWarning("Tween: SetDelay on a tween inside a sequence is ignored");
    else _delay = std::max(0.0f, seconds);
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
    if (_parent) {
        Debug::LogWarning("Tween: SetLoops on a tween inside a sequence is ignored");
        return shared_from_this();
    }
    // Any negative count is stored as -1 and zero as 1, so the rest of the code can test _loops >
    // 0 for a finite tween.
    _loops = loops < 0 ? -1 : std::max(1, loops);
    _loopType = type;
    return shared_from_this();
}

TweenPtr Tween::SetUpdate(bool ignoreTimeScale) {
    _ignoreTimeScale = ignoreTimeScale;
    return shared_from_this();
}

TweenPtr Tween::SetRelative(bool relative) {
    _relative = relative;
    return shared_from_this();
}

TweenPtr Tween::SetLink(GameObject* owner, LinkBehaviour behaviour) {
    _link.Reset(owner);
    // Remembers that a link was asked for, so that Alive can tell an owner that is gone from one
    // that was never set. _hasTarget does the same for the target.
    _hasLink = owner != nullptr;
    _linkBehaviour = behaviour;
    return shared_from_this();
}

TweenPtr Tween::SetTarget(Object* target) {
    _target.Reset(target);
    _hasTarget = target != nullptr;
    GameObject* go = dynamic_cast<GameObject*>(target);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(target)) go = c->GetGameObject();
    // The object is kept beside the target so that Kill and IsTweening match either one, and so
    // that Alive notices when the object is destroyed.
    _targetObject.Reset(go);
    return shared_from_this();
}

TweenPtr Tween::SetId(std::string id) {
    _id = std::move(id);
    return shared_from_this();
}

TweenPtr Tween::OnStart(Callback fn) {
    _onStart = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnUpdate(Callback fn) {
    _onUpdate = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnComplete(Callback fn) {
    _onComplete = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnKill(Callback fn) {
    _onKill = std::move(fn);
    return shared_from_this();
}

// ---------------------------------------------------------------- state

float Tween::Elapsed() const {
    double played = _position - _delay;
    if (_loops > 0) played = std::min(played, _duration * _loops);
    return static_cast<float>(std::max(0.0, played));
}

// An endless tween has _loops at -1, which the max turns into one loop.
double Tween::FullLength() const { return _delay + _duration * std::max(1, _loops); }

Wait::Awaiter Tween::WaitForCompletion() {
    // The closure holds a reference, so the tween outlives the wait. IsComplete is tested as well
    // because a tween inside a sequence stays active after reaching its end.
    return Wait::Until([self = shared_from_this()] { return !self->IsActive() || self->IsComplete(); });
}

// Tells whether the tween may still touch its objects. PauseOnDisable is not decided here, since
// it only holds the time still; Advance handles it.
bool Tween::Alive() const {
    if (_hasTarget) {
        Object* t = _target.Get();
        GameObject* go = _targetObject.Get();
        if (!t || t->IsMarkedForDestroy() || (go && go->IsMarkedForDestroy())) return false;
        // A component target whose object went away (the component may outlive the sweep).
        if (!go && dynamic_cast<Component*>(t)) return false;
    }
    if (_hasLink) {
        GameObject* go = _link.Get();
        if (!go || go->IsMarkedForDestroy()) return false;
        if (_linkBehaviour == LinkBehaviour::KillOnDisable && !go->ActiveInHierarchy()) return false;
    }
    return true;
}

// ---------------------------------------------------------------- playing

void Tween::Fire(const Callback& fn, const char* what) {
    if (!fn) return;
    // A copy: the callback may replace itself while it runs.
    Callback run = fn;
    try {
        run();
    } catch (...) {
        Debug::LogException(std::current_exception(), std::string("tween ") + what);
    }
}

void Tween::Startup() {
    if (_startup) _startup(_relative);
}

void Tween::Seek(int loop, float progress) {
    // Odd yoyo loops mirror the progress before easing, so the value retraces the same curve:
    // progress 0.25 in loop 1 is eased as 0.75. An even loop count therefore ends on the start
    // value.
    bool backwards = _loopType == LoopType::Yoyo && loop % 2 == 1;
    float eased = EaseFunc::Evaluate(_ease, backwards ? 1.0f - progress : progress);
    if (_apply) _apply(eased, _loopType == LoopType::Incremental ? loop : 0);
}

// Returns false when the tween has ended during its start, through an exception or a kill from
// user code; the caller must then stop.
bool Tween::StartNow() {
    // Set before any user code runs, so a Complete called from the getter or OnStart does not
    // start the tween a second time.
    _started = true;
    try {
        Startup();
    } catch (...) {
        Debug::LogException(std::current_exception(), "tween start");
        KillNow(true);
        return false;
    }
    if (!_active) return false;
    Fire(_onStart, "OnStart");
    return _active;
}

void Tween::Advance(float dt, float unscaledDt) {
    // Comes before the pause checks, so a paused tween is also killed once its target or link is
    // gone. It also makes the _link dereference below valid.
    if (!Alive()) {
        KillNow(true);
        return;
    }
    if (_hasLink && _linkBehaviour == LinkBehaviour::PauseOnDisable && !_link->ActiveInHierarchy()) return;
    if (!_playing) return;
    GotoPosition(_position + static_cast<double>(_ignoreTimeScale ? unscaledDt : dt), false);
}

// Shows the tween at an absolute time. With delay 1, duration 2 and 3 loops, position 6 gives
// local 5 and q = 2.5, so loop 2 at progress 0.5; position 7 reaches the end and shows loop 2 at
// progress 1.
void Tween::GotoPosition(double position, bool nested) {
    if (!_active) return;
    if (!Alive()) {
        KillNow(true);
        return;
    }
    _position = position;
    if (position < _delay) {
        // Only a sequence moves a tween back before its start: show the start value again.
        _completeFired = false;
        if (_started && nested) {
            try {
                Seek(0, 0.0f);
            } catch (...) {
                Debug::LogException(std::current_exception(), "tween update");
                KillNow(true);
            }
        }
        return;
    }
    if (!_started && !StartNow()) return;

    double local = position - _delay;
    bool finite = _loops > 0;
    bool end = false;
    int loop = 0;
    // Stays at 1 when the end is reached or the duration is zero. An endless tween of zero
    // duration shows its end value on each pass and does not finish by itself.
    float progress = 1.0f;
    if (finite && local >= _duration * _loops) {
        end = true;
        loop = _loops - 1;
    } else if (_duration > 0.0) {
        double q = local / _duration;
        double whole = std::floor(q);
        // Keeps the cast within int range for a very long run, and leaves room for the last + 1 in
        // Complete.
        loop = static_cast<int>(std::min(whole, static_cast<double>(std::numeric_limits<int>::max() - 1)));
        progress = static_cast<float>(q - whole);
        // Rounding in the division can bring q up to the loop count just before the end test is
        // met.
        if (finite && loop >= _loops) {
            loop = _loops - 1;
            progress = 1.0f;
        }
    }
    try {
        Seek(loop, progress);
    } catch (...) {
        Debug::LogException(std::current_exception(), "tween update");
        KillNow(true);
        return;
    }
    if (!_active) return;
    _loop = loop;
    Fire(_onUpdate, "OnUpdate");
    if (!_active) return;
    if (!end) {
        // Moving back from the end arms OnComplete again, so a sequence that replays this tween
        // fires it each time.
        _completeFired = false;
        return;
    }
    if (!_completeFired) {
        _completeFired = true;
        _complete = true;
        Fire(_onComplete, "OnComplete");
    }
    // A nested tween stays active, since its sequence may move it back again.
    if (!nested) KillNow(true);
}

void Tween::KillNow(bool withCallbacks) {
    if (!_active) return;
    // Cleared before anything else runs, so a Kill from within OnKill returns at once and OnKill
    // fires at most once. A sequence ends its children in OnKilled, before its own OnKill.
    _active = false;
    _playing = false;
    OnKilled(withCallbacks);
    if (withCallbacks) Fire(_onKill, "OnKill");
}

void Tween::Kill(bool complete) {
    if (!_active) return;
    if (complete) {
        Complete();
        return;
    }
    // Keeps the tween alive until this returns, even if a callback drops another reference to it.
    auto keep = shared_from_this();
    KillNow(true);
}

// Jumps to the end of the last loop, or of the current loop when endless. With delay 1, duration 2
// and 3 loops, last is 2 and the position becomes 7. If the setter throws, OnUpdate and OnComplete
// are skipped, but the tween still ends with OnKill.
void Tween::Complete() {
    if (!_active || _completing) return;
    auto keep = shared_from_this();
    if (!Alive()) {
        KillNow(true);
        return;
    }
    // Stops the recursion when OnUpdate or OnComplete calls Complete or Kill(true) on this same
    // tween.
    _completing = true;
    if (_started || StartNow()) {
        int last = _loops > 0 ? _loops - 1 : _loop;
        _position = _delay + _duration * (last + 1);
        bool ok = true;
        try {
            Seek(last, 1.0f);
        } catch (...) {
            Debug::LogException(std::current_exception(), "tween update");
            ok = false;
        }
        if (ok && _active) {
            _loop = last;
            Fire(_onUpdate, "OnUpdate");
        }
        if (ok && _active && !_completeFired) {
            _completeFired = true;
            _complete = true;
            Fire(_onComplete, "OnComplete");
        }
        KillNow(true);
    }
    _completing = false;
}

void Tween::Pause() {
    if (_parent) Debug::LogWarning("Tween: a tween inside a sequence plays with its sequence");
    _playing = false;
}

void Tween::Play() {
    if (_parent) Debug::LogWarning("Tween: a tween inside a sequence plays with its sequence");
    // A tween that has ended cannot be started again.
    if (_active) _playing = true;
}

void Tween::ReleaseClosures() {
    _onStart = {};
    _onUpdate = {};
    _onComplete = {};
    _onKill = {};
    _startup = {};
    _apply = {};
}

// ---------------------------------------------------------------- every tween

namespace {

// Visits every tween (top-level ones and those inside their sequences) depth-first.
template <class F> void VisitAll(const std::vector<TweenPtr>& roots, F&& fn) {
    // Filled in reverse so that popping gives registry order: a sequence A with children a1 and
    // a2, followed by B, is visited as A, a1, a2, B.
    std::vector<TweenPtr> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        TweenPtr t = std::move(stack.back());
        stack.pop_back();
        if (!t->IsActive()) continue;
        fn(t);
        if (auto* s = dynamic_cast<Sequence*>(t.get())) {
            auto kids = s->Children();
            stack.insert(stack.end(), kids.rbegin(), kids.rend());
        }
    }
}

// Returns copies of the pointers, so a caller can run callbacks that register new tweens without
// disturbing its own loop.
std::vector<TweenPtr> TopLevel() {
    std::vector<TweenPtr> out;
    for (auto& t : R().tweens)
        if (t->IsActive() && !t->IsNested()) out.push_back(t);
    return out;
}

} // namespace

int Tween::KillAll(bool complete) {
    int n = 0;
    for (auto& t : TopLevel()) {
        if (!t->IsActive()) continue; // an earlier kill's callback took it
        t->Kill(complete);
        ++n;
    }
    return n;
}

int Tween::Kill(const Object* target, bool complete) {
    // Null must be turned away: a tween with a target whose reference is empty would otherwise
    // match it.
    if (!target) return 0;
    // Matches are collected first and killed afterwards, because kill callbacks may change the
    // tweens being visited.
    std::vector<TweenPtr> hits;
    VisitAll(TopLevel(), [&](const TweenPtr& t) {
        if (t->_hasTarget && (t->_target.Get() == target || t->_targetObject.Get() == target)) hits.push_back(t);
    });
    int n = 0;
    for (auto& t : hits) {
        // Already ended by an earlier kill, for instance along with its sequence, so it is not
        // counted again.
        if (!t->IsActive()) continue;
        t->Kill(complete);
        ++n;
    }
    return n;
}

int Tween::KillId(const std::string& id, bool complete) {
    std::vector<TweenPtr> hits;
    VisitAll(TopLevel(), [&](const TweenPtr& t) {
        if (t->_id == id) hits.push_back(t);
    });
    int n = 0;
    for (auto& t : hits) {
        if (!t->IsActive()) continue;
        t->Kill(complete);
        ++n;
    }
    return n;
}

bool Tween::IsTweening(const Object* target) {
    if (!target) return false;
    bool found = false;
    VisitAll(TopLevel(), [&](const TweenPtr& t) {
        if (t->_hasTarget && (t->_target.Get() == target || t->_targetObject.Get() == target)) found = true;
    });
    return found;
}

int Tween::ActiveCount() {
    int n = 0;
    // Paused tweens and those still in their delay count too; a sequence counts as one.
    for (auto& t : R().tweens)
        if (t->IsActive() && !t->IsNested()) ++n;
    return n;
}

// Runs one frame: advance from a snapshot, then sweep the registry.
void Tween::AdvanceAll(float dt, float unscaledDt) {
    auto& r = R();
    // A snapshot: callbacks make and kill tweens while we walk it. Tweens made now wait for the
    // next frame; tweens killed now are skipped.
    std::vector<TweenPtr> pass = r.tweens;
    for (auto& t : pass)
        if (t->_active && !t->_parent) t->Advance(dt, unscaledDt);
    pass.clear();
    std::vector<TweenPtr> ended;
    std::erase_if(r.tweens, [&](const TweenPtr& t) {
        if (t->_parent) return true; // owned by its sequence now
        if (t->_active) return false;
        ended.push_back(t);
        return true;
    });
    // Done after the sweep because destroying a closure can run destructors of what it captured,
    // and one that registers a tween would change the vector while erase_if walks it.
    for (auto& t : ended) t->ReleaseClosures();
}

// Ends the top-level tweens without firing OnKill. All are killed before the first closure is
// released, so code run by a captured object's destructor finds them already inactive.
void Tween::ResetStatics() {
    auto& r = R();
    auto all = std::move(r.tweens);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    r.tweens.clear();
    for (auto& t : all)
        if (!t->_parent) t->KillNow(false);
    for (auto& t : all)
        if (!t->_parent) t->ReleaseClosures();
}

} // namespace engine
