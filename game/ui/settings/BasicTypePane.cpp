/*
 * Passes the settings window's actions straight to its widgets: the close button gets listeners,
 * and each switch gets a read and a write action. Nothing is stored in the pane itself, so
 * SetParts has to come first; an action given while its widget is absent is lost.
 */
#include "game/ui/settings/BasicTypePane.h"

#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "game/ui/general/StateSwitchButton.h"

namespace UITemplate::Scripts::Setting {

void BasicTypePane::SetParts(const Parts& parts) {
    _closeButton = parts.closeButton;
    _soundButton = parts.soundButton;
    _vibrateButton = parts.vibrateButton;
}

void BasicTypePane::SetCloseAction(std::function<void()> closeAction) {
    if (auto* b = _closeButton.Get()) b->onClick.AddListener([closeAction = std::move(closeAction)] {
        if (closeAction) closeAction();
    });
}

void BasicTypePane::SetSoundSettingAction(ReadAction readAction, WriteAction writeAction) {
    if (auto* s = _soundButton.Get()) s->SetActions(std::move(readAction), std::move(writeAction));
}

void BasicTypePane::SetVibrateSettingAction(ReadAction readAction, WriteAction writeAction) {
    if (auto* s = _vibrateButton.Get()) s->SetActions(std::move(readAction), std::move(writeAction));
}

void BasicTypePane::SetRestoreAction(std::function<void()>) {
    engine::Debug::LogWarning("このUIはRestoreアクションの登録に対応していません。");
}

// Needed when a setting changes elsewhere, since the pane keeps no state of its own to compare.
void BasicTypePane::Refresh() {
    if (auto* s = _soundButton.Get()) s->Refresh();
    if (auto* s = _vibrateButton.Get()) s->Refresh();
}

} // namespace UITemplate::Scripts::Setting
