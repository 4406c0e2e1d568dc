/*
 * Builds the settings window: a dimmed background, a panel with a header and close button, two
 * switch rows and a privacy button. The controls are made first, then handed to a BasicTypePane on
 * the panel, and a UISettings on the root is what the caller gets back. The caller still has to
 * initialise it and supply the actions that read and write the sound and vibration settings.
 */
#include "content/ScreenBuilders.h"
#include "content/UiKit.h"
#include "content/screens/ScreenKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/general/StateSwitchButton.h"
#include "game/ui/settings/BasicTypePane.h"
#include "game/ui/settings/OpenLinkButton.h"
#include "game/ui/settings/UISettings.h"

using namespace engine;
using namespace content::screens;
namespace General = UITemplate::Scripts::General;
namespace Setting = UITemplate::Scripts::Setting;

namespace content {

namespace {
constexpr const char* kPrivacyLink = "https://example.com/cribsheet/privacy";

// A phone with shake marks either side.
void VibrationIcon(GameObject* icon) {
    // Later panels lie over earlier ones, so the paper-coloured screen has to follow the
    // ink-coloured phone.
    Transform* t = icon->GetTransform();
    RoundPanel(Node(t, "Phone", {0.5f, 0.5f}, {0.0f, 0.0f}, {46.0f, 76.0f}), colors::Ink, 24)->SetRaycastTarget(false);
    RoundPanel(Node(t, "Screen", {0.5f, 0.5f}, {0.0f, 2.0f}, {32.0f, 52.0f}), colors::Paper, 24)->SetRaycastTarget(false);
    // `side` mirrors the marks: the tall ones sit at x = -34 and 34, the shorter ones at -46 and
    // 46, so the shake seems to fade outwards.
    for (float side : {-1.0f, 1.0f}) {
        RoundPanel(Node(t, "Shake", {0.5f, 0.5f}, {side * 34.0f, 0.0f}, {7.0f, 40.0f}), colors::Ink, 24)->SetRaycastTarget(false);
        RoundPanel(Node(t, "Shake", {0.5f, 0.5f}, {side * 46.0f, 0.0f}, {7.0f, 24.0f}), colors::Ink, 24)->SetRaycastTarget(false);
    }
}

// Makes one row and returns its switch, which the caller passes on to the pane. `y` counts from
// the panel's top edge, so rows further down have more negative values.
General::StateSwitchButton* SettingRow(Transform* panel, const std::string& name, const std::string& caption,
                                       const std::string& icon, float y) {
    GameObject* row = Node(panel, name, {0.5f, 1.0f}, {0.0f, y}, {720.0f, 130.0f});
    GameObject* iconGo = Node(row->GetTransform(), "Icon", {0.0f, 0.5f}, {50.0f, 0.0f}, {100.0f, 100.0f});
    // An empty icon string asks for the drawn phone; other strings are shown as text.
    if (icon.empty()) VibrationIcon(iconGo);
    else Label(iconGo, icon, 64.0f, colors::Ink);
    GameObject* label = Node(row->GetTransform(), "Caption", {0.0f, 0.5f}, {330.0f, 0.0f}, {400.0f, 100.0f});
    Label(label, caption, 52.0f, colors::Ink, true)->SetAlignment(TextAnchor::MiddleLeft);
    return Switch(row->GetTransform(), "Switch", {1.0f, 0.5f}, {-110.0f, 0.0f});
}
} // namespace

UITemplate::UISettings* BuildSettingsWindow(GameObject& canvas) {
    GameObject* root = Fill(canvas.GetTransform(), "UISettings");
    Transform* r = root->GetTransform();
    // Made before the panel so that it lies behind it and darkens whatever the window covers.
    ui::AddImage(Rect(Fill(r, "Dim")), colors::Dim);

    GameObject* panel = Node(r, "Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 900.0f});
    RoundPanel(panel, colors::Paper, 60);
    Transform* p = panel->GetTransform();

    GameObject* ribbon = Node(p, "Header", {0.5f, 1.0f}, {0.0f, -20.0f}, {740.0f, 150.0f});
    RoundPanel(ribbon, colors::Blue, 60)->SetRaycastTarget(false);
    Label(Fill(ribbon->GetTransform(), "Text"), "SETTINGS", 84.0f, colors::White, true);
    Button* close = LabelButton(p, "CloseButton", "\xE2\x9C\x95", colors::Alarm, {1.0f, 1.0f}, {-20.0f, -20.0f},
                                {120.0f, 120.0f}, 64.0f);

    // The rows are 160 apart and 130 tall, which leaves 30 between them; a third row at the same
    // pace would sit at -620.
    General::StateSwitchButton* sound = SettingRow(p, "Sound", "SOUND", "\xE2\x99\xAA", -300.0f);
    General::StateSwitchButton* vibrate = SettingRow(p, "Vibration", "VIBRATION", "", -460.0f);

    Button* link = LabelButton(p, "PrivacyButton", "PRIVACY POLICY", colors::Quiet, {0.5f, 0.0f}, {0.0f, 130.0f},
                               {560.0f, 110.0f}, 46.0f);
    link->GetGameObject()->AddComponent<Setting::OpenLinkButton>()->SetLink(kPrivacyLink);

    auto* pane = panel->AddComponent<Setting::BasicTypePane>();
    // Both switches have the same type, so swapping them would still compile and would cross the
    // sound and vibration settings.
    pane->SetParts({close, sound, vibrate});
    // Goes on the root, not the panel, so the window's own object includes the dimming as well.
    return root->AddComponent<UITemplate::UISettings>();
}

} // namespace content
