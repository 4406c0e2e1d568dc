#pragma once
#include <array>
#include <functional>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}

namespace sdk::review {

// The "rate this game" panel: its own canvas over the game, five stars, "Submit" (usable once a
// star is chosen) and "Not now". Either button dismisses it; the rating given (1-5, or 0 for
// none) goes to onDismissed.
class ReviewPrompt : public engine::Behaviour {
public:
    static constexpr int SortingOrder = 31500;

    static ReviewPrompt* Create(std::function<void(int rating)> onDismissed);

    void ChooseStars(int stars);
    int Stars() const { return _stars; }
    void Submit();
    void NotNow();

    engine::Button* StarButton(int index) const; // 0..4
    engine::Button* SubmitButton() const;
    engine::Button* NotNowButton() const;

private:
    void Build();
    void Finish(int rating);

    std::function<void(int)> _onDismissed;
    int _stars = 0;
    bool _finished = false;
    std::array<engine::Ref<engine::Button>, 5> _starButtons;
    std::array<engine::Ref<engine::Text>, 5> _starLabels;
    engine::Ref<engine::Button> _submit;
    engine::Ref<engine::Button> _notNow;
};

} // namespace sdk::review
