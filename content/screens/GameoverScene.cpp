#include "content/ScreenBuilders.h"

#include "content/MainGameScene.h"
#include "content/classroom/Classroom.h"
#include "content/classroom/ClassroomLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/gameover/GameOverSceneManager.h"

using namespace engine;

namespace content {

void BuildGameoverScene(Scene& scene) {
    // The room the player was caught in stays behind the card, dimmed by it.
    BuildClassroom(scene, ClassroomLooks()[static_cast<size_t>(LastStageLook())], LastStageRoom());

    auto* canvas = Canvas::Create("GameoverCanvas", 0);
    // No video here: nothing gives this scene a rewarded advert, so the button would do nothing.
    // Skip gives up the retry; it too leads back to the same stage.
    BuildRetryScreen(*canvas->GetGameObject(), {.videoButton = false});

    GameObject::Create("GameOverSceneManager")->AddComponent<GameOverSceneManager>();
}

} // namespace content
