#include "content/GamingScreen.h"

#include <string>
#include "content/UiKit.h"
#include "content/screens/ScreenKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/effects/FlyText.h"
#include "game/stage/UIGaming.h"
#include "game/ui/general/LevelView.h"

using namespace engine;
using namespace content::screens;

namespace content {
namespace {

constexpr glm::vec4 kGaugeBack{0.10f, 0.12f, 0.18f, 0.55f};
constexpr glm::vec4 kGaugeFill{0.99f, 0.78f, 0.16f, 1.0f};

void Outline(GameObject* go, glm::vec4 color, glm::vec2 distance) {
    if (auto* s = go->AddComponent<Shadow>()) {
        s->SetEffectColor(color);
        s->SetEffectDistance(distance);
    }
}

} // namespace

UIGaming* BuildGamingScreen(GameObject& canvas) {
    GameObject* root = Fill(canvas.GetTransform(), "UIGaming");
    Transform* r = root->GetTransform();

    // The play-time bar along the top: stage number and score gauge. Hidden with the answer
    // buttons, so it does not crowd the title.
    GameObject* hud = Fill(r, "Hud");
    Transform* h = hud->GetTransform();
    GameObject* pill = Node(h, "StagePill", {0.0f, 1.0f}, {200.0f, -95.0f}, {340.0f, 100.0f});
    RoundPanel(pill, {0.10f, 0.12f, 0.18f, 0.78f}, 50)->SetRaycastTarget(false);
    GameObject* levelGo = Node(pill->GetTransform(), "Level", {0.5f, 0.5f}, {0.0f, 0.0f}, {320.0f, 90.0f});
    Text* levelText = Label(levelGo, "STAGE 1", 54.0f, colors::White, true);
    auto* level = levelGo->AddComponent<UITemplate::Scripts::General::LevelView>();
    level->SetParts({levelText, "STAGE "});

    // The score gauge, one segment per question; the fill covers the right answers.
    GameObject* gauge = Node(h, "Gauge", {0.5f, 1.0f}, {170.0f, -95.0f}, {620.0f, 56.0f});
    RoundPanel(gauge, kGaugeBack, 28)->SetRaycastTarget(false);
    GameObject* fillGo = Node(gauge->GetTransform(), "Fill", {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 40.0f});
    Image* fill = ui::AddImage(Rect(fillGo), kGaugeFill);
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillOrigin(Image::kOriginLeft);
    fill->SetFillAmount(0.0f);
    fill->SetRaycastTarget(false);
    // One pip per question under the bar; InitGauge shows and spreads as many as the paper has.
    std::vector<Ref<GameObject>> segments;
    GameObject* pips = Node(gauge->GetTransform(), "Pips", {0.5f, 0.0f}, {0.0f, -22.0f}, {600.0f, 24.0f});
    constexpr int kMaxSegments = 8;
    for (int j = 0; j < kMaxSegments; ++j) {
        GameObject* seg = Node(pips->GetTransform(), "Part" + std::to_string(j), {0.0f, 0.5f}, {0.0f, 0.0f}, {22.0f, 22.0f});
        Disc(seg, {1.0f, 1.0f, 1.0f, 0.9f})->SetRaycastTarget(false);
        segments.emplace_back(seg);
    }

    // The question balloon above the watcher, with a tail pointing at him. Its tail stops short
    // of his head: his face and the question mark beside it are the warning the player watches.
    GameObject* balloon = Node(r, "Question", {0.5f, 1.0f}, {0.0f, -245.0f}, {960.0f, 176.0f});
    GameObject* body = Node(balloon->GetTransform(), "Body", {0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, 176.0f});
    RoundPanel(body, colors::White, 60)->SetRaycastTarget(false);
    Outline(body, {0.0f, 0.0f, 0.0f, 0.25f}, {0.0f, -8.0f});
    GameObject* tail = Node(body->GetTransform(), "Tail", {0.5f, 0.0f}, {0.0f, -6.0f}, {40.0f, 40.0f});
    ui::AddImage(Rect(tail), colors::White)->SetRaycastTarget(false);
    tail->GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    GameObject* qText = Node(body->GetTransform(), "Text", {0.5f, 0.5f}, {0.0f, 0.0f}, {880.0f, 160.0f});
    Text* question = Label(qText, "", 58.0f, colors::Ink, true);
    Animator* balloonAnim = ui::AddAnimator(balloon, "Balloon");

    // The two answers, between the objects on the desk and the advert banner.
    std::array<Ref<Button>, 2> buttons;
    std::array<Ref<Image>, 2> images;
    std::array<Ref<Text>, 2> texts;
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -265.0f : 265.0f;
        Button* b = LabelButton(r, i == 0 ? "AnswerA" : "AnswerB", "", colors::White, {0.5f, 0.0f}, {x, 218.0f},
                                {500.0f, 112.0f}, 52.0f);
        buttons[static_cast<size_t>(i)] = Ref<Button>(b);
        // The colour of the button's face tells right from wrong after a press.
        images[static_cast<size_t>(i)] = Ref<Image>(dynamic_cast<Image*>(b->TargetGraphic()));
        Text* t = b->GetGameObject()->GetComponentInChildren<Text>(true);
        if (t) t->SetColor(colors::Ink);
        texts[static_cast<size_t>(i)] = Ref<Text>(t);
    }

