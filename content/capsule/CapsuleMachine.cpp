/*
 * Builds a capsule machine from drawn sprites and 2D physics, the room around it, and a scene to
 * play it in. BuildCapsuleScene gets camera, machine, canvas and effect layer from
 * BuildCapsuleRoom, then adds a counter line and a TURN button. A press goes through CapsulePanel
 * to GachaPon's Emit, whose callback raises the opened count. Parts are laid out in machine units
 * around the globe's centre and scaled at the root. Drawings and colliders repeat the same
 * measures, so they must change together. Sprites are drawn on first use and kept for the run.
 */
#include "content/capsule/CapsuleMachine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "content/Painter.h"
#include "content/UiKit.h"
#include "content/prefabs/DialogPrefabs.h"
#include "content/screens/ScreenKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/SystemMessage.h"
#include "game/effects/EffectManager.h"
#include "game/stage/ColliderDelegator.h"
#include "game/ui/capsule/GachaPon.h"
#include "game/ui/capsule/Pon.h"

using namespace engine;
using namespace content::screens;

namespace content {
namespace {

using namespace capsule;
constexpr float kPi = 3.14159265f;
// Serves both as the prefab's registered name and as the name handed to EffectManager, so the two
// can't drift apart.
constexpr const char* kOpenEffect = "EffOpenPon";
// The machine's root in the world, and the camera's half height: 100 canvas units a metre.
constexpr glm::vec3 kMachinePos{0.0f, 3.6f, 0.0f};
constexpr float kOrthoSize = 9.6f;
constexpr float kCanvasPerMetre = 1920.0f / (2.0f * kOrthoSize);
// The base's edges in machine units, measured from the globe's centre: 360 wide and 280 high.
constexpr float kBaseTop = -140.0f, kBaseBottom = -420.0f, kBaseHalfWidth = 180.0f;

// ---------------------------------------------------------------- drawn sprites

constexpr std::array<glm::vec4, kPonCount> kPonColors{{
    {0.93f, 0.25f, 0.27f, 1.0f}, {0.22f, 0.52f, 0.92f, 1.0f}, {0.99f, 0.80f, 0.18f, 1.0f}, {0.25f, 0.74f, 0.38f, 1.0f},
    {0.62f, 0.36f, 0.86f, 1.0f}, {0.98f, 0.55f, 0.16f, 1.0f}, {0.96f, 0.49f, 0.71f, 1.0f}, {0.20f, 0.76f, 0.80f, 1.0f},
    {0.93f, 0.25f, 0.27f, 1.0f}, {0.22f, 0.52f, 0.92f, 1.0f},
}};

// A capsule: coloured dome over a white cup, a seam between them and a glint.
SpritePtr PonSprite(size_t which) {
    // One sprite for each capsule index, with larger indices wrapping round. The reference below
    // points into this array, so assigning to it fills the cache.
    static std::array<SpritePtr, kPonCount> cache;
    SpritePtr& s = cache[which % kPonCount];
    if (s) return s;
    const int n = 128;
    // Leaves a two-pixel margin, so the soft rim isn't cut off at the texture's edge.
    const float r = n * 0.5f - 2.0f;
    const glm::vec2 c(n * 0.5f);
    Painter p(n, n);
    p.Disc(c, r, {0.97f, 0.97f, 0.95f, 1.0f});
    glm::vec4 col = kPonColors[which % kPonCount];
    // The function gives a distance that is negative inside the shape. Taking the larger of two
    // such distances keeps only their overlap, here the disc and the half above the seam.
    p.Shape([=](glm::vec2 q) { return std::max(glm::length(q - c) - r, c.y - q.y); }, col);
    p.Line({c.x - r, c.y}, {c.x + r, c.y}, 3.0f, {0.15f, 0.12f, 0.12f, 0.35f});
    p.Ring(c, r - 1.0f, 3.5f, {0.15f, 0.12f, 0.12f, 0.55f});
    // Dividing by 18 and 10 turns the ellipse into a unit circle. The factor 10 brings the result
    // back to roughly pixels, so the edge isn't smeared over a wide band.
    p.Shape([=](glm::vec2 q) {
        glm::vec2 d = (q - glm::vec2(c.x - r * 0.35f, c.y + r * 0.5f)) / glm::vec2(18.0f, 10.0f);
        return (glm::length(d) - 1.0f) * 10.0f;
    }, {1.0f, 1.0f, 1.0f, 0.6f});
    // The sprite is as wide as the collider's diameter, so capsules that touch in the physics also
    // look as if they touch.
    s = p.Finish("Pon" + std::to_string(which), 2.0f * kPonRadius);
    return s;
}

// The globe, seen through: a pale glass disc, its rim, and the ribs that lift the capsules.
SpritePtr GlobeSprite() {
    static SpritePtr s;
    if (s) return s;
    const int n = 512;
    // The full width includes the wall on both sides, so the picture ends where the outer face of
    // the wall does.
    const float units = 2.0f * (kDrumRadius + kWall);
    const float k = n / units; // pixels per unit
    const glm::vec2 c(n * 0.5f);
    Painter p(n, n);
    p.Disc(c, kDrumRadius * k, {0.80f, 0.91f, 1.0f, 0.32f});
    for (int i = 0; i < 3; ++i) {
        // The ribs stand at 90, 210 and 330 degrees, as do the rib colliders in
        // BuildCapsuleMachine.
        float a = glm::radians(90.0f + 120.0f * float(i));
        glm::vec2 dir(std::cos(a), std::sin(a));
        p.Line(c + dir * (kDrumRadius - 52.0f) * k, c + dir * kDrumRadius * k, 12.0f * k, {0.55f, 0.72f, 0.86f, 0.85f});
    }
    // Centred in the middle of the wall and one wall thick, so it covers the band where the wall
    // colliders lie.
    p.Ring(c, (kDrumRadius + kWall * 0.5f) * k, kWall * k, {0.86f, 0.92f, 0.97f, 0.95f});
    p.Ring(c, (kDrumRadius + kWall) * k - 1.5f, 3.0f, {0.40f, 0.52f, 0.64f, 0.9f});
    p.Ring(c, kDrumRadius * k, 2.5f, {0.40f, 0.52f, 0.64f, 0.6f});
    s = p.Finish("Globe", units);
    return s;
}

// The shine on the glass; it does not turn with the globe.
SpritePtr GlintSprite() {
    static SpritePtr s;
    if (s) return s;
    const int n = 512;
    // Same size as the globe sprite, so the two line up when both sit at the machine's centre.
    const float units = 2.0f * (kDrumRadius + kWall);
    const float k = n / units;
    const glm::vec2 c(n * 0.5f);
    Painter p(n, n);
    p.Arc(c, (kDrumRadius - 16.0f) * k, glm::radians(105.0f), glm::radians(150.0f), 9.0f * k, {1.0f, 1.0f, 1.0f, 0.55f}, 16);
    p.Disc(c + glm::vec2(std::cos(glm::radians(160.0f)), std::sin(glm::radians(160.0f))) * (kDrumRadius - 16.0f) * k,
           5.0f * k, {1.0f, 1.0f, 1.0f, 0.55f});
    s = p.Finish("Glint", units);
    return s;
}

// The red base: a collar under the globe, the knob, the coin slot and the chute.
SpritePtr BaseSprite() {
    static SpritePtr s;
    if (s) return s;
    const float k = 2.0f;
    // At two pixels a unit this comes to 720 by 560. P measures from the lower left corner, so the
    // knob's centre at (0, -220) lands on pixel (360, 400).
    const int w = static_cast<int>(2.0f * kBaseHalfWidth * k), h = static_cast<int>((kBaseTop - kBaseBottom) * k);
    // Machine units -> pixels of this sprite.
    auto P = [=](float x, float y) { return glm::vec2((x + kBaseHalfWidth) * k, (y - kBaseBottom) * k); };
    Painter p(w, h);
    const glm::vec4 red{0.86f, 0.18f, 0.20f, 1.0f}, darkRed{0.64f, 0.10f, 0.14f, 1.0f}, ink{0.14f, 0.10f, 0.12f, 1.0f};
    // The dark plate spans y from -420 to -148 and the red one over it from -408 to -144. What
    // stays visible of the dark is a rim of 12 units below and 6 at each side, which reads as a
    // shadow.
    p.RoundRect(P(0, (kBaseTop + kBaseBottom) * 0.5f - 4.0f), glm::vec2(kBaseHalfWidth, (kBaseTop - kBaseBottom) * 0.5f - 4.0f) * k,
                28.0f * k, darkRed);
    p.RoundRect(P(0, (kBaseTop + kBaseBottom) * 0.5f + 4.0f), glm::vec2(kBaseHalfWidth - 6.0f, (kBaseTop - kBaseBottom) * 0.5f - 8.0f) * k,
                24.0f * k, red);
    p.RoundRect(P(0, kBaseTop - 16.0f), glm::vec2(kBaseHalfWidth - 20.0f, 10.0f) * k, 8.0f * k, darkRed);
    // The knob: a white disc with a grip bar.
    p.Disc(P(0, -224.0f), 50.0f * k, darkRed);
    // Four units higher and smaller than the dark disc, so the tops meet and a crescent of eight
    // units shows below.
    p.Disc(P(0, -220.0f), 46.0f * k, {0.96f, 0.95f, 0.92f, 1.0f});
    p.Line(P(-32.0f, -220.0f), P(32.0f, -220.0f), 16.0f * k, {0.80f, 0.20f, 0.22f, 1.0f});
    // The coin slot beside it.
    p.RoundRect(P(110.0f, -220.0f), glm::vec2(14.0f, 30.0f) * k, 6.0f * k, {0.75f, 0.75f, 0.78f, 1.0f});
    p.RoundRect(P(110.0f, -220.0f), glm::vec2(3.0f, 20.0f) * k, 2.0f * k, ink);
    // The chute: a dark mouth with a flap over its top.
    p.RoundRect(P(0, kOutletY), glm::vec2(66.0f, 40.0f) * k, 18.0f * k, {0.95f, 0.93f, 0.88f, 1.0f});
    p.RoundRect(P(0, kOutletY - 4.0f), glm::vec2(58.0f, 32.0f) * k, 14.0f * k, ink);
    // Painted last, because later shapes cover earlier ones and the flap has to hang in front of
    // the mouth.
    p.RoundRect(P(0, kOutletY + 22.0f), glm::vec2(58.0f, 10.0f) * k, 6.0f * k, {0.58f, 0.60f, 0.66f, 1.0f});
    s = p.Finish("Base", 2.0f * kBaseHalfWidth);
    return s;
}

SpritePtr Plain() {
    static SpritePtr s;
    // One pixel to a unit lets the object's scale set the drawn size, as the floor does.
    if (!s) s = Sprite::FromTexture(Texture::White(), "Plain"), s->pixelsPerUnit = 1.0f;
    return s;
}

// Position and angle are relative to the parent, so under the machine's root they are in machine
// units.
GameObject* Child(Transform* parent, const std::string& name, glm::vec2 pos, float zDegrees = 0.0f) {
    GameObject* go = GameObject::Create(name, parent);
    go->GetTransform()->SetLocalPosition({pos, 0.0f});
    go->GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, zDegrees});
    return go;
}

