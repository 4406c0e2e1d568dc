#include "content/classroom/CheatObjectPrefabs.h"

#include <functional>
#include "content/UiKit.h"
#include "content/classroom/DeskSkins.h"
#include "content/classroom/MarkSprites.h"
#include "content/classroom/Props.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "game/stage/CheatObject.h"
#include "game/stage/ColliderInfo.h"
#include "game/stage/GameParams.h"

using namespace engine;
using content::props::Box;
using content::props::Group;

namespace content {
namespace {

const glm::vec4 kPencil{0.30f, 0.30f, 0.34f, 1.0f};
const glm::vec4 kPaper{0.98f, 0.97f, 0.92f, 1.0f};
const glm::vec4 kSkin{0.96f, 0.78f, 0.62f, 1.0f};
const glm::vec4 kFingers{0.94f, 0.75f, 0.60f, 1.0f};

// The answer is written in black, so what lies behind it must stay light in every room. The
// dimmest looks give a face turned from their sun barely a third of full light; a surface that
// carries writing never takes less than this, which keeps black ink at 5:1 or better on each of
// them in every look. Where the room is brighter it is shaded and tinted as before.
constexpr float kWritingLeastLight = 0.65f;

GameObject* WritingGround(GameObject* part) {
    part->GetComponent<MeshRenderer>()->material->leastLight = kWritingLeastLight;
    return part;
}

// The root every template shares: the pull moves it, the collider catches the touch, the
// animator scrubs the opening.
CheatObject* Root(const std::string& name, Transform* parent, glm::vec3 colliderSize, glm::vec3 colliderCentre,
                  int liftIndex, const std::string& controller) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<BoxCollider>(colliderSize, colliderCentre);
    auto* info = go->AddComponent<ColliderInfo>();
    info->Type = GameParams::ObjType::CheatObj;
    info->RootObj = go;
    auto* obj = go->AddComponent<CheatObject>();
    obj->Info = info;
    obj->_liftPosIndex = liftIndex;
    obj->_animator = ui::AddAnimator(go, controller);
    return obj;
}

// What is written inside: the text (the answer, or the template's own words) and the five mark
// sprites in the top-right corner, all lying in the parent's XZ plane facing +y with their top
// towards +z. `width` x `depth` is the writable area.
void Writing(CheatObject* obj, Transform* face, const std::string& ownText, glm::vec4 ink, float width, float depth) {
    auto* textGo = Group("Text", face, {0.0f, 0.0005f, -depth * 0.08f}, {90.0f, 0.0f, 0.0f});
    auto* text = textGo->AddComponent<WorldText>();
    text->SetText(ownText);
    text->SetColor(ink);
    text->SetLineHeight(depth * 0.34f);
    text->SetMaxWidth(width * 0.92f);
    text->SetSortingOrder(2);
    obj->_txtAnswer = text;

    SpritePtr sprites[5] = {marks::Star(), marks::Face(0), marks::Face(1), marks::Face(2), marks::Poop()};
    const float size = std::min(width, depth) * 0.34f;
    for (int i = 0; i < 5; ++i) {
        auto* m = Group("Mark" + std::to_string(i), face,
                        {width * 0.5f - size * 0.55f, 0.001f, depth * 0.5f - size * 0.55f}, {90.0f, 0.0f, -12.0f});
        auto* r = m->AddComponent<SpriteRenderer>(sprites[i]);
        r->sortingOrder = 1;
        // Sprites are 4 cm; fit the corner.
        m->GetTransform()->SetLocalScale(glm::vec3(size / 0.04f));
        m->SetActive(false);
        obj->_marks.emplace_back(m);
    }
}

// ---- pencil case: an open tray with a lid hinged at the back; a slip lies inside.
GameObject* PencilCase(Transform* parent) {
    const float w = 0.17f, h = 0.04f, d = 0.065f, t = 0.005f;
    CheatObject* obj = Root("CheatPencilCase", parent, {w + 0.01f, h + 0.02f, d + 0.01f}, {0.0f, h * 0.5f, 0.0f}, 0,
                            "CheatPencilCase");
    Transform* root = obj->GetTransform();
    const glm::vec4 shell{0.16f, 0.42f, 0.78f, 1.0f}, lining{0.10f, 0.22f, 0.45f, 1.0f};
    // A hair wider than the walls, so the lining shows as a seam rather than fighting their faces.
    Box("Bottom", root, {0.0f, t * 0.5f, 0.0f}, {w + 0.001f, t, d + 0.001f}, lining);
    Box("Front", root, {0.0f, h * 0.5f, -d * 0.5f + t * 0.5f}, {w, h, t}, shell);
    Box("Back", root, {0.0f, h * 0.5f, d * 0.5f - t * 0.5f}, {w, h, t}, shell);
    Box("Left", root, {-w * 0.5f + t * 0.5f, h * 0.5f, 0.0f}, {t, h, d}, shell);
    Box("Right", root, {w * 0.5f - t * 0.5f, h * 0.5f, 0.0f}, {t, h, d}, shell);
    auto* lid = Group("Lid", root, {0.0f, h, d * 0.5f});
    Box("LidShell", lid->GetTransform(), {0.0f, 0.005f, -d * 0.5f}, {w + 0.004f, 0.01f, d + 0.004f}, shell);
    Box("Zip", lid->GetTransform(), {0.0f, 0.0105f, -d * 0.5f}, {w * 0.9f, 0.002f, 0.006f}, {0.95f, 0.85f, 0.2f, 1.0f});
    auto* inside = Group("Inside", root, {0.0f, t, 0.0f});
    WritingGround(Box("Slip", inside->GetTransform(), {0.0f, 0.001f, 0.0f}, {w - 3 * t, 0.002f, d - 3 * t}, kPaper));
    auto* face = Group("Face", inside->GetTransform(), {0.0f, 0.0025f, 0.0f});
    Writing(obj, face->GetTransform(), "empty!", kPencil, w - 3 * t, d - 3 * t);
    inside->SetActive(false);
    return obj->GetGameObject();
}

// ---- folded note: the right half lies folded over the left; unfolding turns it about the fold.
GameObject* Note(Transform* parent) {
    const float w = 0.055f, d = 0.12f, t = 0.002f;
    CheatObject* obj = Root("CheatNote", parent, {w + 0.01f, 0.02f, d + 0.01f}, {-w * 0.5f, 0.005f, 0.0f}, 1,
                            "CheatNote");
    Transform* root = obj->GetTransform();
    WritingGround(Box("Half", root, {-w * 0.5f, t * 0.5f, 0.0f}, {w, t, d}, kPaper));
    const glm::vec4 rule{0.65f, 0.78f, 0.95f, 1.0f};
    const float onPaper = t + 0.0002f;
    auto* lined = Group("RuleLined", root, {0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 4; ++i)
        WritingGround(Box("Rule", lined->GetTransform(), {-w * 0.5f, onPaper, -d * 0.35f + d * 0.23f * float(i)},
                          {w * 0.9f, 0.0004f, 0.0015f}, rule));
    // The other rulings a note may be bought with, built hidden: the look in use shows its own.
    auto* grid = Group("RuleGrid", root, {0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 3; ++i)
        WritingGround(Box("GridRule", grid->GetTransform(), {-w * 0.5f + w * 0.28f * float(i - 1), onPaper, 0.0f},
                          {0.0012f, 0.0004f, d * 0.9f}, rule));
    auto* dots = Group("RuleDots", root, {0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            WritingGround(Box("Rule", dots->GetTransform(),
                              {-w * 0.5f + w * 0.22f * (float(j) - 1.5f), onPaper, -d * 0.35f + d * 0.23f * float(i)},
                              {0.002f, 0.0004f, 0.002f}, rule));
    auto* margin = Group("RuleMargin", root, {0.0f, 0.0f, 0.0f});
    WritingGround(Box("Margin", margin->GetTransform(), {-w * 0.86f, onPaper + 0.0001f, 0.0f}, {0.0012f, 0.0004f, d * 0.9f},
                      {0.90f, 0.45f, 0.45f, 1.0f}));
    auto* stamp = Group("RuleStamp", root, {0.0f, 0.0f, 0.0f});
    WritingGround(Box("Stamp", stamp->GetTransform(), {-w * 0.2f, onPaper + 0.0001f, d * 0.4f}, {0.008f, 0.0004f, 0.008f},
                      {1.0f, 0.79f, 0.16f, 1.0f}));
    auto* staves = Group("RuleStaves", root, {0.0f, 0.0f, 0.0f});
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 5; ++i)
            WritingGround(Box("Rule", staves->GetTransform(),
                              {-w * 0.5f, onPaper, -d * 0.3f + d * 0.5f * float(s) + d * 0.035f * float(i)},
                              {w * 0.9f, 0.0004f, 0.0008f}, rule));
    for (GameObject* hidden : {grid, dots, margin, stamp, staves}) hidden->SetActive(false);
    auto* flap = Group("Flap", root, {0.0f, 2.0f * t, 0.0f}, {0.0f, 0.0f, 180.0f});
    WritingGround(Box("FlapHalf", flap->GetTransform(), {w * 0.5f, t * 0.5f, 0.0f}, {w, t, d}, {0.96f, 0.95f, 0.88f, 1.0f}));
    auto* inside = Group("Inside", root, {0.0f, 3.0f * t, 0.0f});
    Writing(obj, inside->GetTransform(), "hehe", kPencil, 2.0f * w * 0.95f, d * 0.9f);
    inside->SetActive(false);
    return obj->GetGameObject();
}

// ---- eraser: a paper label stuck on its underside shows when it turns over.
GameObject* Eraser(Transform* parent) {
    const float w = 0.10f, h = 0.026f, d = 0.05f;
    CheatObject* obj = Root("CheatEraser", parent, {w + 0.01f, h + 0.02f, d + 0.01f}, {0.0f, h * 0.5f, 0.0f}, 2,
                            "CheatEraser");
    // Turning over is a half turn about z through the middle of the eraser, so the body's
    // origin sits at its centre (the opening clip keeps it there, lifting it on the way).
    auto* body = Group("Body", obj->GetTransform(), {0.0f, h * 0.5f, 0.0f});
    Transform* b = body->GetTransform();
    Box("Rubber", b, {0.0f, 0.0f, 0.0f}, {w, h, d}, {0.97f, 0.97f, 0.95f, 1.0f});
    Box("Sleeve", b, {0.012f, 0.0f, 0.0f}, {w * 0.62f, h + 0.002f, d + 0.002f}, {0.20f, 0.45f, 0.85f, 1.0f});
    Box("Stripe", b, {0.012f, h * 0.5f + 0.0012f, 0.0f}, {w * 0.62f, 0.0005f, d * 0.3f}, {0.95f, 0.95f, 0.98f, 1.0f});
    // The sleeve wraps the underside too, and ink straight on its blue is lost in a dim room:
    // the label covers the underside, sleeve and all, on the outside of the sleeve.
    auto* under = Group("Under", b, {0.0f, -h * 0.5f - 0.001f, 0.0f});
    under->GetTransform()->SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
    const float labelW = w * 0.94f, labelD = d * 0.9f, labelT = 0.0006f;
    WritingGround(Box("Label", under->GetTransform(), {0.0f, labelT * 0.5f, 0.0f}, {labelW, labelT, labelD}, kPaper));
    auto* face = Group("Face", under->GetTransform(), {0.0f, labelT, 0.0f});
    Writing(obj, face->GetTransform(), "???", kPencil, labelW, labelD);
    under->SetActive(false);
    return obj->GetGameObject();
}

// ---- palm: a loose fist, palm up, that opens to show what is written on it.
GameObject* Palm(Transform* parent) {
    CheatObject* obj = Root("CheatPalm", parent, {0.10f, 0.06f, 0.18f}, {0.0f, 0.02f, -0.02f}, 3, "CheatPalm");
    Transform* root = obj->GetTransform();
    // Low sleeve: it is nearest the eye and must not hide the hand.
    Box("Sleeve", root, {0.0f, 0.011f, -0.085f}, {0.07f, 0.022f, 0.05f}, {0.95f, 0.95f, 0.97f, 1.0f});
    Box("Cuff", root, {0.0f, 0.012f, -0.058f}, {0.072f, 0.024f, 0.008f}, {0.18f, 0.24f, 0.40f, 1.0f});
    auto* palm = Group("Palm", root, {0.0f, 0.012f, 0.0f});
    Transform* p = palm->GetTransform();
    // The whole hand is lit alike, so the palm that carries the writing does not stand out.
    WritingGround(Box("PalmFlesh", p, {0.0f, 0.0f, 0.0f}, {0.078f, 0.02f, 0.09f}, kSkin));
    const float lengths[4] = {0.055f, 0.065f, 0.062f, 0.048f};
    for (int i = 0; i < 4; ++i) {
        auto* f = Group("F" + std::to_string(i + 1), p, {-0.028f + 0.0187f * float(i), 0.002f, 0.045f}, {-165.0f, 0.0f, 0.0f});
        WritingGround(Box("Finger", f->GetTransform(), {0.0f, 0.0f, lengths[i] * 0.5f}, {0.016f, 0.015f, lengths[i]}, kFingers));
    }
    auto* thumb = Group("Thumb", p, {0.04f, 0.0f, -0.018f}, {0.0f, 25.0f, 150.0f});
    WritingGround(Box("ThumbFlesh", thumb->GetTransform(), {0.022f, 0.0f, 0.0f}, {0.045f, 0.017f, 0.019f}, kFingers));
    auto* inside = Group("Inside", p, {0.0f, 0.0105f, 0.0f});
    Writing(obj, inside->GetTransform(), "oops", {0.10f, 0.15f, 0.55f, 1.0f}, 0.072f, 0.085f);
    inside->SetActive(false);
    return obj->GetGameObject();
}

// ---- ruler: a strip of paper taped along its back shows when it rolls over about its length.
GameObject* Ruler(Transform* parent) {
    const float w = 0.165f, h = 0.004f, d = 0.04f;
    CheatObject* obj = Root("CheatRuler", parent, {w + 0.01f, 0.02f, d + 0.01f}, {0.0f, 0.005f, 0.0f}, 4, "CheatRuler");
    // Rolling over is a half turn about x through the ruler's middle, so the body's origin sits
    // at its centre.
    auto* body = Group("Body", obj->GetTransform(), {0.0f, h * 0.5f, 0.0f});
    Transform* b = body->GetTransform();
    Box("Plastic", b, {0.0f, 0.0f, 0.0f}, {w, h, d}, {0.55f, 0.82f, 0.90f, 1.0f});
    // Ticks along the near edge, longer every fifth, and the numbers' band along the far one.
    for (int i = 0; i <= 15; ++i)
        Box("Tick", b, {-w * 0.45f + w * 0.06f * float(i), h * 0.5f + 0.0002f, -d * 0.5f + (i % 5 == 0 ? 0.008f : 0.005f)},
            {0.0008f, 0.0004f, i % 5 == 0 ? 0.016f : 0.01f}, {0.12f, 0.14f, 0.20f, 1.0f});
    Box("Band", b, {0.0f, h * 0.5f + 0.0002f, d * 0.3f}, {w * 0.9f, 0.0004f, 0.004f}, {0.12f, 0.14f, 0.20f, 1.0f});
    auto* back = Group("Back", b, {0.0f, -h * 0.5f - 0.0005f, 0.0f});
    back->GetTransform()->SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(1, 0, 0)));
    const float stripW = w * 0.94f, stripD = d * 0.86f, stripT = 0.0005f;
    WritingGround(Box("Tape", back->GetTransform(), {0.0f, stripT * 0.5f, 0.0f}, {stripW, stripT, stripD}, kPaper));
    auto* face = Group("Face", back->GetTransform(), {0.0f, stripT, 0.0f});
    Writing(obj, face->GetTransform(), "cm", kPencil, stripW, stripD);
    back->SetActive(false);
    return obj->GetGameObject();
}

// ---- calculator: its slide-on cover, hinged along the left edge, swings open like a book; a slip
// is tucked inside the cover.
GameObject* Calculator(Transform* parent) {
    const float w = 0.08f, h = 0.014f, d = 0.12f, coverT = 0.004f;
    CheatObject* obj = Root("CheatCalculator", parent, {w + 0.01f, h + coverT + 0.02f, d + 0.01f},
                            {0.0f, (h + coverT) * 0.5f, 0.0f}, 5, "CheatCalculator");
    Transform* root = obj->GetTransform();
    const glm::vec4 shell{0.22f, 0.23f, 0.26f, 1.0f}, key{0.80f, 0.80f, 0.82f, 1.0f};
    Box("Case", root, {0.0f, h * 0.5f, 0.0f}, {w, h, d}, shell);
    Box("Screen", root, {0.0f, h + 0.0005f, d * 0.3f}, {w * 0.8f, 0.001f, d * 0.2f}, {0.62f, 0.70f, 0.58f, 1.0f});
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            Box("Key", root, {-w * 0.33f + w * 0.22f * float(c), h + 0.001f, d * 0.08f - d * 0.14f * float(r)},
                {w * 0.15f, 0.002f, d * 0.09f}, c == 3 ? glm::vec4{0.90f, 0.50f, 0.20f, 1.0f} : key);
    // The cover turns about its hinge on the case's left edge.
    auto* cover = Group("Cover", root, {-w * 0.5f, h + coverT * 0.5f, 0.0f});
    Transform* c = cover->GetTransform();
    Box("CoverShell", c, {w * 0.5f, 0.0f, 0.0f}, {w + 0.003f, coverT, d + 0.003f}, {0.70f, 0.18f, 0.22f, 1.0f});
    Box("Brand", c, {w * 0.5f, coverT * 0.5f + 0.0003f, d * 0.32f}, {w * 0.5f, 0.0005f, 0.01f}, {0.92f, 0.88f, 0.80f, 1.0f});
    // The slip lies on the cover's inside, which faces up once the cover lies open.
    auto* inside = Group("Inside", c, {w * 0.5f, -coverT * 0.5f - 0.0005f, 0.0f});
    inside->GetTransform()->SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
    const float slipW = w * 0.92f, slipD = d * 0.9f, slipT = 0.0005f;
    WritingGround(Box("Slip", inside->GetTransform(), {0.0f, slipT * 0.5f, 0.0f}, {slipW, slipT, slipD}, kPaper));
    auto* face = Group("Face", inside->GetTransform(), {0.0f, slipT, 0.0f});
    Writing(obj, face->GetTransform(), "= ?", kPencil, slipW, slipD);
    inside->SetActive(false);
    return obj->GetGameObject();
}

struct Template {
    const char* name;
    std::function<GameObject*(Transform*)> build;
};
const std::vector<Template>& Templates() {
    static const std::vector<Template> t = {
        {"CheatPencilCase", PencilCase}, {"CheatNote", Note},           {"CheatEraser", Eraser},
        {"CheatPalm", Palm},             {"CheatRuler", Ruler},         {"CheatCalculator", Calculator}};
    return t;
}

} // namespace

const std::vector<std::string>& CheatObjectPrefabNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (auto& t : Templates()) n.push_back(t.name);
        return n;
    }();
    return names;
}

void RegisterCheatObjectPrefabs() {
    for (auto& t : Templates()) Prefab::Register(t.name, [b = t.build](Transform* p) { return deskskins::ApplyInUse(b(p)); });
}

} // namespace content
