/*
 * Lays out the stage clear card and hands its pieces to a UIReward component on the root. The
 * grade, the filled share and the coin amounts are not decided here: all grade stamps are built on
 * the same spot, and the lists of stamps and slots are passed on in a fixed order. The roulette is
 * built and wired like the rest but switched off. The component receives its parts first and its
 * loaded parameters after them.
 */
#include <string>
#include <vector>
#include "content/ScreenBuilders.h"
#include "content/UiKit.h"
#include "content/screens/ScreenKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/general/CoinView.h"
#include "game/ui/reward/RatioRoulette.h"
#include "game/ui/reward/RatioRouletteView.h"
#include "game/ui/reward/UIReward.h"
#include "game/ui/reward/UIRewardParameters.h"

using namespace engine;
using namespace content::screens;
namespace General = UITemplate::Scripts::General;
namespace Roulette = UITemplate::Scripts::Reward::Roulette;

namespace content {

namespace {

// The width of a slot follows from this number: 760 / 10 = 76 units.
constexpr int kGaugeSlots = 10;

// The letter also ends the stamp's object name, as in "ResultS", and the one colour serves ring,
// letter and words.
struct Grade {
    const char* letter;
    const char* words;
    glm::vec4 color;
};
// By rising share of right answers.
const Grade kGrades[] = {
    {"D", "KEEP PRACTISING", colors::Quiet},
    {"C", "NOT BAD", colors::Blue},
    {"B", "GOOD JOB", colors::Blue},
    {"A", "GREAT!", colors::Go},
    {"S", "PERFECT!", colors::GoldDark},
};

// The index goes into kGrades unchecked, so it must be 0 to 4, from D up to S. The stamps do not
// depend on the index for their position and therefore cover one another until only one is left
// active.
GameObject* GradeStamp(Transform* parent, int index) {
    const Grade& g = kGrades[index];
    GameObject* go = Node(parent, std::string("Result") + g.letter, {0.5f, 1.0f}, {0.0f, -420.0f}, {700.0f, 380.0f});
    GameObject* ring = Node(go->GetTransform(), "Stamp", {0.5f, 1.0f}, {0.0f, -130.0f}, {250.0f, 250.0f});
    // The second argument is the share of the disc that is cut out: 0.82 leaves a thin ring, where
    // ScreenKit passes 0 for a full disc.
    ui::AddImage(Rect(ring), g.color, ui::Ring(256, 0.82f))->SetRaycastTarget(false);
    Label(Fill(ring->GetTransform(), "Letter"), g.letter, 170.0f, g.color, true);
    Label(Node(go->GetTransform(), "Words", {0.5f, 0.0f}, {0.0f, 40.0f}, {700.0f, 80.0f}), g.words, 64.0f, g.color, true);
    return go;
}

// A labelled coin amount on one row of the card.
General::CoinView* CoinRow(Transform* card, const std::string& name, const std::string& caption, float y) {
    // Caption and readout are placed by their centres. The caption, 400 wide and 200 from the
    // left, starts at the row's left edge; the readout is 80 * 5 = 400 wide and at -200 ends at
    // the right edge.
    GameObject* row = Node(card, name, {0.5f, 1.0f}, {0.0f, y}, {760.0f, 100.0f});
    GameObject* label = Node(row->GetTransform(), "Caption", {0.0f, 0.5f}, {200.0f, 0.0f}, {400.0f, 90.0f});
    Label(label, caption, 48.0f, colors::SoftInk, true)->SetAlignment(TextAnchor::MiddleLeft);
    return CoinReadout(row->GetTransform(), "Coins", {1.0f, 0.5f}, {-200.0f, 0.0f}, 80.0f);
}

// The swinging multiplier arrow. The reward flow does not use it, so it is built hidden.
Roulette::RatioRoulette* BuildRoulette(Transform* card, General::CoinView*& adCoinOut) {
    // The caller's pointer is set through adCoinOut, because the readout lives inside the roulette
    // while UIReward needs it as a separate part.
    GameObject* go = Node(card, "Roulette", {0.5f, 0.0f}, {0.0f, 420.0f}, {700.0f, 260.0f});
    Transform* t = go->GetTransform();
    GameObject* dial = Node(t, "Dial", {0.5f, 0.0f}, {0.0f, 60.0f}, {600.0f, 140.0f});
    // The seven marks, the loop bound and the start offset belong together: at 85 units apart they
    // run from -255 through 0 for the middle "x5" to 255. Adding a mark means changing all three.
    const char* marks[] = {"x2", "x3", "x4", "x5", "x4", "x3", "x2"};
    for (int i = 0; i < 7; ++i)
        Label(Node(dial->GetTransform(), std::string("Mark") + std::to_string(i), {0.5f, 0.5f},
                   {-255.0f + 85.0f * static_cast<float>(i), 30.0f}, {85.0f, 60.0f}),
              marks[i], 40.0f, i == 3 ? colors::GoldDark : colors::SoftInk, true);
    // The arrow hangs from this small empty object, its foot 10 units above the centre (110 less
    // half of 200). The view gets the centre and not the arrow, so turning it swings the arrow
    // around its foot.
    GameObject* centre = Node(t, "ArrowCentre", {0.5f, 0.0f}, {0.0f, 0.0f}, {10.0f, 10.0f});
    GameObject* arrow = Node(centre->GetTransform(), "Arrow", {0.5f, 0.5f}, {0.0f, 110.0f}, {16.0f, 200.0f});
    ui::AddImage(Rect(arrow), colors::Alarm)->SetRaycastTarget(false);
    Button* stop = LabelButton(t, "StopButton", "STOP", colors::Alarm, {1.0f, 0.5f}, {-60.0f, 0.0f}, {200.0f, 110.0f}, 48.0f);
    adCoinOut = CoinReadout(t, "AdCoins", {0.0f, 0.5f}, {140.0f, 0.0f}, 60.0f);

    auto* view = go->AddComponent<Roulette::RatioRouletteView>();
    view->SetParts({stop, centre->GetTransform()});
    auto* roulette = go->AddComponent<Roulette::RatioRoulette>();
    roulette->SetView(view);
    // Switched off last, once view and roulette are wired. This hides the dial, the stop button
    // and the advert coins together, yet the returned pointers stay valid.
    go->SetActive(false);
    return roulette;
}

} // namespace

UITemplate::UIReward* BuildRewardScreen(GameObject& canvas) {
    GameObject* root = Fill(canvas.GetTransform(), "UIReward");
    Transform* r = root->GetTransform();
    ui::AddImage(Rect(Fill(r, "Dim")), colors::Dim); // also keeps taps off the classroom

    GameObject* card = Node(r, "Card", {0.5f, 0.5f}, {0.0f, 40.0f}, {940.0f, 1420.0f});
    RoundPanel(card, colors::Paper, 60);
    Transform* c = card->GetTransform();

    GameObject* ribbon = Node(c, "Header", {0.5f, 1.0f}, {0.0f, -20.0f}, {820.0f, 170.0f});
    RoundPanel(ribbon, colors::Go, 60)->SetRaycastTarget(false);
    Label(Fill(ribbon->GetTransform(), "Text"), "STAGE CLEAR!", 96.0f, colors::White, true);

    // The position in this list is the grade, 0 for D to 4 for S. The bound has to follow the
    // length of kGrades, or a grade added there gets no stamp.
    std::vector<GameObject*> results;
    for (int i = 0; i < 5; ++i) results.push_back(GradeStamp(c, i));

    // The answer gauge: one slot per question, filled by the share answered right.
    Label(Node(c, "AnswersCaption", {0.5f, 1.0f}, {0.0f, -690.0f}, {760.0f, 70.0f}), "RIGHT ANSWERS", 46.0f,
          colors::SoftInk, true);
    // The bar is the empty track. The coloured image on top covers it fully and shows only a
    // horizontal share of itself, so the gauge moves by its fill amount while its rect stays the
    // same.
    GameObject* bar = Node(c, "Gauge", {0.5f, 1.0f}, {0.0f, -770.0f}, {760.0f, 64.0f});
    ui::AddImage(Rect(bar), {0.86f, 0.85f, 0.80f, 1.0f})->SetRaycastTarget(false);
    GameObject* fill = Fill(bar->GetTransform(), "Fill");
    Image* fillImage = ui::AddImage(Rect(fill), colors::Go);
    fillImage->SetType(Image::Type::Filled);
    fillImage->SetFillMethod(Image::FillMethod::Horizontal);
    fillImage->SetRaycastTarget(false);
    std::vector<GameObject*> slots;
    // Slot centres start half a slot in from the gauge's left edge: the first is at -380 + 38 =
    // -342 and the last at 342. Each sheet is 16 narrower than its slot, which leaves that much
    // between neighbours.
    const float slotWidth = 760.0f / kGaugeSlots;
    for (int i = 0; i < kGaugeSlots; ++i) {
        // A numbered sheet per question of the paper.
        GameObject* slot = Node(c, "Slot" + std::to_string(i), {0.5f, 1.0f},
                                {-380.0f + slotWidth * (static_cast<float>(i) + 0.5f), -850.0f}, {slotWidth - 16.0f, 60.0f});
        // This darker panel shows only as a 4 unit border around the white face laid over it.
        RoundPanel(slot, colors::SoftInk, 24)->SetRaycastTarget(false);
        GameObject* face = Fill(slot->GetTransform(), "Face", 4.0f);
        RoundPanel(face, colors::White, 24)->SetRaycastTarget(false);
        Label(Fill(face->GetTransform(), "Number"), std::to_string(i + 1), 32.0f, colors::Ink, true);
        slots.push_back(slot);
    }

    // Rows are 100 high and 110 apart, which leaves 10 units between them.
    General::CoinView* pay = CoinRow(c, "Reward", "REWARD", -960.0f);
    General::CoinView* held = CoinRow(c, "Held", "YOUR COINS", -1070.0f);

    General::CoinView* adCoins = nullptr;
    Roulette::RatioRoulette* roulette = BuildRoulette(c, adCoins);

    // The button reaches 215 units above the card's bottom, below the roulette's area, which
    // begins at 290. Showing the roulette would therefore not cover it.
    Button* collect = LabelButton(c, "GetCoinButton", "COLLECT", colors::Go, {0.5f, 0.0f}, {0.0f, 130.0f},
                                  {620.0f, 170.0f}, 72.0f);

    auto* reward = root->AddComponent<UITemplate::UIReward>();
    UITemplate::UIReward::Parts parts;
    parts.roulette = roulette;
    parts.getCoinButton = collect;
    parts.adCoinView = adCoins;
    parts.baseCoinView = pay;
    parts.holdCoinView = held;
    parts.results = results;
    parts.gaugeParts = slots;
    parts.imgGauge = fillImage;
    reward->SetParts(parts);
    reward->SetParameters(UITemplate::Scripts::Reward::UIRewardParameters::Load());
    return reward;
}

} // namespace content