// ---------------------------------------------------------------- the opening effect

// A gold ring that swells and fades, a white flash, and sparks thrown outwards.
GameObject* BuildOpenEffect(Transform* parent) {
    // The tweens below are linked to this object, which ties them to the effect's lifetime. The
    // last ones end 0.8 seconds after the start, so the object has to live at least that long to
    // be seen in full.
    GameObject* go = Node(parent, kOpenEffect, {0.5f, 0.5f}, {0.0f, 0.0f}, {420.0f, 420.0f});
    Transform* t = go->GetTransform();
    // Reads the colour when called, so the image must have its final tint by then; only the alpha
    // moves. The Ref is checked at each step in case the image has gone.
    auto fade = [go](Image* img, float duration, float delay) {
        Ref<Image> ref(img);
        glm::vec4 c = img->Color();
        Tween::Float(c.a, 0.0f, duration, [ref, c](float a) {
            if (Image* i = ref.Get()) i->SetColor({c.r, c.g, c.b, a});
        })->SetDelay(delay)->SetLink(go);
    };
    GameObject* flash = Node(t, "Flash", {0.5f, 0.5f}, {0, 0}, {260.0f, 260.0f});
    Image* flashImg = Disc(flash, {1.0f, 1.0f, 0.92f, 0.9f});
    // Keeps the flash from catching taps meant for buttons beneath it; the ring and sparks do the
    // same.
    flashImg->SetRaycastTarget(false);
    flash->GetTransform()->SetLocalScale(glm::vec3(0.2f));
    DOScale(flash->GetTransform(), 1.0f, 0.25f)->SetEase(Ease::OutQuad)->SetLink(go);
    fade(flashImg, 0.35f, 0.15f);

    GameObject* ring = Node(t, "Ring", {0.5f, 0.5f}, {0, 0}, {330.0f, 330.0f});
    Image* ringImg = ui::AddImage(Rect(ring), colors::Gold, ui::Ring(128, 0.78f));
    ringImg->SetRaycastTarget(false);
    ring->GetTransform()->SetLocalScale(glm::vec3(0.3f));
    DOScale(ring->GetTransform(), 1.2f, 0.7f)->SetEase(Ease::OutCubic)->SetLink(go);
    fade(ringImg, 0.5f, 0.3f);

    for (int i = 0; i < 10; ++i) {
        // Ten sparks 36 degrees apart, turned by 0.2 radians so that none flies straight along an
        // axis. Spark 0 ends near (186, 38).
        float a = 2.0f * kPi * float(i) / 10.0f + 0.2f;
        GameObject* spark = Node(t, "Spark" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {34.0f, 34.0f});
        Image* img = Disc(spark, kPonColors[static_cast<size_t>(i) % kPonCount]);
        img->SetRaycastTarget(false);
        glm::vec3 to(std::cos(a) * 190.0f, std::sin(a) * 190.0f, 0.0f);
        DOLocalMove(spark->GetTransform(), to, 0.6f)->SetEase(Ease::OutCubic)->SetLink(go);
        fade(img, 0.4f, 0.4f);
    }
    return go;
}

