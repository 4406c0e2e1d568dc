/*
 * Adds a restore button whose listener reads the stored action at click time.
 */
#include "game/ui/settings/RestoreTypePane.h"

#include "engine/ui/Button.h"

namespace UITemplate::Scripts::Setting {

void RestoreTypePane::SetRestoreButton(engine::Button* button) { _restoreButton = button; }

void RestoreTypePane::SetRestoreAction(std::function<void()> restoreAction) {
    // The button is wired during this call, so SetRestoreButton has to come before the first
    // action.
    if (!_restoreAction) {
        if (auto* b = _restoreButton.Get()) b->onClick.AddListener(this, [](RestoreTypePane& pane) {
            if (pane._restoreAction) pane._restoreAction();
        });
    }
    _restoreAction = std::move(restoreAction);
}

} // namespace UITemplate::Scripts::Setting
