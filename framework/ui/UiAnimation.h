#pragma once
#include <memory>
#include <string>
#include "engine/anim/AnimatorController.h"

namespace engine {
class Animator;
class CanvasGroup;
} // namespace engine

namespace TQUL::Utils {

// What the framework's animated UI (dialogs, toast items) needs from the animator.
class UiAnimation {
public:
    // The controller stored as JSON at a resource path ("Animators/DialogMorphing"), parsed once per
    // resources root. Nullptr, with an error line, when it is missing or malformed.
    static std::shared_ptr<const engine::AnimatorController> LoadController(const std::string& path);

    // Animators only move once the animator frame system is installed; UI that relies on its
    // animation to open and close installs it rather than freeze.
    static void EnsureAnimatorSystem();

    // Lets clips of `animator` drive the group's alpha through the channel "CanvasGroup.alpha" at
    // `path` (the animator's own object: "").
    static void BindCanvasGroupAlpha(engine::Animator* animator, const std::string& path, engine::CanvasGroup* group);
};

} // namespace TQUL::Utils