// ---------------------------------------------------------------- the scene's panel

// Counts what is left and takes a capsule out at each press of TURN.
struct CapsulePanel : Behaviour {
    // Held as Refs and checked at each use, since the machine and the text are separate objects
    // that may go before the panel does.
    Ref<GachaPon> machine;
    Ref<Text> status;
    // Counted here and not read from the machine, so it is right only for a machine that starts
    // full.
    int inside = kPonCount;
    int opened = 0;

    // The first text waits for Start because the scene builder hands over the status text after
    // adding this component.
    void Start() override { Show(); }
    void Turn() {
        GachaPon* m = machine.Get();
        if (!m) return;
        // The callback comes back once the capsule counts as opened. WhileAlive ties it to this
        // panel, so it does nothing if the panel has gone by then.
        if (m->Emit(WhileAlive(this, [](CapsulePanel& p) {
                ++p.opened;
                p.Show();
            }))) {
            // Drops at the press, while the opened count follows from the callback. In between,
            // the two add up to less than the full number.
            --inside;
            Show();
        } else if (Text* t = status.Get()) {
            // A refused turn leaves both counts as they are; the next call of Show replaces this
            // line.
            t->SetText("The machine is empty");
        }
    }
    void Show() {
        if (Text* t = status.Get())
            t->SetText(std::to_string(inside) + " inside  /  " + std::to_string(opened) + " opened");
    }
};

} // namespace

