#pragma once

namespace engine {

struct AnimationEvent;

// Mixed into a Behaviour on an Animator's object to receive every clip event it fires (the
// receiver picks by functionName).
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

} // namespace engine
