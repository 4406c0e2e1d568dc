#include "content/ScreenBuilders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/gameover/GameOverSceneManager.h"

using namespace engine;

namespace content {

void BuildGameoverScene(Scene&) {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.22f, 0.24f, 0.30f, 1.0f};

    auto* canvas = Canvas::Create("GameoverCanvas", 0);
    // Here a video would only retry as well, and skipping would lead back to the same stage:
    // one clear choice.
    BuildRetryScreen(*canvas->GetGameObject(), {.videoButton = false, .skipButton = false});

    GameObject::Create("GameOverSceneManager")->AddComponent<GameOverSceneManager>();
}

} // namespace content
