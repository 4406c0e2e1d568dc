/*
 * Passes each setting's read and write actions to the pane that draws the switches. The setters
 * store their actions first and forward them if a pane is already known, and Awake hands over what
 * was stored earlier, so setters and Awake may run in either order.
 */
#include "game/ui/settings/UISettings.h"

#include "engine/core/GameObject.h"

namespace UITemplate {

using Scripts::Setting::ISettingPane;

void UISettings::Awake() {
    _settingPane = GetComponentInChildren<ISettingPane>();
    // Pane() gives the pane out only while this reference holds, so a pane that is not an engine
    // component counts as none.
    _settingPaneLife = dynamic_cast<engine::Component*>(_settingPane);
    ISettingPane* pane = Pane();
    if (!pane) return;
    pane->SetCloseAction(engine::WhileAlive(this, [](UISettings& s) { s.Close(); }));
    pane->SetSoundSettingAction(_readSoundAction, _writeSoundAction);
    pane->SetVibrateSettingAction(_readVibrateAction, _writeVibrateAction);
    if (_restoreAction) pane->SetRestoreAction(_restoreAction);
}

void UISettings::SetSoundSettingAction(ReadAction read, WriteAction write) {
    _readSoundAction = std::move(read);
    _writeSoundAction = std::move(write);
    if (auto* pane = Pane()) pane->SetSoundSettingAction(_readSoundAction, _writeSoundAction);
}

void UISettings::SetVibrateSettingAction(ReadAction read, WriteAction write) {
    _readVibrateAction = std::move(read);
    _writeVibrateAction = std::move(write);
    if (auto* pane = Pane()) pane->SetVibrateSettingAction(_readVibrateAction, _writeVibrateAction);
}

void UISettings::SetRestoreAction(std::function<void()> restore) {
    _restoreAction = std::move(restore);
    if (auto* pane = Pane()) pane->SetRestoreAction(_restoreAction);
}

void UISettings::Initialize() { GetGameObject()->SetActive(false); }

void UISettings::Activate() {
    GetGameObject()->SetActive(true);
    if (auto* pane = Pane()) pane->Refresh();
}

void UISettings::Close() {
    GetGameObject()->SetActive(false);
    // The window is already hidden here, so the action may show another screen or this one again.
    if (_flowEndAction) _flowEndAction();
}

} // namespace UITemplate
