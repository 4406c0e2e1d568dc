#pragma once
#include <functional>
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "sdk/ads/AdCreative.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Text;
}

namespace sdk::ads {

// The full-screen advert the network puts over the game: its own canvas above everything, a dark
// backdrop that swallows touches, the labelled creative, a countdown and a close button "×".
//
// The view only shows; the network decides. An interstitial's × stays unusable until its
// countdown has ended; a rewarded video's × works at any time (closing early forfeits the reward).
// The × sits in the top left corner, where no screen of the game has a button: a tap aimed at it
// that comes a moment late must not press anything.
// The canvas survives scene changes; Dismiss removes it at the end of the frame, except after a
// tap on ×: then an invisible backdrop stays for TapGuardSeconds of real time and takes every
// touch, so a second tap (a double tap, an impatient one) never reaches the screen below.
class AdOverlay : public engine::Behaviour {
public:
    enum class Kind { Interstitial, Rewarded };
    static constexpr int SortingOrder = 32000;
    static constexpr float TapGuardSeconds = 0.5f;

    static AdOverlay* Create(Kind kind, const AdCreative& creative, float seconds);

    Kind GetKind() const { return _kind; }
    // Updates the countdown read-out (whole seconds, rounded up).
    void SetRemaining(float seconds);
    // The countdown has run out: the × becomes usable and the read-out says so.
    void SetFinished();
    bool Finished() const { return _finished; }
    void Dismiss();
    // Closed by a tap on × and still taking touches.
    bool Guarding() const { return _guarding; }

    void Update() override;

    // Called when the player presses × (only while it is usable) or taps the creative.
    std::function<void()> onClose;
    std::function<void()> onClick;

    engine::Button* CloseButton() const;
    engine::Button* CreativeButton() const;
    engine::Text* CountdownLabel() const;
    engine::Text* ProductLabel() const;
    engine::Canvas* GetCanvas() const;

private:
    void Build(const AdCreative& creative);
    void ShowCountdown();

    Kind _kind = Kind::Interstitial;
    float _remaining = 0.0f;
    bool _finished = false;
    bool _closingByTap = false;
    bool _guarding = false;
    double _guardEnds = 0.0;
    engine::Ref<engine::Image> _backdrop;
    engine::Ref<engine::Button> _close;
    engine::Ref<engine::Button> _creative;
    engine::Ref<engine::Text> _countdown;
    engine::Ref<engine::Text> _product;
};

} // namespace sdk::ads
