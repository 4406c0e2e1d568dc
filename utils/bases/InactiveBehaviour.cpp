/*
 * Switches its object off in Awake unless the active scene's name matches; no active scene counts
 * as a mismatch, and nothing here switches it on.
 */
#include "utils/bases/InactiveBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace Vantor::VTUL::Utils {

void InactiveBehaviour::Awake() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (_currentSceneName.empty() || !active || active->Name() != _currentSceneName) GetGameObject()->SetActive(false);
}

} // namespace Vantor::VTUL::Utils
