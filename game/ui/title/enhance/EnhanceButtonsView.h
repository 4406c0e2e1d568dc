#pragma once
#include <memory>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace UITemplate::Parts::Scripts::Title::Enhance {

class EnhanceButton;
class IEnhanceController;

// The row of level-up buttons, in display order. Every attempt on one button redraws them all,
// since one purchase can change what the others can afford.
class EnhanceButtonsView : public engine::Behaviour {
public:
    void SetButtons(const std::vector<EnhanceButton*>& buttons);

    // Once, before the controllers arrive: every button refreshes the whole row after a click.
    void Construct();
    // Button i gets controller i, then the row redraws. Counts that differ log the warning
    // "EnhanceControllerの数が実際のボタンの数と一致していません。"; surplus controllers are
    // ignored and buttons beyond the controllers keep what they had.
    void RegisterEnhanceControllers(const std::vector<std::shared_ptr<IEnhanceController>>& controllers);
    void RefreshView();

    int ButtonCount() const { return static_cast<int>(_enhanceButtons.size()); }
    EnhanceButton* Button(int index) const;

private:
    std::vector<engine::Ref<EnhanceButton>> _enhanceButtons;
};

} // namespace UITemplate::Parts::Scripts::Title::Enhance
