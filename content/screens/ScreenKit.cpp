/*
 * A kit of interface pieces in which the larger are made from the smaller: a button is two rounded
 * panels and a label, a coin readout two discs and two labels. The round textures are made on
 * first use and kept in function statics; colour is set on each image, so one texture serves every
 * tint. Panels and discs are returned so that callers can switch off raycasts on pure decoration,
 * leaving one graphic to take the touch for a button.
 */
#include "content/screens/ScreenKit.h"

#include "content/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/general/CoinView.h"
#include "game/ui/general/StateSwitchButton.h"

using namespace engine;

namespace content::screens {

namespace {
// Made once: every rounded panel and disc shares these textures.
const SpritePtr& RoundSprite(int radius) {
    static SpritePtr r24, r36, r60;
    // The radius is rounded up to 24, 36 or 60, and anything larger is held at 60, so 40 gives 60.
    // The slot and the size on the next line use the same limits and must be changed together, or
    // a slot would hold a texture of the wrong radius.
    SpritePtr& slot = radius <= 24 ? r24 : radius <= 36 ? r36 : r60;
    int r = radius <= 24 ? 24 : radius <= 36 ? 36 : 60;
    // The side is two corners plus 4 pixels, for example 52 for radius 24. That narrow middle is
    // what a sliced image stretches.
    if (!slot) slot = ui::RoundedRect(r * 2 + 4, r * 2 + 4, r);
    return slot;
}
const SpritePtr& DiscSprite() {
    static SpritePtr disc;
    // A ring with a hole of size zero is a full disc.
    if (!disc) disc = ui::Ring(128, 0.0f);
    return disc;
}
// Only the colour channels are scaled: 0.5 becomes 0.36, while the alpha stays as it was.
glm::vec4 Darker(glm::vec4 c, float k = 0.72f) { return {c.r * k, c.g * k, c.b * k, c.a}; }
} // namespace

// An unchecked cast; objects from Node and Fill qualify, since both are made as rects.
RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->GetTransform()); }

// The anchor is a single point, so the size is taken as it is and does not follow the parent's.
GameObject* Node(Transform* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    return ui::Object(name, parent, anchor, pos, size)->GetGameObject();
}

// The rect stretches with the parent. An inset of 8 makes it 16 smaller in width and height, which
// is 8 on each side.
GameObject* Fill(Transform* parent, const std::string& name, float inset) {
    RectTransform* rt = ui::FullScreen(name, parent);
    rt->SetSizeDelta({-2.0f * inset, -2.0f * inset});
    return rt->GetGameObject();
}

// Slicing keeps the corners at their own size however far the panel is stretched. The object must
// not be without a rect.
Image* RoundPanel(GameObject* go, glm::vec4 color, int radius) {
    auto* img = go->AddComponent<Image>();
    img->SetSprite(RoundSprite(radius));
    img->SetType(Image::Type::Sliced);
    img->SetColor(color);
    return img;
}

Image* Disc(GameObject* go, glm::vec4 color) {
    auto* img = go->AddComponent<Image>();
    img->SetSprite(DiscSprite());
    img->SetColor(color);
    return img;
}

Text* Label(GameObject* go, const std::string& text, float size, glm::vec4 color, bool bold) {
    auto* t = ui::AddText(Rect(go), text, size, color, bold);
    t->SetRaycastTarget(false);
    // A line too many shows (and gets noticed) rather than silently disappearing.
    t->SetVerticalOverflow(Text::VerticalOverflow::Overflow);
    return t;
}

Button* LabelButton(Transform* parent, const std::string& name, const std::string& caption, glm::vec4 color,
                    glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, float fontSize) {
    GameObject* go = Node(parent, name, anchor, pos, size);
    // The lip sits behind the face, a little lower, so the face looks raised.
    GameObject* lip = Node(go->GetTransform(), "Lip", {0.5f, 0.5f}, {0.0f, -10.0f}, size);
    // The lip has the full button size but takes no touches, so the 10 units showing below the
    // face do not count as part of the button.
    RoundPanel(lip, Darker(color))->SetRaycastTarget(false);
    GameObject* face = Fill(go->GetTransform(), "Face");
    Image* faceImage = RoundPanel(face, color);
    auto* button = go->AddComponent<Button>();
    // The button's own object carries no image, so it has to be told which graphic to tint when
    // pressed: the face, which also receives the touch.
    button->SetTargetGraphic(faceImage);
    Label(Fill(face->GetTransform(), "Caption", 8.0f), caption, fontSize, colors::White, true);
    return button;
}

