#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/ui/settings/ISettingPane.h"

namespace engine { class Button; }
namespace UITemplate::Scripts::General { class StateSwitchButton; }

namespace UITemplate::Scripts::Setting {

// Close button, sound switch and vibration switch. It takes no restore action.
class BasicTypePane : public engine::Behaviour, public ISettingPane {
public:
    struct Parts {
        engine::Button* closeButton = nullptr;
        ::UITemplate::Scripts::General::StateSwitchButton* soundButton = nullptr;
        ::UITemplate::Scripts::General::StateSwitchButton* vibrateButton = nullptr;
    };
    void SetParts(const Parts& parts);

    // Each call adds one more listener to the close button.
    void SetCloseAction(std::function<void()> closeAction) override;
    void SetSoundSettingAction(ReadAction readAction, WriteAction writeAction) override;
    void SetVibrateSettingAction(ReadAction readAction, WriteAction writeAction) override;
    // Logs a warning and ignores the action.
    void SetRestoreAction(std::function<void()> restoreAction) override;
    void Refresh() override;

protected:
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<::UITemplate::Scripts::General::StateSwitchButton> _soundButton;
    engine::Ref<::UITemplate::Scripts::General::StateSwitchButton> _vibrateButton;
};

} // namespace UITemplate::Scripts::Setting
