#include "content/MainGameScene.h"

#include "content/UiKit.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "framework/analytics/EventLog/EventLogger.h"
#include "framework/analytics/LogEvents/Log020GameLoading.h"
#include "framework/analytics/Sessions/SessionCounter.h"
#include "framework/shell/LoadingManager.h"

using namespace engine;

namespace content {
namespace {

// Until the classroom exists the main scene logs its loading steps, counts the session and
// finishes the scene change it was loaded by.
struct MainGameStartup : Behaviour {
    void Awake() override {
        using Assets::MainGame::LogEvents::Log020GameLoading;
        using TQUL::Scripts::Log::EventLog::SendDay;
        TQUL::Scripts::Log::EventLog::EventLogger logger(std::nullopt, "_");
        for (int percent : {0, 25, 50, 75}) logger.SendLog(SendDay::Day0, Log020GameLoading(percent));
        TQUL::Util::Sessions::SessionCounter counted;
        (void)counted;
        logger.SendLog(SendDay::Day0, Log020GameLoading(100));
    }
    void Start() override {
        if (auto* loading = TQUL::Manager::LoadingManager::Inst) StartCoroutine(loading->EndChangeScene(0.5f));
    }
};

} // namespace

void BuildMainGameScene(Scene&) {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.93f, 0.90f, 0.82f, 1.0f};
    auto* canvas = Canvas::Create("MainCanvas", 0);
    auto* label = ui::Object("Label", canvas->GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 200.0f});
    ui::AddText(label, "The classroom opens here.", 60.0f, {0.2f, 0.2f, 0.3f, 1.0f});
    GameObject::Create("MainGameStartup")->AddComponent<MainGameStartup>();
}

} // namespace content
