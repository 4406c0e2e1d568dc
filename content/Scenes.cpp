/*
 * Ties scene names to the functions that build them, so the engine can open a scene by its name.
 * The main scenes are named here directly, while the other modules add their own scenes and
 * prefabs through their Register functions. The startup hook goes in last, after the scene names
 * are in place.
 */
#include "content/Scenes.h"

#include "content/AppScenes.h"
#include "content/MainGameScene.h"
#include "content/ScreenBuilders.h"
#include "content/ShowcaseScene.h"
#include "content/capsule/CapsuleMachine.h"
#include "content/classroom/ClassroomScene.h"
#include "content/prefabs/DialogPrefabs.h"
#include "engine/core/SceneManager.h"
#include "framework/shell/TQCommon.h"

namespace content {

void RegisterAll() {
    engine::SceneManager::Register("AppLaunch", BuildAppLaunchScene);
    engine::SceneManager::Register("Common", BuildCommonScene);
    engine::SceneManager::Register("Empty", BuildEmptyScene);
    engine::SceneManager::Register("MainGame", BuildMainGameScene);
    engine::SceneManager::Register("Gameover", BuildGameoverScene);
    engine::SceneManager::Register("Debug", BuildShowcaseScene);
    RegisterScreensDebugScene();
    RegisterShopDebugScene();
    RegisterCapsuleScene();
    RegisterTitleScenes();
    RegisterClassroomScenes();
    RegisterDialogPrefabs();
    RegisterMainGamePrefabs();
    // Whatever scene the process opens first, the common scene's managers come up beside it.
    TQCommon::InstallStartupHook();
}

// Has to match a name registered above, letter for letter.
const char* StartScene() { return "AppLaunch"; }

} // namespace content