// Everything scales with the height. At 80 the readout is 400 wide, the coin takes the first 80
// units, and the amount starts at (3.15 - 1.95) * 80 = 96, leaving a gap of 16.
UITemplate::Scripts::General::CoinView* CoinReadout(Transform* parent, const std::string& name, glm::vec2 anchor,
                                                    glm::vec2 pos, float height, glm::vec4 textColor) {
    GameObject* go = Node(parent, name, anchor, pos, {height * 5.0f, height});
    GameObject* icon = Node(go->GetTransform(), "Coin", {0.0f, 0.5f}, {height * 0.5f, 0.0f}, {height, height});
    Disc(icon, colors::GoldDark)->SetRaycastTarget(false);
    GameObject* inner = Node(icon->GetTransform(), "Face", {0.5f, 0.5f}, {0.0f, 0.0f}, {height * 0.74f, height * 0.74f});
    Disc(inner, colors::Gold)->SetRaycastTarget(false);
    Label(Fill(inner->GetTransform(), "Mark"), "C", height * 0.5f, colors::GoldDark, true);
    GameObject* textGo = Node(go->GetTransform(), "Amount", {0.0f, 0.5f}, {height * 3.15f, 0.0f}, {height * 3.9f, height});
    // The zero stands only until the view writes an amount into this text.
    Text* text = Label(textGo, "0", height * 0.78f, textColor, true);
    text->SetAlignment(TextAnchor::MiddleLeft);
    auto* view = go->AddComponent<UITemplate::Scripts::General::CoinView>();
    view->SetParts({text});
    return view;
}

// The two looks are mirror images that fill the same object, with text and knob swapping sides.
// Neither takes touches, so the button works the same whichever is showing.
UITemplate::Scripts::General::StateSwitchButton* Switch(Transform* parent, const std::string& name, glm::vec2 anchor,
                                                        glm::vec2 pos) {
    const glm::vec2 size{220.0f, 100.0f};
    GameObject* go = Node(parent, name, anchor, pos, size);
    // Zero alpha makes the panel invisible, yet it stays the raycast target. Removing it would
    // leave the switch with nothing to press.
    auto* hit = RoundPanel(go, {1, 1, 1, 0.0f}, 24); // the touch area; the looks draw on top
    auto* button = go->AddComponent<Button>();
    button->SetTargetGraphic(hit);

    GameObject* on = Fill(go->GetTransform(), "On");
    RoundPanel(on, colors::Go, 60)->SetRaycastTarget(false);
    Label(Node(on->GetTransform(), "Text", {0.0f, 0.5f}, {70.0f, 0.0f}, {120.0f, 80.0f}), "ON", 44.0f, colors::White, true);
    Disc(Node(on->GetTransform(), "Knob", {1.0f, 0.5f}, {-50.0f, 0.0f}, {80.0f, 80.0f}), colors::White)
        ->SetRaycastTarget(false);

    GameObject* off = Fill(go->GetTransform(), "Off");
    RoundPanel(off, colors::Quiet, 60)->SetRaycastTarget(false);
    Label(Node(off->GetTransform(), "Text", {1.0f, 0.5f}, {-70.0f, 0.0f}, {120.0f, 80.0f}), "OFF", 44.0f, colors::White,
          true);
    Disc(Node(off->GetTransform(), "Knob", {0.0f, 0.5f}, {50.0f, 0.0f}, {80.0f, 80.0f}), colors::White)
        ->SetRaycastTarget(false);

    auto* sw = go->AddComponent<UITemplate::Scripts::General::StateSwitchButton>();
    sw->SetParts({button, on, off});
    // One look at a time even before the first read (a switch without actions keeps it).
    sw->UpdateGraphic(true);
    return sw;
}

// Each run takes half the period and yoyo plays every second one backwards, so a period of 1 grows
// for 0.5 and shrinks for 0.5, without end. The link to the object ends the tween when the object
// is destroyed; otherwise an endless tween would go on driving a transform that is gone.
void Pulse(GameObject* go, float scale, float period) {
    DOScale(go->GetTransform(), scale, period * 0.5f)
        ->SetEase(Ease::InOutSine)
        ->SetLoops(-1, LoopType::Yoyo)
        ->SetLink(go, LinkBehaviour::KillOnDestroy);
}

} // namespace content::screens
