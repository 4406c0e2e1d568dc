/*
 * Assembles the dialog and message prefabs in code and registers one builder function for each
 * name. The builders stack rect objects out of the small helpers, add the controlling component,
 * and mostly hand it the pieces it drives as pointers. The message manager is the exception: it
 * gets its item prefab by name, so that name has to be registered as well. A builder returns the
 * root of its finished tree.
 */
#include "content/prefabs/DialogPrefabs.h"

#include <string>
#include <glm/glm.hpp>
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/SystemMessage.h"
#include "framework/ui/TQSystemMessage.h"
#include "framework/ui/TQSystemMessageManager.h"
#include "framework/ui/UiAnimation.h"
#include "game/ui/dialogs/CommonDialog.h"
#include "game/ui/dialogs/Dialog.h"

namespace content {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Transform;

// Over the game's own screens, in this order: dialog, toast band, spawned messages.
constexpr int kDialogSortingOrder = 100;
constexpr int kSystemMessageSortingOrder = 110;
constexpr int kMessageManagerSortingOrder = 120;

const glm::vec4 kPanelColor{1.0f, 0.98f, 0.93f, 1.0f};
const glm::vec4 kInkColor{0.18f, 0.16f, 0.14f, 1.0f};
const glm::vec4 kTitleColor{0.22f, 0.42f, 0.78f, 1.0f};
const glm::vec4 kYesColor{0.28f, 0.68f, 0.36f, 1.0f};
const glm::vec4 kNoColor{0.62f, 0.62f, 0.64f, 1.0f};

// The cast is unchecked, so pass only objects created with a RectTransform, as Node does.
RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->GetTransform()); }

// Where the two anchors are equal, sizeDelta is the size itself. Where they lie apart, it is added
// to the stretched span: -20 across the full width of a 620 wide parent leaves 600, 10 units free
// on each side with a centred pivot.
GameObject* Node(Transform* parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                 glm::vec2 position, glm::vec2 sizeDelta) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    RectTransform* rt = Rect(go);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(position);
    return go;
}

// Fills the parent, inset by `inset` on every side.
GameObject* Fill(Transform* parent, const std::string& name, float inset = 0.0f) {
    return Node(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2.0f * inset, -2.0f * inset});
}

// The prefab's root: its own overlay canvas, or a full-size child of the given parent.
GameObject* Root(Transform* parent, const std::string& name, int sortingOrder) {
    if (!parent) return engine::Canvas::Create(name, sortingOrder)->GetGameObject();
    return Fill(parent, name);
}

// Raycasts are off, so a caption lying over a button does not catch the touch meant for it.
engine::Text* Label(GameObject* go, const std::string& text, float size, glm::vec4 color, engine::TextAnchor anchor,
                    bool bold = false) {
    auto* label = go->AddComponent<engine::Text>();
    engine::FontStyle style;
    style.font = "cjk";
    style.size = size;
    style.bold = bold;
    label->SetStyle(style);
    label->SetColor(color);
    label->SetAlignment(anchor);
    label->SetText(text);
    label->SetRaycastTarget(false);
    return label;
}