GachaPon* BuildCapsuleMachine(Transform* parent) {
    GameObject* root = GameObject::Create("GachaPon", parent);
    // Carried by the root alone, so the children's positions, sprites and colliders can all keep
    // machine units.
    root->GetTransform()->SetLocalScale(glm::vec3(kMachineScale));
    Transform* r = root->GetTransform();

    // Sits at y = -280, the middle of the base, because the sprite is drawn around its own centre.
    GameObject* base = Child(r, "Base", {0.0f, (kBaseTop + kBaseBottom) * 0.5f});
    base->AddComponent<SpriteRenderer>(BaseSprite())->sortingOrder = 0;

    // The drum: a kinematic body turning at the machine's rate, so the capsules touching its
    // ribs are carried along rather than pushed by jumps; the machine sets the angle each frame.
    GameObject* drum = Child(r, "Gacha", {0.0f, 0.0f});
    auto* drumBody = drum->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    drumBody->SetAngularVelocity(360.0f / GachaPon::TURN_SECONDS);
    drum->AddComponent<SpriteRenderer>(GlobeSprite())->sortingOrder = 1;
    constexpr int kSegments = 28;
    // A solid circle would push the capsules out, so the hollow wall is made of straight boxes.
    // Each takes its share of the outer circumference plus 4 units, and the overlap leaves no gap
    // for a capsule to slip into.
    const float segLength = 2.0f * kPi * (kDrumRadius + kWall) / kSegments + 4.0f;
    for (int i = 0; i < kSegments; ++i) {
        float deg = 360.0f * float(i) / kSegments;
        float a = glm::radians(deg);
        float rr = kDrumRadius + kWall * 0.5f;
        // The extra 90 degrees lay the box's long side along the rim: segment 0, at the far right,
        // stands upright.
        GameObject* seg = Child(drum->GetTransform(), "Wall" + std::to_string(i), {std::cos(a) * rr, std::sin(a) * rr},
                                deg + 90.0f);
        auto* box = seg->AddComponent<BoxCollider2D>(glm::vec2(segLength, kWall));
        box->SetFriction(0.6f);
    }
    for (int i = 0; i < 3; ++i) {
        float deg = 90.0f + 120.0f * float(i);
        float a = glm::radians(deg);
        // A rib is 52 long, so a centre 26 inside the wall makes it reach from the wall's inner
        // face inwards, just where GlobeSprite draws it.
        float rr = kDrumRadius - 26.0f;
        GameObject* rib = Child(drum->GetTransform(), "Rib" + std::to_string(i), {std::cos(a) * rr, std::sin(a) * rr}, deg);
        rib->AddComponent<BoxCollider2D>(glm::vec2(52.0f, 12.0f))->SetFriction(0.6f);
    }

    GameObject* glint = Child(r, "Glint", {0.0f, 0.0f});
    // Drawn over the capsules at 2, which in turn lie over the globe at 1 and the base at 0. As a
    // child of the root it stays still while the drum turns.
    glint->AddComponent<SpriteRenderer>(GlintSprite())->sortingOrder = 3;

    // The outlet: a trigger across the bottom of the globe.
    GameObject* outlet = Child(r, "Outlet", {0.0f, -(kDrumRadius - 18.0f)});
    // Hangs on the root and so stays at the bottom while the drum turns. It reaches from 3 to 33
    // units inside the wall, where capsules come to lie.
    auto* outletBox = outlet->AddComponent<BoxCollider2D>(glm::vec2(90.0f, 30.0f));
    outletBox->SetIsTrigger(true);
    // Sits on the same object as the trigger, whose contacts it passes on to the machine.
    auto* delegator = outlet->AddComponent<ColliderDelegator>();

    GameObject* outletPoint = Child(r, "OutletPoint", {0.0f, kOutletY});
    GameObject* openingPoint = Child(r, "OpeningPoint", {0.0f, kOpeningY});

    auto* machine = root->AddComponent<GachaPon>();
    machine->Gacha = Ref<GameObject>(drum);
    machine->emitCollider = Ref<ColliderDelegator>(delegator);
    machine->emitPosList = {Ref<Transform>(outletPoint->GetTransform()), Ref<Transform>(openingPoint->GetTransform())};
    for (int i = 0; i < kPonCount; ++i) {
        // Children of the root and not of the drum, so the turning reaches them only through
        // contact with the wall and ribs. They are created at one spot, the globe's centre.
        GameObject* pon = Child(r, "Pon" + std::to_string(i), {0.0f, 0.0f});
        pon->AddComponent<SpriteRenderer>(PonSprite(static_cast<size_t>(i)))->sortingOrder = 2;
        auto* body = pon->AddComponent<Rigidbody2D>();
        body->SetAngularDrag(0.2f);
        auto* circle = pon->AddComponent<CircleCollider2D>(kPonRadius);
        circle->SetFriction(0.35f);
        circle->SetBounciness(0.2f);
        machine->PonList.emplace_back(pon->AddComponent<Pon>());
    }
    return machine;
}

