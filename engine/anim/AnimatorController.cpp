/*
 * Builds an animator controller, a table of parameters and of layers holding states and
 * transitions, either from JSON text through Parse or piece by piece through the Add methods.
 * Names are resolved while loading: transitions end up holding state indices, conditions hold
 * parameter indices and states carry name hashes. That is why parameters must exist before the
 * conditions that test them, and a layer's states before its default state and transitions. A
 * lookup that finds nothing returns -1, which Parse turns into an error message and a null result.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/data/DataLimits.h"

namespace engine {

// 32-bit FNV-1a over the raw bytes, so names are case-sensitive. Results from 2^31 up wrap to
// negative ints: "a" gives 0xE40C292C, returned as -468965076. A negative hash is therefore an
// ordinary value, not an error mark.
int AnimatorController::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned keeps non-ASCII names hashing alike where plain char is signed; a
    // sign-extended byte would flip the upper bits of h as well.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

// Accepts either form of the name: in layer "Base", state "Run" answers to both "Run" and
// "Base.Run".
bool AnimatorStateInfo::IsName(const std::string& name) const {
    int h = AnimatorController::StringToHash(name);
    return h == fullPathHash || h == shortNameHash;
}

int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int layer, const std::string& name) const {
    return FindState(layer, StringToHash(name));
}

// Compares hashes only, against both the short and the full name, and returns the first match in
// declaration order. An out-of-range layer gives -1 here, whereas AddState, AddTransition and
// SetDefaultState throw std::out_of_range for one.
int AnimatorController::FindState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return -1;
    auto& states = _layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].shortNameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

// The returned index is what Condition::parameter stores, so the order of parameters must stay
// fixed once conditions refer to it. Duplicate names are not checked here; Parse does that before
// calling.
int AnimatorController::AddParameter(Parameter p) {
    _parameters.push_back(std::move(p));
    return static_cast<int>(_parameters.size()) - 1;
}

int AnimatorController::AddLayer(const std::string& name) {
    // The default state starts at index 0, so the first state added is the default until
    // SetDefaultState picks another.
    _layers.push_back(Layer{name, 0, {}, {}});
    return static_cast<int>(_layers.size()) - 1;
}

int AnimatorController::AddState(int layer, const std::string& name, std::shared_ptr<AnimationClip> clip, float speed,
                                 bool loop) {
    auto& l = _layers.at(static_cast<size_t>(layer));
    State s;
    s.name = name;
    s.clip = std::move(clip);
    s.speed = speed;
    s.loop = loop;
    s.shortNameHash = StringToHash(name);
    // Both hashes are taken once, here, from the layer's current name: layer "Base" and state
    // "Run" hash "Base.Run".
    s.fullPathHash = StringToHash(l.name + "." + name);
    l.states.push_back(std::move(s));
    return static_cast<int>(l.states.size()) - 1;
}

void AnimatorController::AddTransition(int layer, Transition t) {
    _layers.at(static_cast<size_t>(layer)).transitions.push_back(std::move(t));
}

void AnimatorController::SetDefaultState(int layer, int state) { _layers.at(static_cast<size_t>(layer)).defaultState = state; }

namespace {

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Carries a message from any depth of the parsing code out to Parse. It does not derive from
// std::exception, so only a handler naming it, or a catch-all, receives it.
struct ParseError {
    std::string message;
};

// [[noreturn]] lets ParseType and ParseMode end in a call to this without a return value after it.
[[noreturn]] void Throw(const std::string& msg) { throw ParseError{msg}; }

AnimatorController::ParameterType ParseType(const std::string& s, const std::string& param) {
    std::string t = Lower(s);
    if (t == "float") return AnimatorController::ParameterType::Float;
    if (t == "int" || t == "integer") return AnimatorController::ParameterType::Int;
    if (t == "bool" || t == "boolean") return AnimatorController::ParameterType::Bool;
    if (t == "trigger") return AnimatorController::ParameterType::Trigger;
    Throw("parameter '" + param + "' has unknown type '" + s + "'");
}

AnimatorController::ConditionMode ParseMode(const std::string& s) {
    std::string m = Lower(s);
    if (m == "if" || m == "trigger") return AnimatorController::ConditionMode::If;
    if (m == "ifnot") return AnimatorController::ConditionMode::IfNot;
    if (m == "greater") return AnimatorController::ConditionMode::Greater;
    if (m == "less") return AnimatorController::ConditionMode::Less;
    if (m == "equals") return AnimatorController::ConditionMode::Equals;
    if (m == "notequal") return AnimatorController::ConditionMode::NotEqual;
    Throw("unknown condition mode '" + s + "'");
}

} // namespace

// Returns the finished controller, or null with the reason in error when error is non-null. On
// success error is left untouched. A failure midway drops the partly built controller with its
// last shared_ptr.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& jsonText, std::string* error,
                                                              const std::vector<std::shared_ptr<AnimationClip>>& clips) {
    auto fail = [&](const std::string& msg) -> std::shared_ptr<AnimatorController> {
        if (error) *error = msg;
        return nullptr;
    };
    std::string why;
    std::optional<nlohmann::json> parsed = DataLimits::ParseJson<nlohmann::json>(jsonText, why);
    if (!parsed) return fail("animator controller JSON does not parse: " + why);
    nlohmann::json& j = *parsed;
    if (!j.is_object()) return fail("animator controller JSON must be an object");

    auto ctrl = std::make_shared<AnimatorController>(j.value("name", std::string()));
    try {
        std::map<std::string, std::shared_ptr<AnimationClip>> clipByName;
        // Clips handed in go into the map first, so a clip of the same name in the JSON replaces
        // them; null entries are skipped.
        for (auto& c : clips)
            if (c) clipByName[c->Name()] = c;
        if (j.contains("clips")) {
            for (auto& cj : j["clips"]) {
                std::string err;
                auto clip = AnimationClip::FromJson(cj, &err);
                if (!clip) Throw(err);
                clipByName[clip->Name()] = clip;
            }
        }

        if (j.contains("parameters")) {
            for (auto& pj : j["parameters"]) {
                Parameter p;
                p.name = pj.at("name").get<std::string>();
                if (ctrl->FindParameter(p.name) >= 0) Throw("parameter '" + p.name + "' is declared twice");
                p.type = ParseType(pj.at("type").get<std::string>(), p.name);
                if (pj.contains("default")) {
                    auto& d = pj["default"];
                    // The JSON value must suit the declared type: a Bool or Trigger default has to
                    // be true or false, and a number there raises a JSON exception that fails the
                    // whole parse.
                    switch (p.type) {
                        case ParameterType::Float: p.defaultFloat = d.get<float>(); break;
                        case ParameterType::Int: p.defaultInt = d.get<int>(); break;
                        case ParameterType::Bool:
                        case ParameterType::Trigger: p.defaultBool = d.get<bool>(); break;
                    }
                }
                ctrl->AddParameter(std::move(p));
            }
        }

        if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
            Throw("an animator controller needs at least one layer");
        for (auto& lj : j["layers"]) {
            int li = ctrl->AddLayer(lj.at("name").get<std::string>());
            const std::string layerName = ctrl->_layers[static_cast<size_t>(li)].name;
            // Refusing a layer without states guarantees that default index 0 refers to a real
            // state.
            if (!lj.contains("states") || !lj["states"].is_array() || lj["states"].empty())
                Throw("layer '" + layerName + "' has no states");
            for (auto& sj : lj["states"]) {
                std::string name = sj.at("name").get<std::string>();
                // The lookup also matches full names, so in layer "Base" a state called "Base.Run"
                // is refused after "Run".
                if (ctrl->FindState(li, name) >= 0) Throw("layer '" + layerName + "' has two states named '" + name + "'");
                std::shared_ptr<AnimationClip> clip;
                // A missing or null clip is allowed and leaves the state without one; a clip name
                // that is not in the map is an error.
                if (sj.contains("clip") && !sj["clip"].is_null()) {
                    std::string clipName = sj["clip"].get<std::string>();
                    auto it = clipByName.find(clipName);
                    if (it == clipByName.end()) Throw("state '" + name + "' uses unknown clip '" + clipName + "'");
                    clip = it->second;
                }
                // The state's own "loop" wins over the clip's setting; with neither, the state
                // does not loop.
                bool loop = sj.value("loop", clip ? clip->Loop() : false);
                ctrl->AddState(li, name, clip, sj.value("speed", 1.0f), loop);
            }
            if (lj.contains("defaultState")) {
                std::string def = lj["defaultState"].get<std::string>();
                int si = ctrl->FindState(li, def);
                if (si < 0) Throw("layer '" + layerName + "' default state '" + def + "' does not exist");
                ctrl->SetDefaultState(li, si);
            }
            if (lj.contains("transitions")) {
                for (auto& tj : lj["transitions"]) {
                    Transition t;
                    std::string from = tj.at("from").get<std::string>();
                    std::string to = tj.at("to").get<std::string>();
                    // These words are matched in any letter case before state names, so a state
                    // called "Any" can be a source only by its full name, such as "Base.Any". They
                    // have no special meaning in "to".
                    if (Lower(from) == "any" || Lower(from) == "anystate") {
                        t.from = Transition::kAny;
                    } else {
                        t.from = ctrl->FindState(li, from);
                        if (t.from < 0) Throw("transition from unknown state '" + from + "'");
                    }
                    t.to = ctrl->FindState(li, to);
                    if (t.to < 0) Throw("transition to unknown state '" + to + "'");
                    if (tj.contains("conditions")) {
                        for (auto& cj : tj["conditions"]) {
                            Condition c;
                            std::string param = cj.at("param").get<std::string>();
                            c.parameter = ctrl->FindParameter(param);
                            if (c.parameter < 0) Throw("condition on unknown parameter '" + param + "'");
                            c.mode = ParseMode(cj.value("mode", std::string("If")));
                            // "threshold" takes precedence over "value"; with neither, the
                            // comparison is against 0.
                            c.threshold = cj.contains("threshold") ? cj["threshold"].get<float>() : cj.value("value", 0.0f);
                            t.conditions.push_back(c);
                        }
                    }
                    t.hasExitTime = tj.value("hasExitTime", false);
                    t.exitTime = tj.value("exitTime", 1.0f);
                    // A negative duration becomes 0, so -0.5 means no cross-fade.
                    t.duration = std::max(0.0f, tj.value("duration", 0.0f));
                    t.offset = tj.value("offset", 0.0f);
                    t.canTransitionToSelf = tj.value("canTransitionToSelf", false);
                    // With neither a condition nor an exit time, nothing would hold the transition
                    // back from firing at once.
                    if (t.conditions.empty() && !t.hasExitTime)
                        Throw("transition " + from + " -> " + to + " has neither conditions nor an exit time");
                    // Appending keeps the declaration order, which decides between transitions
                    // that could fire in the same update.
                    ctrl->AddTransition(li, std::move(t));
                }
            }
        }
    } catch (const ParseError& e) {
        return fail(e.message);
    } catch (const nlohmann::json::exception& e) {
        // Catches missing required keys, from at(), and values of the wrong type, from get() and
        // value(), so the reading code above needs no check for each field.
        return fail(std::string("animator controller JSON: ") + e.what());
    }
    return ctrl;
}

} // namespace engine
