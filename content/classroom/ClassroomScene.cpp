#include "content/classroom/ClassroomScene.h"

#include <cstdlib>
#include <string>
#include "content/UiKit.h"
#include "content/classroom/CheatObjectPrefabs.h"
#include "content/classroom/Classroom.h"
#include "content/classroom/RoomKind.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/stage/CameraManager.h"
#include "game/stage/CheatObject.h"
#include "game/stage/Enemy.h"
#include "game/stage/GameParams.h"
#include "game/stage/StageHooks.h"

using namespace engine;

namespace content {
namespace {

enum class Script { None, Pull, Catch };

int g_lookIndex = -1;
bool g_lookChosen = false;

// CRIBSHEET_LOOK=N shows the room and look of stage N + 1 (the looks are indexed from 0).
int LookIndex() {
    if (g_lookIndex < 0) {
        const char* env = std::getenv("CRIBSHEET_LOOK");
        g_lookChosen = env != nullptr;
        g_lookIndex = env ? std::max(0, std::atoi(env)) : 0;
    }
    return g_lookIndex % static_cast<int>(ClassroomLooks().size());
}

// The room of the stage whose look is shown; the scripted scenes keep the classroom unless a look
// was asked for.
RoomKind RoomShown(Script script) {
    LookIndex();
    if (script != Script::None && !g_lookChosen) return RoomKind::Classroom;
    return RoomForStage(g_lookIndex + 1);
}

// CRIBSHEET_PULL=CheatRuler (a template's name) puts that object in the answer slot of the
// scripted pull; the note otherwise, or when the name is no template.
int AnswerTemplate() {
    const auto& names = CheatObjectPrefabNames();
    if (const char* env = std::getenv("CRIBSHEET_PULL"))
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == env) return static_cast<int>(i);
    return 1;
}

// Holds finger 0 on one object from `downAt` seconds on, through the real touch path. Created
// before the player, so the player reads the touch in the same frame.
struct ScriptedFinger : Behaviour {
    Ref<Camera> camera;
    Ref<CheatObject> target;
    float downAt = 0.3f;
    bool down = false;
    glm::vec2 pos{0.0f};
    void Update() override {
        if (down || Time::TimeSinceStart() < downAt || !camera || !target) return;
        glm::vec3 p = camera->WorldToScreenPoint(target->GetTransform()->Position() + glm::vec3(0.0f, 0.01f, 0.0f));
        pos = {p.x, p.y};
        Input::TouchDown(0, pos);
        down = true;
    }
    void OnDestroy() override {
        if (down) Input::TouchUp(0, pos);
    }
};

// After a catch, opens the room again in the next look.
struct Restarter : Behaviour {
    float caughtAt = -1.0f;
    void Update() override {
        if (GameParams::State::Inst->Phase == GameParams::Phase::RESULT && caughtAt < 0.0f)
            caughtAt = static_cast<float>(Time::TimeSinceStart());
        if (caughtAt >= 0.0f && Time::TimeSinceStart() - caughtAt > 2.5) {
            caughtAt = -1.0f;
            ++g_lookIndex;
            SceneManager::LoadScene("Classroom");
        }
    }
};

void Build(Scene& scene, Script script) {
    RegisterCheatObjectPrefabs();
    const int lookIndex = LookIndex();
    const ClassroomLook& look = ClassroomLooks()[static_cast<size_t>(script == Script::None || g_lookChosen ? lookIndex : 0)];
    ScriptedFinger* finger = script != Script::None ? GameObject::Create("ScriptedFinger")->AddComponent<ScriptedFinger>() : nullptr;
    ClassroomRefs refs = BuildClassroom(scene, look, RoomShown(script));
    refs.cameraManager->SwitchCamera(CameraType::Default);

    // A stand-in for the stage: one question whose answer sits in the middle slot.
    GameParams::State::Reset(0, 1, "In which year did the exam start?", "1868");
    GameParams::State::Inst->Phase = GameParams::Phase::PLAY;
    auto& hooks = StageHooks::Current();
    std::vector<Ref<Transform>> lifts(refs.liftPoints.begin(), refs.liftPoints.end());
    hooks = StageHooks{};
    hooks.liftPos = [lifts](int i) -> Transform* {
        return i >= 0 && i < static_cast<int>(lifts.size()) ? lifts[static_cast<size_t>(i)].Get() : nullptr;
    };
    hooks.gameFinish = [](bool) { GameParams::State::Inst->Phase = GameParams::Phase::RESULT; };

    const bool threeSlots = script != Script::None || LookIndex() % 2 == 0;
    Transform* slots = threeSlots ? refs.slotsThree : refs.slotsTwo;
    const auto& names = CheatObjectPrefabNames();
    int layoutThree[3][2] = {{0, 1}, {1, 0}, {3, 4}}; // template, mark
    layoutThree[1][0] = AnswerTemplate();
    // The others keep clear of the answer's template.
    for (int i : {0, 2})
        if (layoutThree[i][0] == layoutThree[1][0]) layoutThree[i][0] = 1;
    const int layoutTwo[2][2] = {{2, 2}, {3, 0}};
    CheatObject* answer = nullptr;
    for (int i = 0; i < slots->ChildCount(); ++i) {
        const int* entry = threeSlots ? layoutThree[i] : layoutTwo[i];
        GameObject* go = Prefab::Instantiate(names[static_cast<size_t>(entry[0])], slots->GetChild(i));
        auto* obj = go->GetComponent<CheatObject>();
        const bool correct = i == 1;
        if (correct) GameParams::State::Inst->CorrectObject = i;
        obj->Initialize(i, correct ? 0 : entry[1]);
        if (correct) answer = obj;
    }
    if (finger) {
        finger->camera = refs.mainCamera;
        finger->target = answer;
    }
    if (script == Script::Catch) {
        // He turns round while the finger is still down.
        refs.watcher->_backTime = 1.0f;
        finger->downAt = 0.2f;
    }
    if (script == Script::None) GameObject::Create("Restarter")->AddComponent<Restarter>();

    auto* canvas = Canvas::Create("DebugCanvas", 10);
    auto* label = ui::Object("Label", canvas->GetTransform(), {0.5f, 1.0f}, {0.0f, -90.0f}, {1000.0f, 120.0f});
    const std::string where = look.name + " " + RoomName(RoomShown(script));
    auto* text = ui::AddText(label, where + ": hold an object while he writes; let go before he turns", 34.0f,
                             {1.0f, 1.0f, 1.0f, 1.0f}, true);
    text->SetAlignment(TextAnchor::MiddleCenter);
    // The label must not swallow touches meant for the room.
    text->SetRaycastTarget(false);
}

} // namespace

void RegisterClassroomScenes() {
    SceneManager::Register("Classroom", [](Scene& s) { Build(s, Script::None); });
    SceneManager::Register("ClassroomPull", [](Scene& s) { Build(s, Script::Pull); });
    SceneManager::Register("ClassroomCatch", [](Scene& s) { Build(s, Script::Catch); });
}

} // namespace content
