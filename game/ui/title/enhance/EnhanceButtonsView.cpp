/*
 * Passes calls on to a row of buttons held by reference, skipping those whose reference yields
 * null. Construct hands each button the row's own RefreshView, and RegisterEnhanceControllers then
 * pairs buttons with controllers by index and redraws, so SetButtons has to come before both.
 */
#include "game/ui/title/enhance/EnhanceButtonsView.h"

#include "engine/core/Debug.h"
#include "game/ui/title/enhance/EnhanceButton.h"
#include "game/ui/title/enhance/IEnhanceController.h"

namespace UITemplate::Parts::Scripts::Title::Enhance {

// Replaces the whole row; the order given here is the index used by Button and by the controller
// pairing.
void EnhanceButtonsView::SetButtons(const std::vector<EnhanceButton*>& buttons) {
    _enhanceButtons.clear();
    for (auto* b : buttons) _enhanceButtons.emplace_back(b);
}

// Null for an index outside the row, and also for a valid index whose reference yields nothing, so
// callers check the result.
EnhanceButton* EnhanceButtonsView::Button(int index) const {
    if (index < 0 || index >= ButtonCount()) return nullptr;
    return _enhanceButtons[static_cast<size_t>(index)].Get();
}

void EnhanceButtonsView::Construct() {
    // A refresh can come after an advert, when the row may be gone: bound to the row's life.
    for (auto& ref : _enhanceButtons)
        if (auto* button = ref.Get())
            button->Construct(engine::WhileAlive(this, [](EnhanceButtonsView& view) { view.RefreshView(); }));
}

void EnhanceButtonsView::RegisterEnhanceControllers(const std::vector<std::shared_ptr<IEnhanceController>>& controllers) {
    if (controllers.size() != _enhanceButtons.size())
        engine::Debug::LogWarning("EnhanceControllerの数が実際のボタンの数と一致していません。");
    for (size_t i = 0; i < _enhanceButtons.size() && i < controllers.size(); ++i)
        if (auto* button = _enhanceButtons[i].Get()) button->RegisterController(controllers[i]);
    RefreshView();
}

void EnhanceButtonsView::RefreshView() {
    for (auto& ref : _enhanceButtons)
        if (auto* button = ref.Get()) button->RefreshView();
}

} // namespace UITemplate::Parts::Scripts::Title::Enhance
