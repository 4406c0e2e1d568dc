/*
 * Builds and runs the star-rating dialog on a canvas of its own. Create stores the callback and
 * then builds the widgets; the buttons feed ChooseStars, Submit and NotNow, and the last two end
 * in Finish, which destroys the canvas's object and reports the rating, or 0 for none. _stars
 * carries the choice from ChooseStars to Submit, and _finished lets the callback run at most once.
 */
#include "sdk/review/ReviewPrompt.h"

#include <string>
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ui/OverlayKit.h"

namespace sdk::review {
namespace {

using engine::RectTransform;
using sdk::ui::Box;
using sdk::ui::Fill;
using sdk::ui::Label;
using sdk::ui::Paint;

engine::Button* ButtonOn(RectTransform* rt, glm::vec4 color, const std::string& caption, glm::vec4 captionColor) {
    rt->GetGameObject()->AddComponent<engine::Image>()->SetColor(color);
    auto* b = rt->GetGameObject()->AddComponent<engine::Button>();
    Label(Fill("Text", rt), caption, 44.0f, captionColor, true);
    return b;
}

const glm::vec4 kInk{0.12f, 0.12f, 0.16f, 1.0f};
const glm::vec4 kStarOff{0.78f, 0.78f, 0.8f, 1.0f};
const glm::vec4 kStarOn{1.0f, 0.74f, 0.08f, 1.0f};

} // namespace

ReviewPrompt* ReviewPrompt::Create(std::function<void(int)> onDismissed) {
    engine::Canvas* canvas = engine::Canvas::Create("ReviewPrompt", SortingOrder);
    // Keeps the prompt up across a scene change, so the player can still answer it and the
    // callback can still run.
    engine::Object::DontDestroyOnLoad(canvas->GetGameObject());
    auto* prompt = canvas->GetGameObject()->AddComponent<ReviewPrompt>();
    prompt->_onDismissed = std::move(onDismissed);
    prompt->Build();
    return prompt;
}

void ReviewPrompt::Build() {
    engine::Transform* root = GetTransform();
    // The dimmed backdrop keeps touches off the game while the prompt is up.
    Fill("Backdrop", root)->GetGameObject()->AddComponent<engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.55f});

    RectTransform* panel = Box("Panel", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {880.0f, 780.0f});
    panel->GetGameObject()->AddComponent<engine::Image>()->SetColor({0.98f, 0.98f, 0.99f, 1.0f});
    Label(Box("Title", panel, {0.5f, 1.0f}, {0.0f, -110.0f}, {800.0f, 100.0f}), "Enjoying CribSheet?", 58.0f, kInk, true);
    Label(Box("Body", panel, {0.5f, 1.0f}, {0.0f, -210.0f}, {800.0f, 80.0f}), "Tap a star to rate it on the store.", 38.0f,
          {0.35f, 0.35f, 0.4f, 1.0f});

    for (int i = 0; i < 5; ++i) {
        // Star centres lie at (i - 2) * 150, giving -300, -150, 0, 150 and 300 around the panel's
        // middle; at 140 wide, neighbours stay 10 apart.
        RectTransform* star = Box("Star" + std::to_string(i + 1), panel, {0.5f, 0.5f},
                                  {static_cast<float>(i - 2) * 150.0f, 20.0f}, {140.0f, 140.0f});
        // A transparent hit area: the star glyph is the look.
        star->GetGameObject()->AddComponent<engine::Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
        auto* b = star->GetGameObject()->AddComponent<engine::Button>();
        // Passes a count of 1 to 5, while the arrays are indexed 0 to 4.
        b->onClick.AddListener([this, i] { ChooseStars(i + 1); });
        _starButtons[static_cast<size_t>(i)] = b;
        _starLabels[static_cast<size_t>(i)] = Label(Fill("Glyph", star), "\xE2\x98\x85", 120.0f, kStarOff); // U+2605
    }

    _notNow = ButtonOn(Box("NotNow", panel, {0.5f, 0.0f}, {-200.0f, 130.0f}, {360.0f, 120.0f}), {0.9f, 0.9f, 0.92f, 1.0f},
                       "Not now", kInk);
    _notNow->onClick.AddListener([this] { NotNow(); });
    _submit = ButtonOn(Box("Submit", panel, {0.5f, 0.0f}, {200.0f, 130.0f}, {360.0f, 120.0f}), {0.16f, 0.45f, 0.9f, 1.0f},
                       "Submit", {1.0f, 1.0f, 1.0f, 1.0f});
    _submit->onClick.AddListener([this] { Submit(); });
    // Nothing to submit until a star is chosen.
    _submit->SetInteractable(false);
}

void ReviewPrompt::ChooseStars(int stars) {
    if (_finished || stars < 1 || stars > 5) return;
    _stars = stars;
    // All five are recoloured, so lowering the choice works: going from 4 to 2 turns the third and
    // fourth stars off again.
    for (int i = 0; i < 5; ++i)
        if (engine::Text* t = _starLabels[static_cast<size_t>(i)].Get()) t->SetColor(i < stars ? kStarOn : kStarOff);
    if (engine::Button* b = _submit.Get()) b->SetInteractable(true);
}

void ReviewPrompt::Submit() {
    // Covers direct calls made before a star is chosen; the button itself is disabled until then.
    if (_stars > 0) Finish(_stars);
}

// For 0, ReviewManager stores no rating but still completes the operation.
void ReviewPrompt::NotNow() { Finish(0); }

void ReviewPrompt::Finish(int rating) {
    if (_finished) return;
    _finished = true;
    // Moved to a local so the call below does not rely on this object's members after Destroy, nor
    // once the callback has dropped its reference to the prompt.
    auto done = std::move(_onDismissed);
    _onDismissed = nullptr;
    engine::Object::Destroy(GetGameObject());
    if (done) done(rating);
}

engine::Button* ReviewPrompt::StarButton(int index) const {
    // The index runs from 0 to 4, unlike a star count; anything else gives null.
    return index >= 0 && index < 5 ? _starButtons[static_cast<size_t>(index)].Get() : nullptr;
}
engine::Button* ReviewPrompt::SubmitButton() const { return _submit.Get(); }
engine::Button* ReviewPrompt::NotNowButton() const { return _notNow.Get(); }

} // namespace sdk::review