// Sets up what a capsule scene needs apart from its controls. The machine and the canvas are
// returned so that the caller can add its own buttons and text.
CapsuleRoom BuildCapsuleRoom(const std::string& heading) {
    // Registered prefabs outlast a scene, so a second visit finds the effect already there.
    if (!Prefab::Has(kOpenEffect)) Prefab::Register(kOpenEffect, BuildOpenEffect);

    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->GetTransform()->SetPosition({0.0f, 0.0f, -10.0f});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = kOrthoSize;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.99f, 0.94f, 0.84f, 1.0f};

    // A floor for the machine to stand on.
    GameObject* floor = GameObject::Create("Floor");
    // The floor is 8 high, so placing its centre 4 below the base puts its top edge right at the
    // machine's foot. The z of 1 sets it behind the machine.
    floor->GetTransform()->SetPosition({0.0f, kMachinePos.y + kBaseBottom * kMachineScale - 4.0f, 1.0f});
    floor->GetTransform()->SetLocalScale({14.0f, 8.0f, 1.0f});
    auto* floorSprite = floor->AddComponent<SpriteRenderer>(Plain());
    floorSprite->color = {0.90f, 0.78f, 0.62f, 1.0f};
    floorSprite->sortingOrder = -1;

    GameObject* holder = GameObject::Create("Machine");
    // The holder carries the place in the world, which leaves the machine's own root at the origin
    // of its parent.
    holder->GetTransform()->SetPosition(kMachinePos);
    GachaPon* machine = BuildCapsuleMachine(holder->GetTransform());

    auto* canvas = Canvas::Create("CapsuleCanvas", 0);
    Transform* c = canvas->GetTransform();
    Label(Node(c, "Title", {0.5f, 1.0f}, {0.0f, -120.0f}, {1000.0f, 110.0f}), heading, 84.0f, colors::Ink, true);

    // The opening effect shows at the effect layer's origin: put it on the opening point.
    const float openingY = kMachinePos.y + kOpeningY * kMachineScale;
    // The camera looks at y = 0 and the anchor is the canvas centre, so a world height needs only
    // the scale: 2 metres up becomes 200 canvas units. Moving the camera would break this match.
    GameObject* effects2D = Node(c, "EffectStage2D", {0.5f, 0.5f}, {0.0f, openingY * kCanvasPerMetre}, {10.0f, 10.0f});
    auto* effects = GameObject::Create("EffectManager")->AddComponent<EffectManager>();
    effects->EffectStage2D = Ref<GameObject>(effects2D);
    effects->EffOpenPon = kOpenEffect;
    return {machine, c};
}

