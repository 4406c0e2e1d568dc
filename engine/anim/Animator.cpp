/*
 * Plays an AnimatorController on an object: each layer runs a current state and, during a
 * crossfade, a next one, with times counted in clip lengths. SetController first flattens the
 * bindings of the clips into one channel list shared by the layers, then resets parameters and
 * playheads. Update moves the playheads, picks transitions from the parameters, writes one
 * combined pose and only then sends out the events that were passed. Play bypasses the
 * transitions, jumps a layer to a state and poses at once.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "engine/anim/AnimationChannels.h"
#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Raw pointers to the live animators, added by the constructor and removed by the destructor.
// Never freed, so an animator destroyed late during shutdown can still take itself off the list.
std::vector<Animator*>& Registry() {
    static auto* animators = new std::vector<Animator*>();
    return *animators;
}

using PType = AnimatorController::ParameterType;
using CMode = AnimatorController::ConditionMode;

const char* TypeName(PType t) {
    switch (t) {
        case PType::Float: return "Float";
        case PType::Int: return "Int";
        case PType::Bool: return "Bool";
        case PType::Trigger: return "Trigger";
    }
    return "?";
}

std::string ObjectName(const Component* c) { return c->GetGameObject() ? c->GetGameObject()->Name() : "?"; }

} // namespace

Animator::Animator() { Registry().push_back(this); }

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : Animator() {
    SetController(std::move(controller));
}

Animator::~Animator() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// This is the list itself, not a copy: creating or destroying an Animator while walking it
// invalidates the iterators.
const std::vector<Animator*>& Animator::All() { return Registry(); }

// Parameter values, pending triggers and playheads of the old controller are lost. No pose is
// written here; that waits for the next Play or Update.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    BuildChannels();
    ResetRuntime();
}

void Animator::ResetRuntime() {
    _params.clear();
    _layers.clear();
    if (!_controller) return;
    // Values sit at the same index as the controller's parameters, and layer runs at the same
    // index as its layers. The rest of the class relies on that match.
    for (auto& p : _controller->Parameters()) _params.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    for (auto& l : _controller->Layers()) {
        LayerRun r;
        // A layer without states gets -1 and is skipped when playing and posing. A default out of
        // range is pulled in: 5 with three states becomes 2.
        r.state = l.states.empty() ? -1 : std::clamp(l.defaultState, 0, static_cast<int>(l.states.size()) - 1);
        _layers.push_back(r);
    }
}

// Gives each distinct pair of path and property one channel index, whichever clip it comes from,
// and each distinct path one target. Two clips that both turn "Lid" about z thus share a channel,
// which is what lets a crossfade blend them. The result is fixed until the next SetController:
// bindings a clip gains later are not played.
void Animator::BuildChannels() {
    static const std::map<std::string, ChannelKind> kKinds = {
        {"localPosition.x", ChannelKind::PosX},      {"localPosition.y", ChannelKind::PosY},
        {"localPosition.z", ChannelKind::PosZ},      {"localEulerAngles.x", ChannelKind::EulerX},
        {"localEulerAngles.y", ChannelKind::EulerY}, {"localEulerAngles.z", ChannelKind::EulerZ},
        {"localScale.x", ChannelKind::ScaleX},       {"localScale.y", ChannelKind::ScaleY},
        {"localScale.z", ChannelKind::ScaleZ},       {"active", ChannelKind::Active}};
    _channels.clear();
    _targets.clear();
    _clipChannels.clear();
    if (!_controller) return;
    std::map<std::pair<std::string, std::string>, int> index;
    std::map<std::string, size_t> targetOf;
    for (auto& layer : _controller->Layers())
        for (auto& state : layer.states) {
            // States may share a clip; its map is the same for all of them, so it is built once.
            if (!state.clip || _clipChannels.count(state.clip.get())) continue;
            std::vector<int> map;
            for (auto& b : state.clip->Bindings()) {
                auto key = std::make_pair(b.path, b.property);
                auto it = index.find(key);
                if (it == index.end()) {
                    Channel c;
                    c.path = b.path;
                    c.property = b.property;
                    auto k = kKinds.find(b.property);
                    c.kind = k == kKinds.end() ? ChannelKind::Other : k->second;
                    // For a known path emplace changes nothing and returns the earlier entry, so
                    // `t->second` is the right target index in both cases.
                    auto [t, added] = targetOf.emplace(b.path, _targets.size());
                    if (added) _targets.push_back({b.path, {}});
                    c.target = t->second;
                    _channels.push_back(std::move(c));
                    it = index.emplace(key, static_cast<int>(_channels.size()) - 1).first;
                }
                map.push_back(it->second);
            }
            // Parallel to the clip's bindings: entry i is the channel that binding i writes, as
            // Sample expects.
            _clipChannels[state.clip.get()] = std::move(map);
        }
}

void Animator::Rebind() {
    // Forgets the cached transforms, so the next pose looks up the paths again. Needed after
    // children are renamed or moved, since a cached transform is otherwise used for as long as it
    // exists.
    for (auto& t : _targets) t.transform.Reset();
    for (auto& c : _channels) c.warned = false;
}

// ---------------------------------------------------------------- parameters

int Animator::ParamIndex(const std::string& name, PType type, const char* op) const {
    // Every typed getter and setter goes through here. An unknown name or a wrong type logs a
    // warning and returns -1, on which setters do nothing and getters return false or 0.
    int idx = _controller ? _controller->FindParameter(name) : -1;
    if (idx < 0) {
        Debug::LogWarning(std::string("Animator.") + op + ": parameter '" + name + "' does not exist (on '" +
                          ObjectName(this) + "')");
        return -1;
    }
    PType actual = _controller->Parameters()[static_cast<size_t>(idx)].type;
    if (actual != type) {
        Debug::LogWarning(std::string("Animator.") + op + ": parameter '" + name + "' is a " + TypeName(actual) +
                          ", not a " + TypeName(type));
        return -1;
    }
    // Values are laid out at reset, so a parameter the controller gained since then has no slot.
    if (static_cast<size_t>(idx) >= _params.size()) return -1;
    return idx;
}

// The trigger stays set until a transition that tests it is taken, ResetTrigger is called or the
// runtime is reset. Setting it twice before that counts as once.
void Animator::SetTrigger(const std::string& name) {
    int i = ParamIndex(name, PType::Trigger, "SetTrigger");
    if (i >= 0) _params[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(const std::string& name) {
    int i = ParamIndex(name, PType::Trigger, "ResetTrigger");
    if (i >= 0) _params[static_cast<size_t>(i)].b = false;
}

void Animator::SetBool(const std::string& name, bool value) {
    int i = ParamIndex(name, PType::Bool, "SetBool");
    if (i >= 0) _params[static_cast<size_t>(i)].b = value;
}

bool Animator::GetBool(const std::string& name) const {
    int i = ParamIndex(name, PType::Bool, "GetBool");
    return i >= 0 && _params[static_cast<size_t>(i)].b;
}

void Animator::SetInteger(const std::string& name, int value) {
    int i = ParamIndex(name, PType::Int, "SetInteger");
    if (i >= 0) _params[static_cast<size_t>(i)].i = value;
}

int Animator::GetInteger(const std::string& name) const {
    int i = ParamIndex(name, PType::Int, "GetInteger");
    return i >= 0 ? _params[static_cast<size_t>(i)].i : 0;
}

void Animator::SetFloat(const std::string& name, float value) {
    int i = ParamIndex(name, PType::Float, "SetFloat");
    if (i >= 0) _params[static_cast<size_t>(i)].f = value;
}

float Animator::GetFloat(const std::string& name) const {
    int i = ParamIndex(name, PType::Float, "GetFloat");
    return i >= 0 ? _params[static_cast<size_t>(i)].f : 0.0f;
}

bool Animator::HasParameter(const std::string& name) const { return _controller && _controller->FindParameter(name) >= 0; }

// All conditions must hold, so a transition with none passes at once. A condition whose parameter
// index is out of range fails, which also means a taken transition has only valid indices.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    for (auto& c : t.conditions) {
        if (c.parameter < 0 || static_cast<size_t>(c.parameter) >= _params.size()) return false;
        const ParamValue& v = _params[static_cast<size_t>(c.parameter)];
        PType type = _controller->Parameters()[static_cast<size_t>(c.parameter)].type;
        // Types are compared as doubles, with bools and triggers as 1 or 0; an Int of 3 is
        // therefore Greater than a threshold of 2.5.
        double x = type == PType::Float ? v.f : type == PType::Int ? v.i : (v.b ? 1.0 : 0.0);
        double th = c.threshold;
        bool ok = false;
        switch (c.mode) {
            case CMode::If: ok = x != 0.0; break;
            case CMode::IfNot: ok = x == 0.0; break;
            case CMode::Greater: ok = x > th; break;
            case CMode::Less: ok = x < th; break;
            case CMode::Equals: ok = x == th; break;
            case CMode::NotEqual: ok = x != th; break;
        }
        if (!ok) return false;
    }
    return true;
}

// ---------------------------------------------------------------- playback

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (!_controller) {
        Debug::LogWarning("Animator.Play: '" + ObjectName(this) + "' has no controller");
        return;
    }
    // This search only lets the warning show the state's name; the overload taking the hash
    // searches again and does the work.
    int hash = StringToHash(stateName);
    bool found = false;
    for (int l = 0; l < static_cast<int>(_controller->Layers().size()) && !found; ++l)
        if ((layer < 0 || l == layer) && _controller->FindState(l, hash) >= 0) found = true;
    if (!found) {
        Debug::LogWarning("Animator.Play: state '" + stateName + "' could not be found (on '" + ObjectName(this) + "')");
        return;
    }
    Play(hash, layer, normalizedTime);
}

// A negative layer picks the first layer that has the state. A running crossfade on that layer is
// dropped. The pose is applied before returning, so channel setters may run and objects may be
// switched on or off inside this call.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!_controller) {
        Debug::LogWarning("Animator.Play: '" + ObjectName(this) + "' has no controller");
        return;
    }
    if (_layers.size() != _controller->Layers().size()) ResetRuntime();
    int li = -1, si = -1;
    for (int l = 0; l < static_cast<int>(_layers.size()); ++l) {
        if (layer >= 0 && l != layer) continue;
        si = _controller->FindState(l, stateHash);
        if (si >= 0) {
            li = l;
            break;
        }
    }
    if (si < 0) {
        Debug::LogWarning("Animator.Play: no state with hash " + std::to_string(stateHash) + " (on '" +
                          ObjectName(this) + "')");
        return;
    }
    LayerRun& r = _layers[static_cast<size_t>(li)];
    r.state = si;
    r.time = normalizedTime;
    // Starting at exactly 0 lets events at time 0 fire. Starting elsewhere leaves out an event
    // that lies right on the starting point.
    r.fresh = normalizedTime == 0.0f;
    // Makes the next Update pass over this layer once, so the requested moment is shown for a
    // frame before time moves on.
    r.hold = true;
    r.next = -1;
    ApplyPose();
}

void Animator::Advance(const AnimatorController::State& s, double& time, bool& fresh, float dt,
                       std::vector<PendingEvent>& events) const {
    float clipLen = s.clip ? s.clip->Length() : 0.0f;
    // A state without a clip, or with one of no length, advances as if it lasted one second, so
    // exit times still work. For a clip of 0.5 s, a dt of 0.1 at normal speeds moves the time by
    // 0.2.
    double progressLen = clipLen > 0.0f ? clipLen : 1.0;
    double d = static_cast<double>(dt) * _speed * s.speed / progressLen;
    // Leaves `fresh` set, so an animator paused on entering a state still fires the events at its
    // start once it moves.
    if (d == 0.0) return;
    double prev = time;
    time += d;
    bool includeStart = fresh;
    fresh = false;
    // Events fire as the playhead passes them going forward; reversed playback fires none.
    if (!s.clip || s.clip->Events().empty() || d < 0.0) return;
    size_t first = events.size();
    if (clipLen <= 0.0f) {
        // With no length there is no span to cross, so all events fire together, once, on the
        // first forward step after a fresh start.
        if (includeStart)
            for (auto& e : s.clip->Events()) events.push_back({0.0, e});
        return;
    }
    double len = clipLen;
    double a = prev * len, b = time * len;
    if (!s.loop) {
        // The state's time keeps growing past 1. Capping both ends makes the range empty after the
        // end is reached, so the last event does not repeat.
        a = std::min(a, len);
        b = std::min(b, len);
        for (auto& e : s.clip->Events())
            if ((includeStart ? e.time >= a : e.time > a) && e.time <= b) events.push_back({e.time, e});
    } else {
        for (auto& e : s.clip->Events()) {
            // Example with length 0.5, an event at 0.1 and a step from 0.45 to 1.15: the last
            // occurrence is 0.1, so firing starts at 0.6 and happens again at 1.1. After a fresh
            // start at 0, an event at 0 is kept rather than pushed one pass on.
            double at = std::floor((a - e.time) / len) * len + e.time; // last occurrence at or before a
            if (!(includeStart && at >= a)) at += len;
            // The cap bounds the work when one step spans a huge number of passes.
            for (int n = 0; at <= b && n < 1000; ++n, at += len) events.push_back({at, e});
        }
    }
    // Sorts only what this call added: the times belong to this state's own playhead and cannot be
    // compared with those of other layers.
    std::stable_sort(events.begin() + static_cast<long>(first), events.end(),
                     [](const PendingEvent& x, const PendingEvent& y) { return x.at < y.at; });
}

void Animator::Update(float dt) {
    if (!_controller) return;
    if (_layers.size() != _controller->Layers().size()) ResetRuntime();
    std::vector<PendingEvent> events;
    const auto& layers = _controller->Layers();
    for (size_t li = 0; li < layers.size() && li < _layers.size(); ++li) {
        const auto& L = layers[li];
        LayerRun& r = _layers[li];
        if (L.states.empty()) continue;
        // The controller may have fewer states than when the run began; the layer then restarts at
        // its default.
        if (r.state < 0 || r.state >= static_cast<int>(L.states.size())) {
            r = LayerRun{};
            r.state = std::clamp(L.defaultState, 0, static_cast<int>(L.states.size()) - 1);
        }
        if (r.hold) {
            r.hold = false;
            continue;
        }
        // During a crossfade both states advance and fire events, but no transition is tested.
        // Triggers set meanwhile wait until it is over; only Play cuts it short.
        if (r.next >= 0) {
            Advance(L.states[static_cast<size_t>(r.state)], r.time, r.fresh, dt, events);
            Advance(L.states[static_cast<size_t>(r.next)], r.nextTime, r.nextFresh, dt, events);
            // The absolute value lets a crossfade finish when the animator runs backwards.
            r.elapsed += std::abs(dt * _speed);
            if (r.elapsed >= r.duration) {
                r.state = r.next;
                // The new state carries on from the time it reached while fading in, so the motion
                // does not jump.
                r.time = r.nextTime;
                r.fresh = r.nextFresh;
                r.next = -1;
            }
            continue;
        }
        double prev = r.time;
        const auto& cur = L.states[static_cast<size_t>(r.state)];
        Advance(cur, r.time, r.fresh, dt, events);
        const AnimatorController::Transition* taken = nullptr;
        // The first pass tests transitions from any state, the second those from the current
        // state, so the former win. Within a pass the first match in the list is taken.
        for (int pass = 0; pass < 2 && !taken; ++pass) {
            for (auto& t : L.transitions) {
                if (pass == 0 ? t.from != AnimatorController::Transition::kAny : t.from != r.state) continue;
                // Without this, an any-state transition whose condition stays true would keep
                // restarting its own target.
                if (t.from == AnimatorController::Transition::kAny && t.to == r.state && !t.canTransitionToSelf) continue;
                if (t.hasExitTime) {
                    // With an exit time of 0.75, a step from 1.7 to 1.8 crosses it (floor goes
                    // from 0 to 1), while 1.8 to 1.9 does not. If the conditions fail at the
                    // crossing, the transition waits for the next pass. An exit time of 1 or more
                    // is a plain minimum, even for loops.
                    if (cur.loop && t.exitTime < 1.0f) {
                        // Once per pass, when the playhead crosses the exit fraction.
                        if (!(std::floor(r.time - t.exitTime) > std::floor(prev - t.exitTime))) continue;
                    } else if (r.time < t.exitTime) {
                        continue;
                    }
                }
                if (!ConditionsHold(t)) continue;
                taken = &t;
                break;
            }
        }
        if (!taken) continue;
        // Only the triggers of the transition taken are used up. Layers run in order, so a later
        // layer no longer sees them in this Update.
        for (auto& c : taken->conditions)
            if (_controller->Parameters()[static_cast<size_t>(c.parameter)].type == PType::Trigger)
                _params[static_cast<size_t>(c.parameter)].b = false;
        // Without a duration the switch is immediate, and this frame's pose already shows the new
        // state.
        if (taken->duration <= 0.0f) {
            r.state = taken->to;
            r.time = taken->offset;
            r.fresh = true;
        } else {
            r.next = taken->to;
            r.nextTime = taken->offset;
            r.nextFresh = true;
            r.elapsed = 0.0f;
            r.duration = taken->duration;
        }
    }
    // Posing before dispatching lets handlers see the object as this frame shows it, and keeps
    // this frame's pose from overwriting what a handler does.
    ApplyPose();
    Dispatch(events);
}

// ---------------------------------------------------------------- pose

void Animator::Sample(const AnimatorController::State& s, double normalizedTime, std::vector<float>& values,
                      std::vector<char>& has) const {
    // Fills in only the channels this clip binds and marks them in `has`; the others stay as the
    // caller set them.
    if (!s.clip) return;
    auto it = _clipChannels.find(s.clip.get());
    if (it == _clipChannels.end()) return;
    double len = s.clip->Length();
    double t = 0.0;
    if (len > 0.0) {
        t = normalizedTime * len;
        if (s.loop) {
            // Wraps reversed time too: -0.25 of a pass becomes 0.75. A loop at exactly 1 shows its
            // start, not its end.
            t = std::fmod(t, len);
            if (t < 0.0) t += len;
        } else {
            t = std::clamp(t, 0.0, len);
        }
    }
    const auto& bindings = s.clip->Bindings();
    for (size_t i = 0; i < bindings.size() && i < it->second.size(); ++i) {
        auto k = static_cast<size_t>(it->second[i]);
        values[k] = bindings[i].curve.Evaluate(static_cast<float>(t));
        has[k] = 1;
    }
}

// Once per target and pose: nothing a pose does before its callbacks can destroy or move an
// object, so the channels after the first at a path take its answer.
Transform* Animator::ResolveTarget(Channel& c) {
    auto& s = _scratch;
    if (s.resolved[c.target]) {
        Transform* t = s.targets[c.target];
        if (!t && !c.warned) {
            c.warned = true;
            Debug::LogWarning("Animator on '" + ObjectName(this) + "': no child '" + c.path + "' for channel '" +
                              c.property + "'");
        }
        return t;
    }
    s.resolved[c.target] = 1;
    Target& target = _targets[c.target];
    // A found transform is kept between poses. A failed lookup is not, so a child added later is
    // picked up by the next pose.
    if (Transform* t = target.transform.Get()) return s.targets[c.target] = t;
    Transform* root = GetTransform();
    if (!root) return s.targets[c.target] = nullptr;
    Transform* t = c.path.empty() ? root : root->Find(c.path);
    target.transform.Reset(t);
    s.targets[c.target] = t;
    if (!t && !c.warned) {
        c.warned = true;
        Debug::LogWarning("Animator on '" + ObjectName(this) + "': no child '" + c.path + "' for channel '" +
                          c.property + "'");
    }
    return t;
}

// Works out the values of all layers, then writes transforms, runs the channel setters and
// switches objects, in that order. Channels that no running state binds are left untouched.
void Animator::ApplyPose() {
    if (!_controller || _channels.empty() || !GetGameObject()) return;
    size_t n = _channels.size();
    // Kept between poses to reuse the memory. The setters work from local lists, so one that calls
    // Play on this animator may overwrite it without upsetting the current pose.
    auto& s = _scratch;
    auto& values = s.values;
    auto& has = s.has;
    values.assign(n, 0.0f);
    has.assign(n, 0);
    s.targets.assign(_targets.size(), nullptr);
    s.resolved.assign(_targets.size(), 0);
    const auto& layers = _controller->Layers();
    for (size_t li = 0; li < layers.size() && li < _layers.size(); ++li) {
        const LayerRun& r = _layers[li];
        const auto& states = layers[li].states;
        if (r.state < 0 || r.state >= static_cast<int>(states.size())) continue;
        auto& lv = s.layer;
        auto& lh = s.layerHas;
        lv.assign(n, 0.0f);
        lh.assign(n, 0);
        Sample(states[static_cast<size_t>(r.state)], r.time, lv, lh);
        if (r.next >= 0 && r.next < static_cast<int>(states.size())) {
            auto& nv = s.next;
            auto& nh = s.nextHas;
            nv.assign(n, 0.0f);
            nh.assign(n, 0);
            Sample(states[static_cast<size_t>(r.next)], r.nextTime, nv, nh);
            // After 0.1 s of a 0.4 s crossfade the weight is 0.25, so a channel going from 0 to 90
            // stands at 22.5.
            float w = r.duration > 0.0f ? std::clamp(r.elapsed / r.duration, 0.0f, 1.0f) : 1.0f;
            for (size_t k = 0; k < n; ++k) {
                if (!nh[k]) continue;
                // Only channels bound by both states are blended. One bound by the new state alone
                // takes its value at once, and one bound by the old state alone keeps playing at
                // full strength.
                lv[k] = lh[k] ? lv[k] + (nv[k] - lv[k]) * w : nv[k];
                lh[k] = 1;
            }
        }
        for (size_t k = 0; k < n; ++k)
            if (lh[k]) {
                // Layers have no weight: a later one replaces the earlier value, but only on
                // channels it binds.
                values[k] = lv[k];
                has[k] = 1;
            }
    }

    // Transform channels are gathered per target and written once per vector. The Euler
    // angles are worked out of the rotation only when a channel drives one, once: later the
    // rotation is compared instead, and read again only if it has changed meanwhile.
    struct Pose {
        Transform* t;
        glm::vec3 v[3];
        bool set[3][3];
        bool euler = false; // `angles` are those of `rotation`, read when the first came
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 angles{0.0f};
    };
    std::vector<Pose> poses;
    std::vector<std::pair<GameObject*, bool>> activations;
    std::vector<std::pair<std::function<void(float)>, float>> customCalls;
    std::vector<std::tuple<const AnimationChannels::Setter*, GameObject*, float>> globalCalls;
    for (size_t k = 0; k < n; ++k) {
        if (!has[k]) continue;
        Channel& c = _channels[k];
        if (c.kind == ChannelKind::Other) {
            // Setters registered on this animator are looked up first and by path as well, and
            // need no child at that path. The process-wide ones know only the property, so they
            // need a resolved target.
            auto custom = _customChannels.find({c.path, c.property});
            if (custom != _customChannels.end()) {
                customCalls.emplace_back(custom->second, values[k]);
                continue;
            }
            if (const auto* setter = AnimationChannels::Find(c.property)) {
                if (Transform* t = ResolveTarget(c)) globalCalls.emplace_back(setter, t->GetGameObject(), values[k]);
                continue;
            }
            if (!c.warned) {
                c.warned = true;
                Debug::LogWarning("Animator on '" + ObjectName(this) + "': nothing drives channel '" + c.property +
                                  "' at '" + c.path + "'");
            }
            continue;
        }
        Transform* t = ResolveTarget(c);
        if (!t) continue;
        if (c.kind == ChannelKind::Active) {
            // In a crossfade from 0 to 1 the object switches on halfway.
            activations.emplace_back(t->GetGameObject(), values[k] >= 0.5f);
            continue;
        }
        auto it = std::find_if(poses.begin(), poses.end(), [&](const Pose& p) { return p.t == t; });
        if (it == poses.end()) {
            // Starts from the current position and scale, so axes without a channel keep their
            // values when the vector is written.
            poses.push_back(Pose{t, {t->LocalPosition(), glm::vec3(0.0f), t->LocalScale()}, {}});
            it = poses.end() - 1;
        }
        int kind = static_cast<int>(c.kind);
        // Relies on the transform kinds being numbered 0 to 8 in order: the quotient picks
        // position, angles or scale and the remainder the axis. EulerZ, number 5, gives 1 and 2.
        int vec = kind / 3, comp = kind % 3;
        if (vec == 1 && !it->euler) {
            it->rotation = t->LocalRotation();
            it->angles = Transform::QuatToEuler(it->rotation);
            it->v[1] = it->angles;
            it->euler = true;
        }
        it->v[vec][comp] = values[k];
        it->set[vec][comp] = true;
    }
    for (auto& p : poses) {
        bool any[3] = {p.set[0][0] || p.set[0][1] || p.set[0][2], p.set[1][0] || p.set[1][1] || p.set[1][2],
                       p.set[2][0] || p.set[2][1] || p.set[2][2]};
        // A vector that already has its value is not written again.
        if (any[0] && p.v[0] != p.t->LocalPosition()) p.t->SetLocalPosition(p.v[0]);
        if (any[1]) {
            // Bit for bit: the angles of a rotation that merely compares equal (-0 for 0) can differ.
            const glm::quat now = p.t->LocalRotation();
            const bool same = std::memcmp(&now, &p.rotation, sizeof now) == 0;
            if (p.v[1] != (same ? p.angles : Transform::QuatToEuler(now))) p.t->SetLocalEulerAngles(p.v[1]);
        }
        if (any[2] && p.v[2] != p.t->LocalScale()) p.t->SetLocalScale(p.v[2]);
    }
    for (auto& [fn, v] : customCalls) {
        // A setter that throws is logged and the remaining ones still run.
        try {
            fn(v);
        } catch (...) {
            Debug::LogException(std::current_exception(), "animation channel of " + ObjectName(this));
        }
    }
    for (auto& [setter, go, v] : globalCalls) {
        try {
            (*setter)(*go, v);
        } catch (...) {
            Debug::LogException(std::current_exception(), "animation channel of " + ObjectName(this));
        }
    }
    // Activation last: switching an object off may reset this very animator.
    for (auto& [go, on] : activations) go->SetActive(on);
}

// For each event the handlers registered by name run first, then the receivers among the object's
// components.
void Animator::Dispatch(std::vector<PendingEvent>& events) {
    for (auto& pe : events) {
        const AnimationEvent& e = pe.event;
        bool handled = false;
        auto it = _eventHandlers.find(e.functionName);
        if (it != _eventHandlers.end() && !it->second.empty()) {
            // Copied because a handler may add or remove handlers while the loop runs.
            auto handlers = it->second;
            handled = true;
            for (auto& h : handlers) {
                try {
                    h(e);
                } catch (...) {
                    Debug::LogException(std::current_exception(), "animation event " + e.functionName);
                }
            }
        }
        GameObject* go = GetGameObject();
        // Tested for every event, since an earlier handler may have destroyed the object.
        if (go && !go->IsDestroyed()) {
            // The copied pointers keep the components alive, and the loop valid, if a receiver
            // adds or removes some.
            for (auto& comp : std::vector<std::shared_ptr<Component>>(go->Components())) {
                auto* receiver = dynamic_cast<IAnimationEventReceiver*>(comp.get());
                if (!receiver || comp->IsDestroyed()) continue;
                // Behaviours that are off are passed over and do not count as having handled the
                // event.
                if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && !b->IsActiveAndEnabled()) continue;
                handled = true;
                try {
                    receiver->OnAnimationEvent(e);
                } catch (...) {
                    Debug::LogException(std::current_exception(), "animation event " + e.functionName);
                }
            }
        }
        // Warns once per function name on this animator, so a looping clip does not flood the log.
        if (!handled && !_unhandledWarned[e.functionName]) {
            _unhandledWarned[e.functionName] = true;
            Debug::LogWarning("AnimationEvent '" + e.functionName + "' on '" + ObjectName(this) + "' has no receiver");
        }
    }
}

// ---------------------------------------------------------------- queries

int Animator::GetLayerIndex(const std::string& name) const {
    if (!_controller) return -1;
    const auto& layers = _controller->Layers();
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return static_cast<int>(i);
    return -1;
}

// Both indices must be valid; the callers check them. The speed reported is the state's own,
// without the animator's.
AnimatorStateInfo Animator::InfoFor(int layer, int state, double time) const {
    AnimatorStateInfo info;
    const auto& s = _controller->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    info.normalizedTime = static_cast<float>(time);
    // One second for a state without a clip, in line with Advance.
    info.length = s.clip ? s.clip->Length() : 1.0f;
    info.speed = s.speed;
    info.loop = s.loop;
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.shortNameHash;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!_controller || layer < 0 || layer >= static_cast<int>(_layers.size())) return {};
    const LayerRun& r = _layers[static_cast<size_t>(layer)];
    if (r.state < 0) return {};
    return InfoFor(layer, r.state, r.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    // Also covers a missing controller and a bad layer index, so the access below is in range.
    if (!IsInTransition(layer)) return {};
    const LayerRun& r = _layers[static_cast<size_t>(layer)];
    return InfoFor(layer, r.next, r.nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return _controller && layer >= 0 && layer < static_cast<int>(_layers.size()) &&
           _layers[static_cast<size_t>(layer)].next >= 0;
}

// ---------------------------------------------------------------- channels, events

void Animator::RegisterChannel(const std::string& path, const std::string& channel, std::function<void(float)> setter) {
    // Replaces an earlier setter for the same pair. Poses look it up each time, so it takes effect
    // with the next one.
    _customChannels[{path, channel}] = std::move(setter);
}

void Animator::UnregisterChannel(const std::string& path, const std::string& channel) {
    _customChannels.erase({path, channel});
}

void Animator::AddEventHandler(const std::string& functionName, std::function<void(const AnimationEvent&)> handler) {
    // Handlers add up: one registered twice is called twice.
    _eventHandlers[functionName].push_back(std::move(handler));
}

void Animator::RemoveEventHandlers(const std::string& functionName) { _eventHandlers.erase(functionName); }

// Switching the object off also clears parameters and pending triggers unless state is to be kept.
// No pose is written, so the object keeps its last look until it is next posed.
void Animator::OnActiveChanged(bool activeInHierarchy) {
    if (!activeInHierarchy && !_keepStateOnDisable) ResetRuntime();
}

} // namespace engine
