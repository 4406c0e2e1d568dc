/*
 * Forwards calls to one Dialog held by reference. Whatever needs the dialog goes through Target,
 * which throws when none is set or it has been destroyed, so SetDialog has to come first. The
 * text-only calls build their DialogParams in Texts; the others hand the caller's params on.
 */
#include "game/ui/dialogs/CommonDialog.h"

#include <stdexcept>
#include <utility>

namespace Vantor::VTUL::Utils {

namespace {

// Fields not set here keep their defaults, such as width and height 0, which make Dialog measure
// the main text.
Dialog::DialogParams Texts(const std::string& title, const std::string& main, std::function<void()> callback = {}) {
    Dialog::DialogParams param;
    param.title = title;
    param.main = main;
    param.callback = std::move(callback);
    return param;
}

} // namespace

Dialog& CommonDialog::Target() const {
    Dialog* dialog = _dialog.Get();
    if (!dialog) throw std::logic_error("CommonDialog: no dialog is set");
    return *dialog;
}

// Only the first enabling hides the window; without the flag, enabling this object again would
// hide a dialog that is open. A missing dialog is tolerated here, unlike in Target.
void CommonDialog::OnEnable() {
    if (_enabledOnce) return;
    _enabledOnce = true;
    if (Dialog* dialog = _dialog.Get()) dialog->GetGameObject()->SetActive(false);
}

void CommonDialog::Open(Dialog::TYPE type, const std::string& title_text, const std::string& main_text) {
    Target().Open(type, Texts(title_text, main_text));
}

void CommonDialog::OpenOkWithCallback(const std::string& title_text, const std::string& main_text,
                                      std::function<void()> callback) {
    Target().Open(Dialog::TYPE::OK, Texts(title_text, main_text, std::move(callback)));
}

void CommonDialog::OpenYesNoWithCallback(const std::string& title_text, const std::string& main_text,
                                         std::function<void()> callback) {
    Target().Open(Dialog::TYPE::YES_NO, Texts(title_text, main_text, std::move(callback)));
}

void CommonDialog::Open(Dialog::TYPE type, Dialog::DialogParams param) { Target().Open(type, std::move(param)); }

engine::GameObject* CommonDialog::OpenWithTemplate(Dialog::TYPE type, Dialog::DialogParams param,
                                                   const engine::GameObject* templ) {
    return Target().OpenWithTemplate(type, std::move(param), templ);
}

void CommonDialog::Close() { Target().Close(); }

Dialog::INPUT_TYPE CommonDialog::GetInputType() const { return Target().GetInputType(); }

} // namespace Vantor::VTUL::Utils
