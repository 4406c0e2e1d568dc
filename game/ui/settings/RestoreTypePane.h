#pragma once
#include "game/ui/settings/BasicTypePane.h"

namespace UITemplate::Scripts::Setting {

// The basic pane plus a restore button calling the latest restore action.
class RestoreTypePane : public BasicTypePane {
public:
    void SetRestoreButton(engine::Button* button);
    // The first action wires the button; later ones only replace the action.
    void SetRestoreAction(std::function<void()> restoreAction) override;

private:
    engine::Ref<engine::Button> _restoreButton;
    std::function<void()> _restoreAction;
};

} // namespace UITemplate::Scripts::Setting
