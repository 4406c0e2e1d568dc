#include "content/Scenes.h"

#include "content/ShowcaseScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterAll() {
    engine::SceneManager::Register("Debug", BuildShowcaseScene);
}

const char* StartScene() { return "Debug"; }

} // namespace content
