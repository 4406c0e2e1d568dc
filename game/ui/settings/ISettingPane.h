#pragma once
#include <functional>

namespace UITemplate::Scripts::Setting {

// The content of the settings window: a close button and the switches.
class ISettingPane {
public:
    using ReadAction = std::function<bool()>;
    using WriteAction = std::function<void(bool)>;

    virtual ~ISettingPane() = default;
    virtual void SetCloseAction(std::function<void()> closeAction) = 0;
    virtual void SetSoundSettingAction(ReadAction readAction, WriteAction writeAction) = 0;
    virtual void SetVibrateSettingAction(ReadAction readAction, WriteAction writeAction) = 0;
    virtual void SetRestoreAction(std::function<void()> restoreAction) = 0;
    // Redraws every switch from its read action.
    virtual void Refresh() = 0;
};

} // namespace UITemplate::Scripts::Setting
