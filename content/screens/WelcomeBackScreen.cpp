/*
 * Builds the pop-up that greets a returning player: a dim layer, a paper card with a plain coin
 * amount, an advert button showing a multiplied amount, and a button to collect without the video.
 * The widgets are made under the canvas first; those the screen must reach later are then passed
 * to the UIWelcomeBack component on the root through its Parts. That component is returned as the
 * caller's handle.
 */
#include "content/ScreenBuilders.h"
#include "content/UiKit.h"
#include "content/screens/ScreenKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/general/CoinView.h"
#include "game/ui/welcomeback/UIWelcomeBack.h"

using namespace engine;
using namespace content::screens;

namespace content {

UITemplate::UIWelcomeBack* BuildWelcomeBackScreen(GameObject& canvas) {
    GameObject* root = Fill(canvas.GetTransform(), "UIWelcomeBack");
    Transform* r = root->GetTransform();
    // Made before the card, so the card lies over it.
    ui::AddImage(Rect(Fill(r, "Dim")), colors::Dim);

    GameObject* card = Node(r, "Card", {0.5f, 0.5f}, {0.0f, 40.0f}, {920.0f, 1060.0f});
    RoundPanel(card, colors::Paper, 60);
    Transform* c = card->GetTransform();

    GameObject* ribbon = Node(c, "Header", {0.5f, 1.0f}, {0.0f, -20.0f}, {800.0f, 170.0f});
    RoundPanel(ribbon, colors::Blue, 60)->SetRaycastTarget(false);
    Label(Fill(ribbon->GetTransform(), "Text"), "WELCOME BACK!", 80.0f, colors::White, true);
    Label(Node(c, "Lead", {0.5f, 1.0f}, {0.0f, -290.0f}, {820.0f, 80.0f}), "A bonus for coming back:", 52.0f,
          colors::SoftInk, true);

    auto* plain = CoinReadout(c, "CoinView", {0.5f, 1.0f}, {90.0f, -440.0f}, 130.0f);

    // The caption is empty because the button carries its own children instead: a play sign at the
    // left, the amount and the badge.
    Button* ad = LabelButton(c, "AdButton", "", colors::Video, {0.5f, 0.0f}, {0.0f, 330.0f}, {700.0f, 180.0f});
    Transform* a = ad->GetTransform();
    Label(Node(a, "Play", {0.0f, 0.5f}, {80.0f, 0.0f}, {100.0f, 100.0f}), "\xE2\x96\xB6", 70.0f, colors::White, true);
    auto* boosted = CoinReadout(a, "AdCoinView", {0.5f, 0.5f}, {90.0f, 0.0f}, 90.0f, colors::White);
    GameObject* badge = Node(a, "Multiplier", {1.0f, 1.0f}, {-30.0f, -10.0f}, {150.0f, 100.0f});
    RoundPanel(badge, colors::Alarm, 36)->SetRaycastTarget(false);
    // Starts as "x3" to agree with parts.multiple below; change the two together.
    Text* mul = Label(Fill(badge->GetTransform(), "Text"), "x3", 60.0f, colors::White, true);
    Label(Node(c, "AdHint", {0.5f, 0.0f}, {0.0f, 210.0f}, {820.0f, 60.0f}), "Watch a short video to multiply it",
          40.0f, colors::SoftInk);

    // Quiet grey and smaller than the advert button, so the two choices do not look equal.
    Button* skip = LabelButton(c, "SkipButton", "JUST COLLECT", colors::Quiet, {0.5f, 0.0f}, {0.0f, 100.0f},
                               {460.0f, 110.0f}, 48.0f);

    auto* screen = root->AddComponent<UITemplate::UIWelcomeBack>();
    UITemplate::UIWelcomeBack::Parts parts;
    parts.coinView = plain;
    parts.adCoinView = boosted;
    parts.skipButton = skip;
    parts.adButton = ad;
    parts.mulText = mul;
    parts.multiple = 3;
    screen->SetParts(parts);
    return screen;
}

} // namespace content
