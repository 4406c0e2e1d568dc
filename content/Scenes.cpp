#include "content/Scenes.h"

#include "content/ScreenBuilders.h"
#include "content/ShowcaseScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterAll() {
    engine::SceneManager::Register("Debug", BuildShowcaseScene);
    RegisterScreensDebugScene();
}

const char* StartScene() { return "Debug"; }

} // namespace content
