/*
 * Passes frame hooks on to the static state of Tween, so the class adds no fields of its own.
 * Install looks for an existing system before adding one.
 */
#include "engine/tween/TweenSystem.h"

#include <memory>
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine {

void TweenSystem::PostRoutines(float dt, float unscaledDt) { Tween::AdvanceAll(dt, unscaledDt); }

void TweenSystem::Reset() { Tween::ResetStatics(); }

TweenSystem* TweenSystem::Install() {
    if (auto* s = World::System<TweenSystem>()) return s;
    auto owned = std::make_unique<TweenSystem>();
    TweenSystem* s = owned.get();
    World::AddSystem(std::move(owned));
    return s;
}

} // namespace engine
