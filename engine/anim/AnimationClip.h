#pragma once
#include <memory>
#include <string>
#include <vector>
#include <nlohmann/json_fwd.hpp>
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationEvent.h"

namespace engine {

// Keyframed channels of an object and its children plus timed events. A binding names its
// target by a child path relative to the animated object ("" = itself, "Lid/Hinge") and a
// channel: localPosition.x|y|z, localEulerAngles.x|y|z, localScale.x|y|z, active (>= 0.5 is
// on), or any name registered with Animator::RegisterChannel / AnimationChannels.
//
// JSON form:
//   {"name": "Open", "length": 0.5, "loop": false,
//    "curves": [{"path": "Lid", "property": "localEulerAngles.z", "interpolation": "linear",
//                "keys": [[0, 0], [0.5, 90]]}],          // or [{"time": 0, "value": 0}, ...]
//    "events": [{"time": 0.5, "function": "OnOpened", "float": 0, "int": 0, "string": ""}]}
// "length" defaults to the last key or event time; "active" curves default to constant keys.
class AnimationClip {
public:
    struct Binding {
        std::string path;
        std::string property;
        AnimationCurve curve;
    };

    explicit AnimationClip(std::string name = {}) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Explicit length, else the latest key or event time.
    float Length() const;
    void SetLength(float seconds) { _length = seconds; }
    // Default looping for states that do not say.
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    // Replaces the curve of the same path and property, if any.
    void SetCurve(const std::string& path, const std::string& property, AnimationCurve curve);
    const std::vector<Binding>& Bindings() const { return _bindings; }
    void AddEvent(AnimationEvent event); // kept sorted by time
    const std::vector<AnimationEvent>& Events() const { return _events; }

    // nullptr and a message in `error` when the description is malformed.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, std::string* error);
    static std::shared_ptr<AnimationClip> Parse(const std::string& jsonText, std::string* error);

private:
    std::string _name;
    float _length = -1.0f;
    bool _loop = false;
    std::vector<Binding> _bindings;
    std::vector<AnimationEvent> _events;
};

} // namespace engine