    auto* screen = root->AddComponent<UIGaming>();
    screen->LevelView = Ref<UITemplate::Scripts::General::LevelView>(level);
    screen->_buttonColor = {colors::White, glm::vec4{0.0f, 0.87f, 0.26f, 1.0f}, glm::vec4{0.94f, 0.26f, 0.27f, 1.0f}};
    screen->_btnAnswer = buttons;
    screen->_imgButton = images;
    screen->_txtAnswer = texts;
    screen->_txtQuestion = Ref<Text>(question);
    screen->_question = Ref<GameObject>(balloon);
    screen->_questionAnim = Ref<Animator>(balloonAnim);
    screen->_imgGauge = Ref<Image>(fill);
    screen->_gaugePart = segments;
    screen->_hud = Ref<GameObject>(hud);
    return screen;
}

void RegisterStageEffectPrefabs() {
    // The word that floats up from the watcher after an answer.
    Prefab::Register("FlyText", [](Transform* parent) {
        GameObject* go = Node(parent, "FlyText", {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 160.0f});
        Text* t = Label(go, "", 110.0f, colors::White, true);
        Outline(go, {0.05f, 0.06f, 0.10f, 0.85f}, {5.0f, -5.0f});
        auto* fly = go->AddComponent<FlyText>();
        fly->FlyTxt = Ref<Text>(t);
        return go;
    });
    // The burst over a perfect paper.
    Prefab::Register("EffGoal", [](Transform* parent) {
        GameObject* go = Node(parent, "EffGoal", {0.5f, 0.5f}, {0.0f, 80.0f}, {1000.0f, 260.0f});
        Label(go, "PERFECT!", 170.0f, colors::Gold, true);
        Outline(go, {0.45f, 0.25f, 0.0f, 1.0f}, {7.0f, -7.0f});
        go->GetTransform()->SetLocalScale(glm::vec3(0.2f));
        DOScale(go->GetTransform(), 1.0f, 0.45f)->SetEase(Ease::OutBack)->SetLink(go);
        return go;
    });
    // The puff where a cheat object appears on the desk.
    Prefab::Register("Smoke", [](Transform* parent) {
        GameObject* go = GameObject::Create("Smoke", parent);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->duration = 0.4f;
        ps->looping = false;
        ps->rateOverTime = 0.0f;
        ps->bursts = {{0.0f, 14}};
        ps->shape = ParticleSystem::Shape::Sphere;
        ps->shapeRadius = 0.03f;
        ps->startLifetime = {0.25f, 0.45f};
        ps->startSpeed = {0.15f, 0.35f};
        ps->startSize = {0.025f, 0.05f};
        ps->startColor = {1.0f, 1.0f, 1.0f, 0.8f};
        Object::Destroy(go, 0.8f);
        return go;
    });
}

} // namespace content
