#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

// Plays an AnimatorController on its object. AnimatorSystem advances every active, enabled
// Animator once per frame (after routines); Update / Evaluate drive one by hand.
//
// One update of a layer: advance the current state's time (and fire the clip events the
// playhead passes, each once per pass), then take the first transition whose conditions hold
// (Any-state transitions first, then the current state's, in declaration order; triggers it
// tests are consumed), then write the pose. A transition with a duration cross-fades the two
// states' channel values over that many seconds; it cannot be interrupted, and the current
// state reported stays the source until it ends. Layers apply in order, a later one
// overriding the channels it animates. Deactivating the object returns the states and
// parameters to their defaults unless SetKeepStateOnDisable(true).
class Animator : public Component {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    Animator();
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    UpdateMode GetUpdateMode() const { return _updateMode; }
    void SetUpdateMode(UpdateMode mode) { _updateMode = mode; }
    bool KeepStateOnDisable() const { return _keepStateOnDisable; }
    void SetKeepStateOnDisable(bool keep) { _keepStateOnDisable = keep; }

    // Parameters. An unknown name or a parameter of another type logs a warning and does
    // nothing (getters return 0 / false).
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Jumps to a state (short or full name, or either hash) at a normalised time and writes
    // its pose at once. The next update holds that time, so calling Play every frame scrubs.
    // layer -1 searches every layer.
    void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0.0f);
    void Play(int stateHash, int layer = 0, float normalizedTime = 0.0f);

    // Advances by dt seconds (before the animator's own speed). Update(0) == Evaluate():
    // transitions are checked and the pose written without moving time.
    void Update(float dt);
    void Evaluate() { Update(0.0f); }

    int LayerCount() const { return static_cast<int>(_layers.size()); }
    int GetLayerIndex(const std::string& name) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const; // empty when not in transition
    bool IsInTransition(int layer) const;

    // A float channel of this animator's own: clips binding `channel` at `path` call it.
    void RegisterChannel(const std::string& path, const std::string& channel, std::function<void(float)> setter);
    void UnregisterChannel(const std::string& path, const std::string& channel);
    // Re-resolves target paths (after the hierarchy changed).
    void Rebind();

    // Handlers for clip events by function name (several may share one).
    void AddEventHandler(const std::string& functionName, std::function<void(const AnimationEvent&)> handler);
    void RemoveEventHandlers(const std::string& functionName);

    static int StringToHash(const std::string& name) { return AnimatorController::StringToHash(name); }
    // Every Animator alive, in creation order.
    static const std::vector<Animator*>& All();

protected:
    void OnActiveChanged(bool activeInHierarchy) override;

private:
    struct ParamValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct LayerRun {
        int state = -1;
        double time = 0.0; // normalised
        bool fresh = true; // entered at its start: events exactly there fire on the first advance
        bool hold = false; // set by Play: the next update keeps the time
        int next = -1;     // cross-fade target
        double nextTime = 0.0;
        bool nextFresh = true;
        float elapsed = 0.0f;
        float duration = 0.0f;
    };
    enum class ChannelKind { PosX, PosY, PosZ, EulerX, EulerY, EulerZ, ScaleX, ScaleY, ScaleZ, Active, Other };
    struct Channel {
        std::string path;
        std::string property;
        ChannelKind kind = ChannelKind::Other;
        size_t target = 0; // index in _targets: channels at the same path share their object
        bool warned = false;
    };
    struct Target {
        std::string path;
        Ref<Transform> transform;
    };
    // Reused by each ApplyPose for the sampled values, so a pose costs no allocation. Only the
    // sampling and the gathering read them, before anything is called back.
    struct PoseScratch {
        std::vector<float> values, layer, next;
        std::vector<char> has, layerHas, nextHas;
        std::vector<Transform*> targets; // resolved this pose
        std::vector<char> resolved;
    };
    struct PendingEvent {
        double at;
        AnimationEvent event;
    };

    int ParamIndex(const std::string& name, AnimatorController::ParameterType type, const char* op) const;
    void ResetRuntime();
    void BuildChannels();
    void Advance(const AnimatorController::State& s, double& time, bool& fresh, float dt,
                 std::vector<PendingEvent>& events) const;
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void Sample(const AnimatorController::State& s, double normalizedTime, std::vector<float>& values,
                std::vector<char>& has) const;
    void ApplyPose();
    void Dispatch(std::vector<PendingEvent>& events);
    AnimatorStateInfo InfoFor(int layer, int state, double time) const;
    Transform* ResolveTarget(Channel& c);

    std::shared_ptr<const AnimatorController> _controller;
    bool _enabled = true;
    float _speed = 1.0f;
    UpdateMode _updateMode = UpdateMode::Normal;
    bool _keepStateOnDisable = false;
    std::vector<ParamValue> _params;
    std::vector<LayerRun> _layers;
    std::vector<Channel> _channels;
    std::vector<Target> _targets;
    PoseScratch _scratch;
    std::map<const AnimationClip*, std::vector<int>> _clipChannels; // binding index -> channel
    std::map<std::pair<std::string, std::string>, std::function<void(float)>> _customChannels;
    std::map<std::string, std::vector<std::function<void(const AnimationEvent&)>>> _eventHandlers;
    std::map<std::string, bool> _unhandledWarned;
};

} // namespace engine
