/*
 * Builds a small demo scene that exercises the engine's rendering, tweens and UI together.
 * BuildShowcaseScene sets the sky and sun, places a camera, a box and a floor, then lays a title,
 * a button and a radial dial on a canvas. Motion comes from two sources: the Spin and FillSweep
 * behaviours advance by frame time, while the button's pulse is a looping tween.
 */
#include "content/ShowcaseScene.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace content {
namespace {

// The step is scaled by the frame time, so the speed stays in degrees per second at any frame
// rate: at 60 frames a second the y turn is 0.75 degrees a frame.
struct Spin : Behaviour {
    glm::vec3 degreesPerSecond{20.0f, 45.0f, 0.0f};
    void Update() override { GetTransform()->Rotate(degreesPerSecond * Time::DeltaTime()); }
};

// Sweeps a radial fill from empty to full and back, so the fill geometry is always on show.
struct FillSweep : Behaviour {
    // Set by the builder after the component is added, hence the null check in Update.
    Image* image = nullptr;
    float t = 0.0f;
    void Update() override {
        t += Time::DeltaTime();
        // The remainder makes a sawtooth: the fill starts at 0.15, grows by 0.35 a second, drops
        // from full to empty after about 2.4 seconds, and then repeats every 2.9 seconds or so.
        if (image) image->SetFillAmount(std::fmod(0.15f + t * 0.35f, 1.0f));
    }
};

// Both anchors sit on one point, so the size delta is the object's real size and the position is
// an offset from that point.
RectTransform* UiObject(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    auto* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(go->GetTransform());
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

// A soft-edged ring, so the radial fill reads as a progress dial rather than a square.
SpritePtr RingSprite(int size) {
    // Starts as opaque white. The loop below rewrites only the alpha byte, which leaves the colour
    // to the image's tint.
    std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
    // The centre falls between pixels for an even size: 256 gives a centre of 127.5, an outer
    // radius of 127 and an inner one of about 78.7.
    float c = (size - 1) * 0.5f, outer = size * 0.5f - 1.0f, inner = outer * 0.62f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x - c, y - c);
            // The distance to the nearer edge serves as the alpha, which gives a one-pixel ramp on
            // both sides: at d = 126.5 the outer edge is half a pixel away, so alpha is 0.5.
            float a = std::clamp(std::min(outer - d, d - inner), 0.0f, 1.0f);
            px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3] =
                static_cast<uint8_t>(a * 255.0f);
        }
    return Sprite::FromTexture(Texture::Create(size, size, std::move(px)), "ring");
}

} // namespace

void BuildShowcaseScene(Scene&) {
    RenderSettings::skyTopColor = {0.36f, 0.60f, 0.92f, 1.0f};
    RenderSettings::skyBottomColor = {0.95f, 0.86f, 0.70f, 1.0f};
    RenderSettings::sunDirection = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.6f));

    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 50.0f;
    cam->clearFlags = CameraClearFlags::Skybox;
    camGo->GetTransform()->SetPosition({0.0f, 1.2f, -6.0f});
    // Comes after the position is set, because the direction is worked out from where the camera
    // stands.
    camGo->GetTransform()->LookAt({0.0f, 0.6f, 0.0f});

    auto* box = GameObject::Create("Box");
    box->GetTransform()->SetPosition({0.0f, 0.8f, 0.0f});
    MeshRenderer::Add(box, Mesh::Box({1.6f, 1.6f, 1.6f}), Material::Create({0.93f, 0.45f, 0.20f, 1.0f}));
    box->AddComponent<Spin>();

    auto* floor = GameObject::Create("Floor");
    floor->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
    auto* floorRenderer = MeshRenderer::Add(floor, Mesh::Box({8.0f, 0.2f, 8.0f}), Material::Create({0.45f, 0.62f, 0.40f, 1.0f}));
    floorRenderer->sortingOrder = -1;

    auto* canvas = Canvas::Create("Canvas");
    Transform* root = canvas->GetTransform();

    // Anchored to the top edge, so the negative y moves the title down into the screen.
    auto* title = UiObject("Title", root, {0.5f, 1.0f}, {0.0f, -160.0f}, {1000.0f, 140.0f});
    auto* titleText = title->GetGameObject()->AddComponent<Text>();
    titleText->SetText("<b>CribSheet</b> engine showcase");
    titleText->SetFontSize(64.0f);
    titleText->SetAlignment(TextAnchor::MiddleCenter);
    titleText->SetColor({0.1f, 0.1f, 0.18f, 1.0f});

    auto* buttonRt = UiObject("Button", root, {0.5f, 0.0f}, {0.0f, 360.0f}, {560.0f, 160.0f});
    auto* buttonImage = buttonRt->GetGameObject()->AddComponent<Image>();
    buttonImage->SetColor({0.20f, 0.55f, 0.85f, 1.0f});
    auto* button = buttonRt->GetGameObject()->AddComponent<Button>();
    button->SetTargetGraphic(buttonImage);
    auto* label = UiObject("Label", buttonRt, {0.5f, 0.5f}, {0.0f, 0.0f}, {540.0f, 140.0f});
    auto* labelText = label->GetGameObject()->AddComponent<Text>();
    labelText->SetText("Tap me");
    labelText->SetFontSize(60.0f);
    labelText->SetBold(true);
    labelText->SetAlignment(TextAnchor::MiddleCenter);
    labelText->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    button->onClick.AddListener([labelText] { labelText->SetText("Tapped!"); });
    // Endless, with 0.6 seconds up and 0.6 back. The label is a child of the button and pulses
    // with it.
    DOScale(buttonRt, 1.12f, 0.6f)->SetEase(Ease::InOutQuad)->SetLoops(-1, LoopType::Yoyo);

    auto* ring = UiObject("RadialFill", root, {0.5f, 0.0f}, {330.0f, 620.0f}, {260.0f, 260.0f});
    auto* ringImage = ring->GetGameObject()->AddComponent<Image>();
    ringImage->SetSprite(RingSprite(256));
    // The fill amount that FillSweep sets shows only on a filled image; the radial method turns it
    // into a dial.
    ringImage->SetType(Image::Type::Filled);
    ringImage->SetFillMethod(Image::FillMethod::Radial360);
    ringImage->SetColor({0.98f, 0.80f, 0.15f, 1.0f});
    ring->GetGameObject()->AddComponent<FillSweep>()->image = ringImage;
}

} // namespace content