void BuildCapsuleScene(Scene&) {
    // Needed before the toast prefab is instantiated below; the check avoids registering the
    // dialogs twice when RegisterAll has already run.
    if (!Prefab::Has(kSystemMessagePrefab)) RegisterDialogPrefabs();
    const CapsuleRoom room = BuildCapsuleRoom("CAPSULE MACHINE");
    Transform* c = room.canvas;
    // Left empty here; the panel writes the first counts in its Start.
    Text* status = Label(Node(c, "Status", {0.5f, 1.0f}, {0.0f, -215.0f}, {1000.0f, 70.0f}), "", 46.0f, colors::SoftInk);
    Button* turn = LabelButton(c, "Turn", "TURN", colors::Alarm, {0.5f, 0.0f}, {0.0f, 150.0f}, {420.0f, 130.0f}, 64.0f);

    // Opened on its own the scene brings its toast line; beside the common scene it uses the one
    // that lives for the run (a second would take over the line and leave none when it goes).
    if (!TQUL::Utils::SystemMessage::Inst()) Prefab::Instantiate(kSystemMessagePrefab);

    auto* panel = GameObject::Create("CapsulePanel")->AddComponent<CapsulePanel>();
    panel->machine = Ref<GachaPon>(room.machine);
    panel->status = Ref<Text>(status);
    Ref<CapsulePanel> p(panel);
    // The button and the panel are separate objects, so the listener holds a Ref and a press after
    // the panel has gone does nothing.
    turn->onClick.AddListener([p] {
        if (CapsulePanel* x = p.Get()) x->Turn();
    });
}

void RegisterCapsuleScene() { SceneManager::Register("Capsule", BuildCapsuleScene); }

} // namespace content
