#include "content/screens/ShopStage.h"

#include "content/screens/ScreenKit.h"
#include "content/screens/ShopArt.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "framework/effects/TQEffectManager.h"
#include "framework/effects/TQParticleHoming.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace content::screens {

namespace {

constexpr float kUiCameraDistance = 1000.0f;
constexpr int kUiLayer = 5;

// Draws layer 5 (the flying cash, item previews) over the screens: the camera stays disabled,
// so the frame's camera pass skips it, and draws from an overlay that runs after the canvases.
// It looks at the screen canvas straight on, one world unit to a pixel.
struct UiLayerPass : Behaviour {
    Ref<Camera> camera;
    int overlay = -1;
    void Awake() override {
        Ref<Camera> cam = camera;
        overlay = RenderSystem::AddOverlay(
            [cam](DrawList& list) {
                Camera* c = cam.Get();
                if (!c) return;
                const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
                c->GetTransform()->SetPosition({w * 0.5f, h * 0.5f, -kUiCameraDistance});
                c->orthographicSize = h * 0.5f;
                RenderSystem::DrawCamera(*c, list);
            },
            200);
    }
    void OnDestroy() override {
        if (overlay >= 0) RenderSystem::RemoveOverlay(overlay);
    }
};

// The coin stream of the free-coin button: a gold coin sprite, spread out from the button and
// pulled into the coin counter in the last second of each coin's life.
void CashEffects() {
    auto* go = GameObject::Create("CashEffects");
    go->SetLayer(kUiLayer);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->rateOverTime = 0.0f;
    ps->startLifetime = {1.1f, 1.3f};
    ps->startSpeed = {250.0f, 650.0f};
    ps->startSize = {36.0f, 48.0f};
    ps->shape = ParticleSystem::Shape::Sphere;
    ps->shapeRadius = 20.0f;
    ps->maxParticles = 200;
    ps->sortingOrder = 10;
    auto* homing = go->AddComponent<TQUL::Utils::TQParticleHoming>();
    homing->_spriteNormalCash = shopart::Coin();
    homing->_spriteSuperCash = shopart::Coin();
    auto* manager = go->AddComponent<TQUL::Utils::TQEffectManager>();
    manager->_particleHoming = homing;
}

} // namespace

void BuildShopStage(const char* shopPrefab, const char* gardenPrefab) {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = colors::Paper;
    cam->cullingMask &= ~(1 << kUiLayer);

    auto* uiCamGo = GameObject::Create("UICamera");
    auto* uiCam = uiCamGo->AddComponent<Camera>();
    uiCam->SetEnabled(false);
    uiCam->orthographic = true;
    uiCam->clearFlags = CameraClearFlags::Depth;
    uiCam->cullingMask = 1 << kUiLayer;
    uiCam->nearClipPlane = 1.0f;
    uiCam->farClipPlane = kUiCameraDistance * 4.0f;
    uiCamGo->AddComponent<UiLayerPass>()->camera = uiCam;
    CashEffects();

    auto* canvas = Canvas::Create("ShopCanvas", 0);
    GameObject* templates = GameObject::Create("ScreenTemplates");
    templates->SetActive(false);
    UIManager::Parts parts;
    parts.UICanvas = canvas->GetGameObject();
    parts.UICamera = uiCam;
    parts.UIStage = Fill(canvas->GetTransform(), "UIStage");
    parts.UIShop = Prefab::Instantiate(shopPrefab, templates->GetTransform());
    parts.UIGarden = Prefab::Instantiate(gardenPrefab, templates->GetTransform());
    auto* registry = GameObject::Create("UIManager")->AddComponent<UIManager>();
    registry->SetParts(parts);

}

} // namespace content::screens
