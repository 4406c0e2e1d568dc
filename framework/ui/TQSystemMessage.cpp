#include "framework/ui/TQSystemMessage.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/ui/UiAnimation.h"

namespace TQUL::Utils {

void TQSystemMessage::OnAnimationEnd() { engine::Object::Destroy(GetGameObject()); }

void TQSystemMessage::Awake() {
    // The message fades through its group; without the animator running it would never end.
    if (auto* animator = GetComponent<engine::Animator>()) {
        UiAnimation::EnsureAnimatorSystem();
        UiAnimation::BindCanvasGroupAlpha(animator, "", GetComponent<engine::CanvasGroup>());
    }
}

void TQSystemMessage::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName == kAnimationEndEvent) OnAnimationEnd();
}

} // namespace TQUL::Utils
