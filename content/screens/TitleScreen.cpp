#include <string>
#include <vector>
#include "content/ScreenBuilders.h"
#include "content/UiKit.h"
#include "content/screens/ScreenKit.h"
#include "engine/core/GameObject.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/general/CoinView.h"
#include "game/ui/general/LevelView.h"
#include "game/ui/general/ProgressLinearGauge.h"
#include "game/ui/title/ButtonClickGameBeginInteraction.h"
#include "game/ui/title/ProgressGaugeView.h"
#include "game/ui/title/ProgressPoint.h"
#include "game/ui/title/ProgressPointView.h"
#include "game/ui/title/UIMain.h"
#include "game/ui/title/UITitle.h"
#include "game/ui/title/enhance/EnhanceButton.h"
#include "game/ui/title/enhance/EnhanceButtonsView.h"

using namespace engine;
using namespace content::screens;
namespace General = UITemplate::Scripts::General;
namespace Progress = UITemplate::Parts::Scripts::Title::Progress;
namespace Enhance = UITemplate::Parts::Scripts::Title::Enhance;

namespace content {

namespace {

// Coin read-outs spell the amount out up to here ("12,400"); only beyond it do they shorten.
constexpr float kCoinsInFullBelow = 1000000.0f;

General::LevelView* StageReadout(Transform* parent, glm::vec2 anchor, glm::vec2 pos, float size) {
    GameObject* go = Node(parent, "Level", anchor, pos, {900.0f, size * 1.4f});
    Text* text = Label(go, "STAGE 1", size, colors::Ink, true);
    auto* view = go->AddComponent<General::LevelView>();
    view->SetParts({text, "STAGE "});
    return view;
}

// A strip of stage markers with a gauge under it. Nothing drives it yet, so the title keeps it
// hidden; a caller that feeds it shows it.
void ProgressStrip(Transform* parent, Progress::ProgressPointView*& pointsOut, Progress::ProgressGaugeView*& gaugeOut) {
    GameObject* strip = Node(parent, "Progress", {0.5f, 1.0f}, {0.0f, -380.0f}, {700.0f, 120.0f});
    std::vector<Progress::ProgressPoint*> points;
    for (int i = 0; i < 5; ++i) {
        GameObject* p = Node(strip->GetTransform(), "Point" + std::to_string(i), {0.5f, 0.5f},
                             {-280.0f + 140.0f * static_cast<float>(i), 20.0f}, {70.0f, 70.0f});
        Disc(p, colors::Quiet)->SetRaycastTarget(false);
        GameObject* next = Fill(p->GetTransform(), "Next", 8.0f);
        Disc(next, colors::Blue)->SetRaycastTarget(false);
        GameObject* clear = Fill(p->GetTransform(), "Clear", 8.0f);
        Disc(clear, colors::Go)->SetRaycastTarget(false);
        GameObject* boss = Node(p->GetTransform(), "Boss", {0.5f, 1.0f}, {0.0f, 20.0f}, {60.0f, 40.0f});
        Label(boss, "!", 40.0f, colors::Alarm, true);
        auto* point = p->AddComponent<Progress::ProgressPoint>();
        point->SetParts({next, clear, boss});
        points.push_back(point);
    }
    auto* view = strip->AddComponent<Progress::ProgressPointView>();
    view->SetPoints(points);
    GameObject* bar = Node(strip->GetTransform(), "Gauge", {0.5f, 0.5f}, {0.0f, -45.0f}, {600.0f, 16.0f});
    ui::AddImage(Rect(bar), colors::Quiet)->SetRaycastTarget(false);
    GameObject* fill = Fill(bar->GetTransform(), "Fill");
    Image* fillImage = ui::AddImage(Rect(fill), colors::Go);
    fillImage->SetType(Image::Type::Filled);
    fillImage->SetFillMethod(Image::FillMethod::Horizontal);
    fillImage->SetRaycastTarget(false);
    auto* gauge = strip->AddComponent<Progress::ProgressGaugeView>();
    gauge->SetGaugeImage(fillImage);
    strip->SetActive(false);
    pointsOut = view;
    gaugeOut = gauge;
}

// One level-up button: a raised face, green when payable and grey when not, with its name, level
// and price; an advert badge in the corner, and a banner for the top level.
Enhance::EnhanceButton* EnhanceButtonLook(Transform* parent, const std::string& name, const std::string& caption,
                                          float x) {
    const glm::vec2 size{240.0f, 200.0f};
    GameObject* go = Node(parent, name, {0.5f, 0.5f}, {x, 0.0f}, size);
    // The touch area; the looks draw over it.
    Image* hit = RoundPanel(go, {1.0f, 1.0f, 1.0f, 0.0f}, 36);
    auto* button = go->AddComponent<Button>();
    button->SetTargetGraphic(hit);
    button->SetTransition(Selectable::Transition::None);

    auto look = [&](const std::string& lookName, glm::vec4 color) {
        GameObject* l = Fill(go->GetTransform(), lookName);
        GameObject* lip = Node(l->GetTransform(), "Lip", {0.5f, 0.5f}, {0.0f, -10.0f}, size);
        RoundPanel(lip, {color.r * 0.72f, color.g * 0.72f, color.b * 0.72f, 1.0f})->SetRaycastTarget(false);
        RoundPanel(Fill(l->GetTransform(), "Face"), color)->SetRaycastTarget(false);
        return l;
    };
    GameObject* on = look("On", colors::Go);
    GameObject* off = look("Off", colors::Quiet);
    off->SetActive(false);

    Label(Node(go->GetTransform(), "Caption", {0.5f, 1.0f}, {0.0f, -40.0f}, {220.0f, 50.0f}), caption, 34.0f,
          colors::White, true);
    GameObject* levelGo = Node(go->GetTransform(), "Level", {0.5f, 0.5f}, {0.0f, 8.0f}, {220.0f, 64.0f});
    Text* levelText = Label(levelGo, "Lv 1", 54.0f, colors::White, true);
    auto* level = levelGo->AddComponent<General::LevelView>();
    level->SetParts({levelText, "Lv "});
    General::CoinView* cost =
        CoinReadout(go->GetTransform(), "Cost", {0.5f, 0.0f}, {10.0f, 44.0f}, 48.0f, colors::White);

    // Astride the top corner, clear of the caption.
    GameObject* ad = Node(go->GetTransform(), "AdBadge", {1.0f, 1.0f}, {-12.0f, 10.0f}, {80.0f, 46.0f});
    RoundPanel(ad, colors::Video, 24)->SetRaycastTarget(false);
    Label(Fill(ad->GetTransform(), "Text"), "AD", 30.0f, colors::White, true);
    ad->SetActive(false);

    GameObject* max = Fill(go->GetTransform(), "Max");
    RoundPanel(max, colors::Gold)->SetRaycastTarget(false);
    Label(Fill(max->GetTransform(), "Text"), "MAX", 72.0f, colors::GoldDark, true);
    max->SetActive(false);

    auto* view = go->AddComponent<Enhance::EnhanceButton>();
    Enhance::EnhanceButton::Parts parts;
    parts.buttonImageON = on;
    parts.buttonImageOFF = off;
    parts.nowLevelView = level;
    parts.needResourceView = cost;
    parts.showAdView = ad;
    parts.maxLevelView = max;
    view->SetParts(parts);
    return view;
}

// The row of four level-up buttons between the sheet and the call to action. The game registers
// no level-up controllers, and buttons without one would only mislead, so the row is built hidden
// and the title shows it when controllers arrive.
void EnhanceRow(Transform* parent) {
    GameObject* row = Node(parent, "EnhanceButtons", {0.5f, 0.5f}, {0.0f, -90.0f}, {1040.0f, 210.0f});
    const char* captions[] = {"NUMBER", "MERGE", "INCOME", "NEXT"};
    std::vector<Enhance::EnhanceButton*> buttons;
    for (int i = 0; i < 4; ++i)
        buttons.push_back(EnhanceButtonLook(row->GetTransform(), std::string("Enhance") + std::to_string(i), captions[i],
                                            -390.0f + 260.0f * static_cast<float>(i)));
    row->AddComponent<Enhance::EnhanceButtonsView>()->SetButtons(buttons);
    row->SetActive(false);
}

// A pointing hand: a fist with the index finger up, outlined so it reads on any background.
void Hand(Transform* parent) {
    auto part = [&](const std::string& name, glm::vec2 pos, glm::vec2 size, glm::vec4 color, int radius) {
        RoundPanel(Node(parent, name, {0.5f, 0.5f}, pos, size), color, radius)->SetRaycastTarget(false);
    };
    const float o = 10.0f; // outline width
    part("FingerOutline", {-20.0f, 60.0f}, {70.0f + 2 * o, 180.0f + 2 * o}, colors::Ink, 24);
    part("FistOutline", {0.0f, -60.0f}, {150.0f + 2 * o, 150.0f + 2 * o}, colors::Ink, 36);
    part("Finger", {-20.0f, 60.0f}, {70.0f, 180.0f}, colors::White, 24);
    part("Fist", {0.0f, -60.0f}, {150.0f, 150.0f}, colors::White, 36);
    part("Knuckle1", {20.0f, -10.0f}, {8.0f, 50.0f}, colors::Quiet, 24);
    part("Knuckle2", {55.0f, -10.0f}, {8.0f, 50.0f}, colors::Quiet, 24);
}

} // namespace

UITemplate::UITitle* BuildTitleScreen(GameObject& canvas) {
    GameObject* root = Fill(canvas.GetTransform(), "UITitle");
    Transform* r = root->GetTransform();

    // The whole screen is the start button; what sits on top of it (settings) takes its own taps.
    GameObject* tapArea = Fill(r, "TapToStart");
    ui::AddImage(Rect(tapArea), {0.0f, 0.0f, 0.0f, 0.0f});
    auto* tapButton = tapArea->AddComponent<Button>();
    tapButton->SetTransition(Selectable::Transition::None);
    tapArea->AddComponent<Assets::UITemplate::Parts::Scripts::Title::Interact::ButtonClickGameBeginInteraction>();

    // Top bar: coins on the left, settings on the right.
    GameObject* coinPill = Node(r, "CoinPill", {0.0f, 1.0f}, {250.0f, -110.0f}, {420.0f, 110.0f});
    RoundPanel(coinPill, {1.0f, 1.0f, 1.0f, 0.85f}, 60)->SetRaycastTarget(false);
    General::CoinView* coins = CoinReadout(coinPill->GetTransform(), "CoinView", {0.5f, 0.5f}, {0.0f, 0.0f}, 80.0f);
    Button* settings = LabelButton(r, "SettingsButton", "\xE2\x9A\x99", colors::Blue, {1.0f, 1.0f}, {-110.0f, -110.0f},
                                   {130.0f, 130.0f}, 84.0f);
    coins->SetFullBelow(kCoinsInFullBelow);
    // Where coins are spent, under the top bar and clear of the sheet, far from the call to
    // action: a tap meant to start never lands on them.
    Button* shop = LabelButton(r, "ShopButton", "SHOP", colors::Go, {0.0f, 1.0f}, {200.0f, -265.0f}, {320.0f, 120.0f}, 56.0f);
    Button* capsule =
        LabelButton(r, "CapsuleButton", "CAPSULES", colors::Alarm, {1.0f, 1.0f}, {-200.0f, -265.0f}, {320.0f, 120.0f}, 50.0f);

    // The name of the game on a sheet of paper, with the stage under it.
    GameObject* sheet = Node(r, "Sheet", {0.5f, 0.5f}, {0.0f, 330.0f}, {900.0f, 560.0f});
    RoundPanel(sheet, colors::Paper, 60)->SetRaycastTarget(false);
    Transform* s = sheet->GetTransform();
    Label(Node(s, "Name", {0.5f, 1.0f}, {0.0f, -140.0f}, {860.0f, 170.0f}), "CRIB SHEET", 130.0f, colors::Ink, true);
    // The whole rule in two lines: what to do, and what not to get caught doing.
    Label(Node(s, "Tagline", {0.5f, 1.0f}, {0.0f, -268.0f}, {860.0f, 110.0f}),
          "Hold an object to peek at the answer.\nLet go before he turns round!", 38.0f, colors::SoftInk);
    GameObject* rule = Node(s, "Rule", {0.5f, 1.0f}, {0.0f, -330.0f}, {700.0f, 6.0f});
    ui::AddImage(Rect(rule), colors::Alarm)->SetRaycastTarget(false);
    General::LevelView* level = StageReadout(s, {0.5f, 0.0f}, {0.0f, 120.0f}, 96.0f);

    Progress::ProgressPointView* points = nullptr;
    Progress::ProgressGaugeView* gauge = nullptr;
    ProgressStrip(r, points, gauge);

    // The call to action: a finger tapping a ripple, and the words.
    GameObject* hint = Node(r, "Hint", {0.5f, 0.0f}, {0.0f, 600.0f}, {400.0f, 400.0f});
    GameObject* ripple = Node(hint->GetTransform(), "Ripple", {0.5f, 0.5f}, {0.0f, 110.0f}, {120.0f, 120.0f});
    ui::AddImage(Rect(ripple), {1.0f, 1.0f, 1.0f, 0.9f}, ui::Ring(128, 0.74f))->SetRaycastTarget(false);
    DOScale(ripple->GetTransform(), 1.8f, 0.9f)->SetEase(Ease::OutQuad)->SetLoops(-1, LoopType::Restart)->SetLink(ripple);
    GameObject* finger = Node(hint->GetTransform(), "Finger", {0.5f, 0.5f}, {0.0f, -40.0f}, {200.0f, 300.0f});
    Hand(finger->GetTransform());
    DOLocalMoveY(finger->GetTransform(), finger->GetTransform()->LocalPosition().y + 30.0f, 0.45f)
        ->SetEase(Ease::InOutSine)
        ->SetLoops(-1, LoopType::Yoyo)
        ->SetLink(finger);

    GameObject* band = Node(r, "TapBand", {0.5f, 0.0f}, {0.0f, 290.0f}, {1200.0f, 150.0f});
    ui::AddImage(Rect(band), {0.10f, 0.12f, 0.20f, 0.55f})->SetRaycastTarget(false);
    GameObject* words = Node(band->GetTransform(), "Words", {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 140.0f});
    Label(words, "TAP TO START", 92.0f, colors::White, true);
    Pulse(words, 1.07f, 1.0f);

    // Last, so its buttons lie over the start area and take their own taps.
    EnhanceRow(r);

    auto* title = root->AddComponent<UITemplate::UITitle>();
    UITemplate::UITitle::Parts parts;
    parts.coinView = coins;
    parts.levelView = level;
    parts.progressPointView = points;
    parts.progressGaugeView = gauge;
    parts.settingButton = settings;
    parts.skinButton = shop;
    parts.capsuleButton = capsule;
    title->SetParts(parts);
    return title;
}

UITemplate::UIMain* BuildMainOverlay(GameObject& canvas) {
    GameObject* root = Fill(canvas.GetTransform(), "UIMain");
    Transform* r = root->GetTransform();
    GameObject* coinPill = Node(r, "CoinPill", {0.0f, 1.0f}, {230.0f, -100.0f}, {380.0f, 96.0f});
    RoundPanel(coinPill, {1.0f, 1.0f, 1.0f, 0.85f}, 60)->SetRaycastTarget(false);
    General::CoinView* coins = CoinReadout(coinPill->GetTransform(), "CoinView", {0.5f, 0.5f}, {0.0f, 0.0f}, 70.0f);
    coins->SetFullBelow(kCoinsInFullBelow);
    General::LevelView* level = StageReadout(r, {0.5f, 1.0f}, {0.0f, -220.0f}, 64.0f);
    GameObject* bar = Node(r, "Progress", {0.5f, 1.0f}, {0.0f, -300.0f}, {700.0f, 30.0f});
    RoundPanel(bar, colors::Quiet, 24)->SetRaycastTarget(false);
    GameObject* fill = Fill(bar->GetTransform(), "Fill", 4.0f);
    Image* fillImage = ui::AddImage(Rect(fill), colors::Go);
    fillImage->SetType(Image::Type::Filled);
    fillImage->SetFillMethod(Image::FillMethod::Horizontal);
    fillImage->SetFillAmount(0.0f);
    fillImage->SetRaycastTarget(false);
    auto* gauge = bar->AddComponent<General::ProgressLinearGauge>();
    gauge->SetGauge(fillImage);

    auto* main = root->AddComponent<UITemplate::UIMain>();
    main->SetParts({coins, gauge, level});
    // The overlay is only a display: touches go through to the classroom.
    return main;
}

} // namespace content
