#include "sdk/ads/AdOverlay.h"

#include <cmath>
#include <limits>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ui/OverlayKit.h"

namespace sdk::ads {
namespace {

using engine::RectTransform;
using sdk::ui::Box;
using sdk::ui::Fill;
using sdk::ui::Label;
using sdk::ui::Paint;

const glm::vec4 kWhite{1.0f};
const glm::vec4 kInk{0.08f, 0.08f, 0.1f, 1.0f};

// Rounded up and saturated: a float at or past 2^31 converted as it is would be undefined (and
// reads "-2147483648 s" on this machine).
int WholeSecondsLeft(float seconds) {
    if (!(seconds > 0.0f)) return 0;
    if (seconds >= 2147483648.0f) return std::numeric_limits<int>::max();
    return static_cast<int>(std::ceil(seconds));
}

} // namespace

AdOverlay* AdOverlay::Create(Kind kind, const AdCreative& creative, float seconds) {
    engine::Canvas* canvas = engine::Canvas::Create(kind == Kind::Rewarded ? "AdOverlay(Rewarded)" : "AdOverlay(Interstitial)",
                                                    SortingOrder);
    engine::Object::DontDestroyOnLoad(canvas->GetGameObject());
    auto* view = canvas->GetGameObject()->AddComponent<AdOverlay>();
    view->_kind = kind;
    view->_remaining = seconds > 0.0f ? seconds : 0.0f;
    view->Build(creative);
    view->ShowCountdown();
    return view;
}

engine::Canvas* AdOverlay::GetCanvas() const { return GetComponent<engine::Canvas>(); }
engine::Button* AdOverlay::CloseButton() const { return _close.Get(); }
engine::Button* AdOverlay::CreativeButton() const { return _creative.Get(); }
engine::Text* AdOverlay::CountdownLabel() const { return _countdown.Get(); }
engine::Text* AdOverlay::ProductLabel() const { return _product.Get(); }

void AdOverlay::Build(const AdCreative& creative) {
    engine::Transform* root = GetTransform();
    // The backdrop catches every touch so nothing reaches the game while the advert runs.
    _backdrop = Paint(Fill("Backdrop", root), {0.03f, 0.03f, 0.05f, 0.97f});

    RectTransform* panel = Box("Creative", root, {0.5f, 0.5f}, {0.0f, 60.0f}, {900.0f, 1180.0f});
    Paint(panel, creative.color);
    auto* body = panel->GetGameObject()->AddComponent<engine::Button>();
    body->onClick.AddListener([this] {
        if (onClick) onClick();
    });
    _creative = body;

    RectTransform* tag = Box("Tag", panel, {0.0f, 1.0f}, {150.0f, -50.0f}, {260.0f, 64.0f});
    Paint(tag, {1.0f, 0.82f, 0.2f, 1.0f});
    Label(Fill("Text", tag), "Advertisement", 30.0f, kInk, true);

    _product = Label(Box("Product", panel, {0.5f, 0.5f}, {0.0f, 200.0f}, {820.0f, 260.0f}), creative.product, 84.0f,
                     kWhite, true);
    Label(Box("Tagline", panel, {0.5f, 0.5f}, {0.0f, -40.0f}, {820.0f, 160.0f}), creative.tagline, 46.0f, kWhite);
    RectTransform* cta = Box("LearnMore", panel, {0.5f, 0.0f}, {0.0f, 150.0f}, {520.0f, 120.0f});
    Paint(cta, kWhite);
    Label(Fill("Text", cta), "Learn more", 48.0f, kInk, true);

    _countdown = Label(Box("Countdown", root, {0.5f, 0.0f}, {0.0f, 150.0f}, {960.0f, 90.0f}), "", 44.0f, kWhite);

    // Top left: the game keeps its own buttons (settings, answers, the result screens') away
    // from that corner, and the creative's panel ends well below it.
    RectTransform* close = Box("Close", root, {0.0f, 1.0f}, {100.0f, -100.0f}, {130.0f, 130.0f});
    Paint(close, {1.0f, 1.0f, 1.0f, 0.18f});
    Label(Fill("Text", close), "\xC3\x97", 96.0f, kWhite); // U+00D7 multiplication sign
    auto* button = close->GetGameObject()->AddComponent<engine::Button>();
    button->onClick.AddListener([this] {
        // A copy: closing dismisses the view, which clears onClose while it runs.
        const std::function<void()> close = onClose;
        _closingByTap = true;
        if (close) close();
        _closingByTap = false;
    });
    // Until the countdown ends an interstitial cannot be closed; the disabled look says so.
    button->SetInteractable(_kind == Kind::Rewarded);
    _close = button;
}

void AdOverlay::SetRemaining(float seconds) {
    _remaining = seconds > 0.0f ? seconds : 0.0f;
    ShowCountdown();
}

void AdOverlay::SetFinished() {
    _finished = true;
    _remaining = 0.0f;
    if (engine::Button* b = _close.Get()) b->SetInteractable(true);
    ShowCountdown();
}

void AdOverlay::ShowCountdown() {
    engine::Text* label = _countdown.Get();
    if (!label) return;
    const int whole = WholeSecondsLeft(_remaining);
    if (_kind == Kind::Rewarded)
        label->SetText(_finished ? "Reward earned! Tap \xC3\x97 to close" : "Reward in " + std::to_string(whole) + " s");
    else
        label->SetText(_finished ? "Tap \xC3\x97 to close" : "Ad ends in " + std::to_string(whole) + " s");
}

void AdOverlay::Dismiss() {
    onClose = nullptr;
    onClick = nullptr;
    engine::Image* backdrop = _backdrop.Get();
    if (!_closingByTap || _guarding || !backdrop) {
        engine::Object::Destroy(GetGameObject());
        return;
    }
    // Closed by a tap: only a clear backdrop stays, and it still takes every touch.
    for (engine::Transform* child : GetTransform()->Children())
        if (child != backdrop->GetTransform()) child->GetGameObject()->SetActive(false);
    backdrop->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    _guarding = true;
    _guardEnds = engine::Time::UnscaledTime() + TapGuardSeconds;
}

void AdOverlay::Update() {
    if (_guarding && engine::Time::UnscaledTime() >= _guardEnds) engine::Object::Destroy(GetGameObject());
}

} // namespace sdk::ads
