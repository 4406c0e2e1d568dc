#include "content/Scenes.h"

#include "content/ShowcaseScene.h"
#include "content/classroom/ClassroomScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterAll() {
    engine::SceneManager::Register("Debug", BuildShowcaseScene);
    RegisterClassroomScenes();
}

const char* StartScene() { return "Debug"; }

} // namespace content
