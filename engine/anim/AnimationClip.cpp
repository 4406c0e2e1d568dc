/*
 * Stores a clip's curves and events and builds clips from JSON. Parse turns text into a JSON value
 * and hands it to FromJson, which fills a new clip through the same SetCurve and AddEvent that
 * code would call, so both routes keep the same rules: one curve per path and property, events in
 * time order. Reading is all or nothing: a description that is refused yields no clip, and the
 * message names the clip once its name is known.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include "engine/data/DataLimits.h"

namespace engine {

float AnimationClip::Length() const {
    // A negative length means none was set. An explicit one wins even if it is shorter than the
    // keys: with length 0.3 and a last key at 0.5, the clip ends at 0.3.
    if (_length >= 0.0f) return _length;
    float len = 0.0f;
    for (auto& b : _bindings) len = std::max(len, b.curve.Duration());
    for (auto& e : _events) len = std::max(len, e.time);
    return len;
}

void AnimationClip::SetCurve(const std::string& path, const std::string& property, AnimationCurve curve) {
    for (auto& b : _bindings)
        if (b.path == path && b.property == property) {
            b.curve = std::move(curve);
            return;
        }
    _bindings.push_back({path, property, std::move(curve)});
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // upper_bound places the event after those with an equal time, so events at the same moment
    // keep the order in which they were added.
    auto it = std::upper_bound(_events.begin(), _events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    _events.insert(it, std::move(event));
}

namespace {
bool Fail(std::string* error, const std::string& msg) {
    if (error) *error = msg;
    return false;
}

// Appends to `out` as it goes, so after a failure it may hold the keys before the bad one; the
// caller then drops the whole clip.
bool ReadKeys(const nlohmann::json& keys, std::vector<AnimationCurve::Key>& out, std::string* error,
              const std::string& where) {
    if (!keys.is_array()) return Fail(error, where + ": \"keys\" must be an array");
    for (auto& k : keys) {
        AnimationCurve::Key key;
        if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number()) {
            key.time = k[0].get<float>();
            key.value = k[1].get<float>();
        } else if (k.is_object() && k.contains("time") && k.contains("value") && k["time"].is_number() &&
                   k["value"].is_number()) {
            key.time = k["time"].get<float>();
            key.value = k["value"].get<float>();
        } else {
            return Fail(error, where + ": a key must be [time, value] or {\"time\", \"value\"}");
        }
        out.push_back(key);
    }
    return true;
}
} // namespace

// Wrong types inside the try block surface as JSON exceptions and become an error message there,
// which is why many fields are read without a check of their own.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, std::string* error) {
    if (!j.is_object()) {
        Fail(error, "a clip must be an object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>(j.value("name", std::string()));
    const std::string where = "clip '" + clip->Name() + "'";
    try {
        if (j.contains("length")) clip->SetLength(j["length"].get<float>());
        clip->SetLoop(j.value("loop", false));
        if (j.contains("curves")) {
            if (!j["curves"].is_array()) {
                Fail(error, where + ": \"curves\" must be an array");
                return nullptr;
            }
            for (auto& c : j["curves"]) {
                if (!c.is_object() || !c.contains("property") || !c["property"].is_string()) {
                    Fail(error, where + ": every curve needs a \"property\"");
                    return nullptr;
                }
                std::string property = c["property"].get<std::string>();
                std::string path = c.value("path", std::string());
                std::vector<AnimationCurve::Key> keys;
                // Missing "keys" read as an empty list, which is accepted: an empty curve
                // evaluates to 0.
                if (!ReadKeys(c.value("keys", nlohmann::json::array()), keys, error, where + " " + property))
                    return nullptr;
                // On/off channels default to constant because a straight line from 0 to 1 would
                // cross the 0.5 threshold between the keys instead of at the second one.
                std::string interp = c.value("interpolation", property == "active" ? "constant" : "linear");
                AnimationCurve::Interpolation mode;
                if (interp == "linear") mode = AnimationCurve::Interpolation::Linear;
                else if (interp == "constant") mode = AnimationCurve::Interpolation::Constant;
                else {
                    Fail(error, where + ": unknown interpolation '" + interp + "'");
                    return nullptr;
                }
                // A path and property listed twice in the file leaves only the later curve.
                clip->SetCurve(path, property, AnimationCurve(std::move(keys), mode));
            }
        }
        if (j.contains("events")) {
            for (auto& e : j["events"]) {
                AnimationEvent ev;
                // Time and function are required: at() throws when one is absent, and the catch
                // below turns that into an error. The parameters fall back to zero or an empty
                // string.
                ev.time = e.at("time").get<float>();
                ev.functionName = e.at("function").get<std::string>();
                ev.floatParameter = e.value("float", 0.0f);
                ev.intParameter = e.value("int", 0);
                ev.stringParameter = e.value("string", std::string());
                clip->AddEvent(std::move(ev));
            }
        }
    } catch (const nlohmann::json::exception& ex) {
        Fail(error, where + ": " + ex.what());
        return nullptr;
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(const std::string& jsonText, std::string* error) {
    std::string why;
    const std::optional<nlohmann::json> j = DataLimits::ParseJson<nlohmann::json>(jsonText, why);
    if (!j) {
        Fail(error, "clip JSON does not parse: " + why);
        return nullptr;
    }
    return FromJson(*j, error);
}

} // namespace engine
