/*
 * Registers the stage templates and puts the main scene together. Registration stores builders
 * only: a room is built when its template is instantiated, which also updates the two globals
 * behind LastStageLook and LastStageRoom. The scene builder makes the screens first, then the
 * input, utility and audio objects, and last a switched-off controller object. That object
 * receives the effects, the desk data and the wiring component before it is switched on.
 */
#include "content/MainGameScene.h"

#include <string>
#include "content/GameData.h"
#include "content/GamingScreen.h"
#include "content/ScreenBuilders.h"
#include "content/classroom/CheatObjectPrefabs.h"
#include "content/classroom/Classroom.h"
#include "content/classroom/ClassroomLook.h"
#include "content/classroom/DeskSkins.h"
#include "content/screens/ScreenKit.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/effects/EffectManager.h"
#include "game/stage/DependencyInjector.h"
#include "game/stage/GameSceneManager.h"
#include "game/stage/StageLayout.h"
#include "game/stage/StageObject.h"
#include "utils/input/MultiTouchController.h"
#include "utils/util/Util.h"

using namespace engine;

namespace content {
namespace {

constexpr int kStageCount = 30;
int g_lastLook = 0;
RoomKind g_lastRoom = RoomKind::Classroom;

// Pads to two digits: 7 gives "Stage07" and 12 gives "Stage12". The size test keeps the unsigned
// subtraction from wrapping round for three digits or more.
std::string StagePrefabName(int n) {
    std::string digits = std::to_string(n);
    return "Stage" + std::string(digits.size() < 2 ? 2 - digits.size() : 0, '0') + digits;
}

// Stage n: its kind of room (RoomForStage) in its own look, with the desk slots and lift points
// handed to the stage object.
GameObject* BuildStage(int n, Transform* parent) {
    const auto& looks = ClassroomLooks();
    // Stages count from 1 and the looks repeat: with 8 looks, stage 8 would get index 7 and stage
    // 9 index 0 again. The list must not be empty, as its size is the divisor.
    g_lastLook = (n - 1) % static_cast<int>(looks.size());
    g_lastRoom = RoomForStage(n);
    const ClassroomLook& look = looks[static_cast<size_t>(g_lastLook)];
    Scene* scene = SceneManager::GetActiveScene();
    GameObject* root = GameObject::Create(StagePrefabName(n), parent);
    ClassroomRefs refs = BuildClassroom(*scene, look, g_lastRoom);
    // The room is built in the active scene, not under the stage, so it is moved beneath the
    // stage's root here.
    if (refs.root) refs.root->GetTransform()->SetParent(root->GetTransform(), true);
    if (refs.root && refs.slotsTwo) deskskins::DressDesk(refs.root, refs.slotsTwo->GetGameObject());

    auto* stage = root->AddComponent<StageObject>();
    stage->_sky = SkyMaterial{look.skyTop, look.skyBottom};
    // The order matters to whoever indexes the list: entry 0 is the two-slot desk, entry 1 the
    // three-slot one.
    stage->_cheatObjectPos = {Ref<Transform>(refs.slotsTwo), Ref<Transform>(refs.slotsThree)};
    for (Transform* lift : refs.liftPoints) stage->LiftPosList.emplace_back(lift);
    stage->_smokeEff = "Smoke";
    // The word floats from just above the watcher's head.
    stage->_effectPos = EffectPosition{0.0f, 140.0f, 1.0f};
    return root;
}

} // namespace

int LastStageLook() { return g_lastLook; }
RoomKind LastStageRoom() { return g_lastRoom; }

void RegisterMainGamePrefabs() {
    RegisterCheatObjectPrefabs();
    RegisterStageEffectPrefabs();
    // The builder runs long after this loop has ended, so it captures n by value; a reference
    // would dangle.
    for (int n = 1; n <= kStageCount; ++n)
        Prefab::Register(StagePrefabName(n), [n](Transform* parent) { return BuildStage(n, parent); });
}

void BuildMainGameScene(Scene&) {
    // Screens first: the start-up wiring finds them by type.
    Canvas* canvas = Canvas::Create("MainCanvas", 10);
    GameObject& c = *canvas->GetGameObject();
    BuildGamingScreen(c);
    // Effects float above the play screen and under the result screens.
    GameObject* effects2D = screens::Fill(canvas->GetTransform(), "EffectStage2D");
    BuildMainOverlay(c);
    BuildTitleScreen(c);
    BuildRewardScreen(c);
    BuildRetryScreen(c);
    BuildWelcomeBackScreen(c);
    Canvas* top = Canvas::Create("SettingsCanvas", 20);
    BuildSettingsWindow(*top->GetGameObject());

    GameObject::Create("MultiTouchController")->AddComponent<Vantor::VTUL::Utils::MultiTouchController>();
    GameObject::Create("Util")->AddComponent<Util>();
    GameObject::Create("AudioManager")->AddComponent<AudioManager>();

    // The controller's object: effect manager, scene controller, then the wiring that runs them.
    GameObject* root = GameObject::Create("GameSceneManager");
    // Kept off while the components are added and their fields set, so none of them starts on a
    // half-filled object.
    root->SetActive(false);
    auto* effects = root->AddComponent<EffectManager>();
    effects->EffectStage = Ref<GameObject>(GameObject::Create("EffectStage"));
    effects->EffectStage2D = Ref<GameObject>(effects2D);
    effects->FlyTxt = "FlyText";
    effects->EffGoal = "EffGoal";
    auto* gsm = root->AddComponent<GameSceneManager>();
    std::string error;
    // On failure the scene is still built, with the controller's layouts and objects left at their
    // defaults and the reason logged.
    if (auto data = TakeStageData(&error)) {
        gsm->StageLayoutData = std::move(data->layouts);
        gsm->CheatObjData = std::move(data->cheatObjects);
    } else {
        Debug::LogError("MainGame: " + error);
    }
    root->AddComponent<Assets::MainGame::DependencyInjector>();
    // Everything the wiring looks up has to exist by this line, so new screens belong above it.
    root->SetActive(true);
}

} // namespace content
