#pragma once
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/core/Behaviour.h"

namespace TQUL::Utils {

// On one message object made by TQSystemMessageManager. The message's own animation ends with the
// clip event "OnAnimationEnd", which removes the object.
class TQSystemMessage : public engine::Behaviour, public engine::IAnimationEventReceiver {
public:
    static constexpr const char* kAnimationEndEvent = "OnAnimationEnd";

    // Destroys this message's object (at the end of the frame).
    void OnAnimationEnd();

    void Awake() override;
    void OnAnimationEvent(const engine::AnimationEvent& event) override;
};

} // namespace TQUL::Utils
