#include "engine/anim/AnimatorSystem.h"

#include <vector>
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace engine {

void AnimatorSystem::PostRoutines(float dt, float unscaledDt) {
    // Snapshot: event handlers may add animators (they start next frame).
    for (Animator* a : std::vector<Animator*>(Animator::All())) {
        GameObject* go = a->GetGameObject();
        if (!go || a->IsDestroyed() || go->IsDestroyed() || !a->Enabled() || !go->ActiveInHierarchy()) continue;
        a->Update(a->GetUpdateMode() == Animator::UpdateMode::UnscaledTime ? unscaledDt : dt);
    }
}

// Animators live in the scene and go with it; the system itself holds nothing between frames.
void AnimatorSystem::Reset() {}

} // namespace engine
