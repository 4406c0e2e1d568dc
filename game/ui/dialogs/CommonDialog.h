#pragma once
#include <functional>
#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/dialogs/Dialog.h"
#include "utils/bases/UtilsSingletonBehaviour.h"

namespace Vantor::VTUL::Utils {

// The one shared dialog, reached through CommonDialog::Instance(). Its dialog's window starts
// hidden. Every call forwards to the dialog; calling without a dialog set is a wiring mistake
// (std::logic_error).
class CommonDialog : public UtilsSingletonBehaviour<CommonDialog> {
public:
    void SetDialog(Dialog* dialog) { _dialog = dialog; }
    Dialog* GetDialog() const { return _dialog.Get(); }

    // The texts only: no callback, automatic size, left aligned, blocker untouched.
    void Open(Dialog::TYPE type, const std::string& title_text, const std::string& main_text);
    void OpenOkWithCallback(const std::string& title_text, const std::string& main_text, std::function<void()> callback);
    void OpenYesNoWithCallback(const std::string& title_text, const std::string& main_text,
                               std::function<void()> callback);
    void Open(Dialog::TYPE type, Dialog::DialogParams param);
    engine::GameObject* OpenWithTemplate(Dialog::TYPE type, Dialog::DialogParams param, const engine::GameObject* templ);
    void Close();
    Dialog::INPUT_TYPE GetInputType() const;

    void OnEnable() override;

private:
    Dialog& Target() const;

    engine::Ref<Dialog> _dialog;
    bool _enabledOnce = false;
};

} // namespace Vantor::VTUL::Utils