// The raycast setting is left as the image has it by default; callers whose panel must let touches
// through switch it off on the result.
engine::Image* Panel(GameObject* go, glm::vec4 color) {
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

// Image and button share one object and the caption is a child that ignores touches, so the whole
// coloured area answers a press.
engine::Button* LabelledButton(Transform* parent, const std::string& name, const std::string& caption, glm::vec4 color,
                               glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position, glm::vec2 sizeDelta) {
    GameObject* go = Node(parent, name, anchorMin, anchorMax, {0.5f, 0.5f}, position, sizeDelta);
    Panel(go, color);
    auto* button = go->AddComponent<engine::Button>();
    Label(Fill(go->GetTransform(), "Text"), caption, 40.0f, glm::vec4(1.0f), engine::TextAnchor::MiddleCenter, true);
    return button;
}

// The black sheet is created before the window so that it lies behind it. Both hang under the
// "Dialog" object, whose canvas group fades them together, while the CommonDialog component stays
// on the root outside that group.
GameObject* BuildCommonDialog(Transform* parent) {
    using Vantor::VTUL::Utils::CommonDialog;
    using Vantor::VTUL::Utils::Dialog;

    // The sorting order counts only when there is no parent; under a parent, Root drops it and the
    // parent's canvas decides.
    GameObject* root = Root(parent, kCommonDialogPrefab, kDialogSortingOrder);
    auto* common = root->AddComponent<CommonDialog>();

    GameObject* dialogObject = Fill(root->GetTransform(), "Dialog");
    dialogObject->AddComponent<engine::CanvasGroup>()->SetAlpha(0.0f); // the animation fades it in
    auto* animator = dialogObject->AddComponent<engine::Animator>(TQUL::Utils::UiAnimation::LoadController(kDialogAnimatorPath));
    animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime); // dialogs also open while paused
    auto* dialog = dialogObject->AddComponent<Dialog>();
    Transform* d = dialogObject->GetTransform();

    GameObject* black = Fill(d, "Black");
    Panel(black, {0.0f, 0.0f, 0.0f, 0.6f});
    auto* blackButton = black->AddComponent<engine::Button>();
    // The sheet is a button covering the whole area; without a transition it does not change its
    // tint when pressed.
    blackButton->SetTransition(engine::Selectable::Transition::None);

    // This is the starting size. With the text's margins it leaves 600 by 300 for the main text.
    GameObject* window = Node(d, "Window", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {700, 400});
    Panel(window, kPanelColor);
    Transform* w = window->GetTransform();

    // The title band straddles the window's top edge, so the main text keeps the whole panel.
    GameObject* title = Node(w, "Title", {0, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, 110});
    Panel(title, kTitleColor);
    // The band's 110 units of height are split at 0.4: the title gets the upper 66 and the
    // subtitle the lower 44.
    auto* titleText = Label(Node(title->GetTransform(), "TitleText", {0, 0.4f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0}),
                            "", 44.0f, glm::vec4(1.0f), engine::TextAnchor::MiddleCenter, true);
    auto* subText = Label(Node(title->GetTransform(), "SubTitle", {0, 0}, {1, 0.4f}, {0.5f, 0.5f}, {0, 0}, {-20, 0}),
                          "", 26.0f, {0.9f, 0.93f, 1.0f, 1.0f}, engine::TextAnchor::UpperCenter);

    // 50 units of margin on every side: the window is sized as the text's preferred size + 100.
    auto* mainText = Label(Fill(w, "Main", 50.0f), "", 34.0f, kInkColor, engine::TextAnchor::UpperLeft);
    // Text taller than its rect is drawn past the edge instead of being cut off.
    mainText->SetVerticalOverflow(engine::Text::VerticalOverflow::Overflow);

    // An empty holder over the window's full area, created after the main text so that its content
    // lies on top. The dialog receives its transform.
    GameObject* overlay = Fill(w, "OverlayContent");

    // Buttons hang from the bottom edge, below the text.
    GameObject* okGroup = Node(w, "OkGroup", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0}, {280, 100});
    auto* ok = LabelledButton(okGroup->GetTransform(), "OK", "OK", kYesColor, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Both button groups sit at the same spot, centred on the window's bottom edge. Of their 100
    // units of height 50 reach inside, exactly the margin the main text leaves free.
    GameObject* yesNo = Node(w, "YesNoGroup", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0}, {600, 100});
    // Each half of the group is 300 wide, less 20, so Yes and No are 280 wide like the single OK,
    // with a gap of 20 between them.
    auto* yes = LabelledButton(yesNo->GetTransform(), "Yes", "YES", kYesColor, {0, 0}, {0.5f, 1}, {0, 0}, {-20, 0});
    auto* no = LabelledButton(yesNo->GetTransform(), "No", "NO", kNoColor, {0.5f, 0}, {1, 1}, {0, 0}, {-20, 0});
    // The centre lies 10 units in from the top right corner, so the 72 unit square sticks out by
    // 26 on both sides.
    auto* close = LabelledButton(w, "Close", "×", kNoColor, {1, 1}, {1, 1}, {-10, -10}, {72, 72});

    Dialog::Parts parts;
    parts.objTitle = title;
    parts.objYesNo = yesNo;
    parts.objOnlyOk = okGroup;
    parts.dialog = Rect(window);
    parts.animator = animator;
    parts.buttonYes = yes;
    parts.buttonNo = no;
    // OK is handed over as a close button beside the corner one; it has no field of its own.
    parts.buttonsClose = {ok, close};
    parts.black = blackButton;
    parts.titleText = titleText;
    parts.titleSubText = subText;
    parts.mainText = mainText;
    parts.overlayContent = overlay->GetTransform();
    // The parts are plain pointers into the tree, so this comes after the last piece is built and
    // before anyone receives the root.
    dialog->SetParts(parts);
    common->SetDialog(dialog);
    return root;
}

