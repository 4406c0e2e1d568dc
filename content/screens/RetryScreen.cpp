/*
 * Lays out the card shown after a catch and hands its buttons to a UIRetry component on the
 * screen's root. The options decide whether the video and skip buttons are built at all, and the
 * pointer of one left out stays null in the parts.
 */
#include "content/ScreenBuilders.h"
#include "content/UiKit.h"
#include "content/screens/ScreenKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/retry/UIRetry.h"

using namespace engine;
using namespace content::screens;

namespace content {

UITemplate::UIRetry* BuildRetryScreen(GameObject& canvas, RetryScreenOptions options) {
    GameObject* root = Fill(canvas.GetTransform(), "UIRetry");
    Transform* r = root->GetTransform();
    // The dim sheet keeps its raycast setting, unlike the decorations on the card, so taps beside
    // the card stop here.
    ui::AddImage(Rect(Fill(r, "Dim")), colors::Dim);

    GameObject* card = Node(r, "Card", {0.5f, 0.5f}, {0.0f, 40.0f}, {940.0f, 1260.0f});
    RoundPanel(card, colors::Paper, 60);
    Transform* c = card->GetTransform();

    // Positions run from the anchor to the object's centre. The ribbon's centre is 20 below the
    // card's top edge and half its height is 85, so 65 units stand out above.
    GameObject* ribbon = Node(c, "Header", {0.5f, 1.0f}, {0.0f, -20.0f}, {800.0f, 170.0f});
    RoundPanel(ribbon, colors::Alarm, 60)->SetRaycastTarget(false);
    Label(Fill(ribbon->GetTransform(), "Text"), "CAUGHT!", 110.0f, colors::White, true);

    // A watcher's eye, so the reason reads at a glance.
    GameObject* eye = Node(c, "Eye", {0.5f, 1.0f}, {0.0f, -330.0f}, {300.0f, 150.0f});
    RoundPanel(eye, colors::White, 60)->SetRaycastTarget(false);
    Disc(Node(eye->GetTransform(), "Iris", {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 120.0f}), colors::Ink)
        ->SetRaycastTarget(false);

    Label(Node(c, "Reason", {0.5f, 1.0f}, {0.0f, -480.0f}, {900.0f, 80.0f}), "The teacher saw you cheating!", 46.0f,
          colors::Ink, true);
    Label(Node(c, "Hint", {0.5f, 1.0f}, {0.0f, -570.0f}, {900.0f, 70.0f}), "Only peek while he faces the board!",
          44.0f, colors::SoftInk);

    // The buttons are placed upwards from the card's bottom edge: retry covers 385 to 555, video
    // 225 to 355, and skip 80 to 180, or 250 to 350 when it takes the place of the video button.
    Button* retry = LabelButton(c, "RetryButton", "RETRY", colors::Go, {0.5f, 0.0f}, {0.0f, 470.0f}, {660.0f, 170.0f},
                                80.0f);
    Button* video = nullptr;
    if (options.videoButton)
        video = LabelButton(c, "RetryAdButton", "\xE2\x96\xB6 RETRY WITH VIDEO", colors::Video, {0.5f, 0.0f},
                            {0.0f, 290.0f}, {700.0f, 130.0f}, 46.0f);
    Button* skip = nullptr;
    // Without the video button, skip moves up under retry rather than leaving a gap.
    if (options.skipButton)
        skip = LabelButton(c, "SkipButton", "SKIP", colors::Quiet, {0.5f, 0.0f}, {0.0f, options.videoButton ? 130.0f : 300.0f},
                           {320.0f, 100.0f}, 48.0f);

    auto* screen = root->AddComponent<UITemplate::UIRetry>();
    UITemplate::UIRetry::Parts parts;
    parts.retryButton = retry;
    parts.retryAdButton = video;
    parts.skipButton = skip;
    screen->SetParts(parts);
    return screen;
}

} // namespace content
