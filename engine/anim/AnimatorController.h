#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "engine/anim/AnimationClip.h"

namespace engine {

// The shared description of a state machine: parameters, layers of states, transitions.
// Animator components hold one and keep their own runtime state.
//
// JSON form:
// {"parameters": [{"name": "Open", "type": "trigger"}, {"name": "State", "type": "int", "default": 0}],
//  "clips": [ ...AnimationClip JSON... ],
//  "layers": [{"name": "Base Layer", "defaultState": "Hidden",
//     "states": [{"name": "Hidden", "clip": "HiddenClip", "speed": 1, "loop": false}],
//     "transitions": [{"from": "Hidden" | "Any", "to": "Open",
//                      "conditions": [{"param": "Open", "mode": "If"},
//                                     {"param": "State", "mode": "Equals", "threshold": 2}],
//                      "hasExitTime": false, "exitTime": 1, "duration": 0, "offset": 0,
//                      "canTransitionToSelf": false}]}]}
// Modes: If, IfNot, Greater, Less, Equals, NotEqual (any case); "Trigger" is If. Durations are
// seconds; exitTime and offset are normalised. A state without "clip" is empty (1 s long). A
// state's "loop" defaults to its clip's. A transition with neither conditions nor exit time
// never fires (it is reported as an error).
class AnimatorController {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;
    };
    struct Condition {
        int parameter = -1;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        static constexpr int kAny = -1;
        int from = kAny;
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        float duration = 0.0f;
        float offset = 0.0f;
        bool canTransitionToSelf = false;
    };
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float speed = 1.0f;
        bool loop = false;
        int shortNameHash = 0;
        int fullPathHash = 0;
    };
    struct Layer {
        std::string name;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> transitions;
    };

    explicit AnimatorController(std::string name = {}) : _name(std::move(name)) {}

    // nullptr and a message in `error` when the text is malformed or refers to unknown
    // parameters, states or clips. `clips` adds clips defined elsewhere, found by name.
    static std::shared_ptr<AnimatorController> Parse(const std::string& jsonText, std::string* error,
                                                     const std::vector<std::shared_ptr<AnimationClip>>& clips = {});

    // 32-bit FNV-1a of the UTF-8 bytes, as a signed int: stable across runs and platforms.
    static int StringToHash(std::string_view name);

    const std::string& Name() const { return _name; }
    const std::vector<Parameter>& Parameters() const { return _parameters; }
    const std::vector<Layer>& Layers() const { return _layers; }
    int FindParameter(const std::string& name) const;
    // By short or full name, or by either hash; -1 when absent.
    int FindState(int layer, const std::string& name) const;
    int FindState(int layer, int hash) const;

    // Building in code.
    int AddParameter(Parameter p);
    int AddLayer(const std::string& name);
    int AddState(int layer, const std::string& name, std::shared_ptr<AnimationClip> clip, float speed = 1.0f,
                 bool loop = false);
    void AddTransition(int layer, Transition t);
    void SetDefaultState(int layer, int state);

private:
    std::string _name;
    std::vector<Parameter> _parameters;
    std::vector<Layer> _layers;
};

} // namespace engine