// The component sits on the root and gets the band as a part, so switching the band off leaves the
// component's own object active.
GameObject* BuildSystemMessage(Transform* parent) {
    GameObject* root = Root(parent, kSystemMessagePrefab, kSystemMessageSortingOrder);
    auto* message = root->AddComponent<TQUL::Utils::SystemMessage>();
    GameObject* band = Node(root->GetTransform(), "Root", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 140});
    engine::Image* bg = Panel(Fill(band->GetTransform(), "Bg"), {0.0f, 0.0f, 0.0f, 1.0f});
    bg->SetRaycastTarget(false); // a toast never takes a touch
    engine::Text* text = Label(Fill(band->GetTransform(), "Text", 20.0f), "", 40.0f, glm::vec4(1.0f),
                               engine::TextAnchor::MiddleCenter);
    message->SetParts({band, bg, text});
    return root;
}

GameObject* BuildSystemMessageManager(Transform* parent) {
    GameObject* root = Root(parent, kSystemMessageManagerPrefab, kMessageManagerSortingOrder);
    auto* manager = root->AddComponent<TQUL::Utils::TQSystemMessageManager>();
    // The holder is a point 62% up the parent's height, in the middle across; on a parent 1000
    // units high that is 620 from the bottom. Its size equals that of one message item.
    GameObject* messages = Node(root->GetTransform(), "Messages", {0.5f, 0.62f}, {0.5f, 0.62f}, {0.5f, 0.5f}, {0, 0},
                                {900, 120});
    manager->SetParent(messages->GetTransform());
    manager->SetTemplate(kSystemMessageItemPrefab);
    return root;
}

// Unlike the other builders this one does not go through Root, so a null parent gives no canvas.
// It needs a parent inside a canvas to be drawn.
GameObject* BuildSystemMessageItem(Transform* parent) {
    GameObject* item = Node(parent, kSystemMessageItemPrefab, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 120});
    // Starting at zero alpha keeps the message from flashing up before its animation runs, which
    // uses unscaled time so that a paused game does not freeze it.
    item->AddComponent<engine::CanvasGroup>()->SetAlpha(0.0f);
    auto* animator =
        item->AddComponent<engine::Animator>(TQUL::Utils::UiAnimation::LoadController(kSystemMessageItemAnimatorPath));
    animator->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
    item->AddComponent<TQUL::Utils::TQSystemMessage>();
    Panel(Fill(item->GetTransform(), "Bg"), {0.0f, 0.0f, 0.0f, 0.7f})->SetRaycastTarget(false);
    Label(Fill(item->GetTransform(), "Text", 16.0f), "", 38.0f, glm::vec4(1.0f), engine::TextAnchor::MiddleCenter);
    return item;
}

} // namespace

// Call this before any of the names is used to make an object. Only the builder functions are
// handed over here; no object is built yet.
void RegisterDialogPrefabs() {
    engine::Prefab::Register(kCommonDialogPrefab, BuildCommonDialog);
    engine::Prefab::Register(kSystemMessagePrefab, BuildSystemMessage);
    engine::Prefab::Register(kSystemMessageManagerPrefab, BuildSystemMessageManager);
    engine::Prefab::Register(kSystemMessageItemPrefab, BuildSystemMessageItem);
}

} // namespace content
