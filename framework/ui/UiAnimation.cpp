/*
 * Supplies animated UI with controller data parsed from JSON, an installed animator system, and a
 * channel that carries a clip's alpha to a canvas group. The calls do not depend on one another.
 * The controller cache is private to the loader and lasts as long as the process.
 */
#include "framework/ui/UiAnimation.h"

#include <map>
#include <memory>
#include <utility>
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"

namespace TQUL::Utils {

std::shared_ptr<const engine::AnimatorController> UiAnimation::LoadController(const std::string& path) {
    // Controllers are immutable data shared by every animator using them; parse each file once.
    static std::map<std::pair<std::string, std::string>, std::shared_ptr<const engine::AnimatorController>> cache;
    // The root is part of the key, so the same path under another resources root is parsed afresh.
    const auto key = std::make_pair(engine::Resources::Root(), path);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::optional<std::string> json = engine::Resources::LoadText(path);
    // Failures are not cached: a missing or malformed file is looked up, and logged, again on the
    // next call.
    if (!json) {
        engine::Debug::LogError("UiAnimation: animator controller \"" + path + "\" not found");
        return nullptr;
    }
    std::string error;
    std::shared_ptr<engine::AnimatorController> controller = engine::AnimatorController::Parse(*json, &error);
    if (!controller) {
        engine::Debug::LogError("UiAnimation: animator controller \"" + path + "\" is malformed: " + error);
        return nullptr;
    }
    cache[key] = controller;
    return controller;
}

void UiAnimation::EnsureAnimatorSystem() {
    if (!engine::World::System<engine::AnimatorSystem>())
        engine::World::AddSystem(std::make_unique<engine::AnimatorSystem>());
}

void UiAnimation::BindCanvasGroupAlpha(engine::Animator* animator, const std::string& path, engine::CanvasGroup* group) {
    if (!animator || !group) return;
    engine::Ref<engine::CanvasGroup> target(group);
    // The callback keeps a ref and resolves it on each alpha change, so it does nothing once the
    // ref yields no group.
    animator->RegisterChannel(path, "CanvasGroup.alpha", [target](float alpha) {
        if (engine::CanvasGroup* g = target.Get()) g->SetAlpha(alpha);
    });
}

} // namespace TQUL::Utils
