#pragma once
#include <functional>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/ui/settings/ISettingPane.h"

namespace UITemplate {

// The settings window. It keeps the read and write actions of each setting and hands them to
// the pane among its children, which draws the switches; every setting is read and written only
// through those actions. Actions set before the window first wakes are delivered when it does.
class UISettings : public engine::Behaviour {
public:
    using ReadAction = Scripts::Setting::ISettingPane::ReadAction;
    using WriteAction = Scripts::Setting::ISettingPane::WriteAction;

    void SetSoundSettingAction(ReadAction read, WriteAction write);
    void SetVibrateSettingAction(ReadAction read, WriteAction write);
    void SetRestoreAction(std::function<void()> restore);
    // Told each time the window closes.
    void SetFlowEndAction(std::function<void()> a) { _flowEndAction = std::move(a); }

    void Initialize();
    // Shows the window, then redraws the switches.
    void Activate();
    // Hides the window, then tells the flow-end action.
    void Close();

    Scripts::Setting::ISettingPane* Pane() const { return _settingPaneLife ? _settingPane : nullptr; }

    // Finds the pane on this object or its active descendants and gives it the close action and
    // the stored setting actions.
    void Awake() override;

private:
    Scripts::Setting::ISettingPane* _settingPane = nullptr;
    engine::Ref<engine::Component> _settingPaneLife;
    ReadAction _readSoundAction;
    WriteAction _writeSoundAction;
    ReadAction _readVibrateAction;
    WriteAction _writeVibrateAction;
    std::function<void()> _restoreAction;
    std::function<void()> _flowEndAction;
};

} // namespace UITemplate
