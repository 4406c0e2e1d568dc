#pragma once
#include <string>

namespace engine {

// A call placed at a time of a clip. The Animator hands it to the handlers registered under
// `functionName` and to IAnimationEventReceiver behaviours on its object.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

} // namespace engine
