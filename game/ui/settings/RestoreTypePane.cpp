#include "game/ui/settings/RestoreTypePane.h"

#include "engine/ui/Button.h"

namespace UITemplate::Scripts::Setting {

void RestoreTypePane::SetRestoreButton(engine::Button* button) { _restoreButton = button; }

void RestoreTypePane::SetRestoreAction(std::function<void()> restoreAction) {
    if (!_restoreAction) {
        engine::Ref<RestoreTypePane> self(this);
        if (auto* b = _restoreButton.Get()) b->onClick.AddListener([self] {
            auto* pane = self.Get();
            if (pane && pane->_restoreAction) pane->_restoreAction();
        });
    }
    _restoreAction = std::move(restoreAction);
}

} // namespace UITemplate::Scripts::Setting
