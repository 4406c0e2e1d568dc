/*
 * Runs a modal window from opening to hiding. Open resets the state of the previous opening, wires
 * the buttons, fills in and sizes the panel, then leaves OpeningWait to make the buttons live once
 * the animation is done. An answer or a close button leads to Close, whose ClosingWait hides the
 * object after the closing animation. Both routines and HideWindowObject consult _isOpening, so a
 * window reopened while closing stays visible. SetParts has to run before Awake for the animator's
 * alpha channel to be bound.
 */
#include "game/ui/dialogs/Dialog.h"

#include <algorithm>
#include <utility>
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/routine/Wait.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEventSystem.h"
#include "framework/ui/UiAnimation.h"

namespace Vantor::VTUL::Utils {

// Shown when a caller gives no main text: a Japanese notice that contact with the server failed,
// asking to retry where reception is good. The error code 500 is part of the fixed text.
const std::string Dialog::defaultMain =
    "サーバとの通信に失敗しました\n電波の良いところで再度お試しください\n\nエラーコード：500";

void Dialog::SetParts(const Parts& parts) {
    _objTitle = parts.objTitle;
    _objYesNo = parts.objYesNo;
    _objOnlyOk = parts.objOnlyOk;
    _dialog = parts.dialog;
    _animator = parts.animator;
    _buttonYes = parts.buttonYes;
    _buttonNo = parts.buttonNo;
    _buttonsClose.clear();
    for (engine::Button* b : parts.buttonsClose) _buttonsClose.emplace_back(b);
    _black = parts.black;
    _titleText = parts.titleText;
    _titleSubText = parts.titleSubText;
    _mainText = parts.mainText;
    _trfOverlayContent = parts.overlayContent;
    // New parts may bring a new animator, so the next Awake has to bind the alpha channel again.
    _channelsBound = false;
}

Dialog::Parts Dialog::GetParts() const {
    Parts p;
    p.objTitle = _objTitle.Get();
    p.objYesNo = _objYesNo.Get();
    p.objOnlyOk = _objOnlyOk.Get();
    p.dialog = _dialog.Get();
    p.animator = _animator.Get();
    p.buttonYes = _buttonYes.Get();
    p.buttonNo = _buttonNo.Get();
    for (auto& b : _buttonsClose) p.buttonsClose.push_back(b.Get());
    p.black = _black.Get();
    p.titleText = _titleText.Get();
    p.titleSubText = _titleSubText.Get();
    p.mainText = _mainText.Get();
    p.overlayContent = _trfOverlayContent.Get();
    return p;
}

void Dialog::Awake() {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform())) rect->SetAnchoredPosition({0.0f, 0.0f});
    _inputType = INPUT_TYPE::NONE;
    if (engine::Animator* animator = _animator.Get()) {
        TQUL::Utils::UiAnimation::EnsureAnimatorSystem();
        if (!_channelsBound) {
            TQUL::Utils::UiAnimation::BindCanvasGroupAlpha(animator, "", GetComponent<engine::CanvasGroup>());
            _channelsBound = true;
        }
    }
}

bool Dialog::Animates() const {
    engine::Animator* animator = _animator.Get();
    return animator && animator->Controller() && animator->LayerCount() > 0;
}

std::vector<engine::Button*> Dialog::AllButtons() const {
    std::vector<engine::Button*> out;
    if (engine::Button* b = _buttonYes.Get()) out.push_back(b);
    if (engine::Button* b = _buttonNo.Get()) out.push_back(b);
    for (auto& ref : _buttonsClose)
        if (engine::Button* b = ref.Get()) out.push_back(b);
    return out;
}

// Works on a window that is hidden, closing or already open. In the last case the texts, buttons
// and callback are replaced without playing the opening animation again.
void Dialog::Open(TYPE type, DialogParams param) {
    ++_openCount;
    _type = type;
    _inputType = INPUT_TYPE::NONE;
    ClearAllListeners();
    // A wait still running from an earlier opening would make this opening's buttons live early.
    if (_openingWait) StopCoroutine(_openingWait);

    // With input switched off nobody could answer the dialog. Close does not restore the earlier
    // setting.
    if (engine::UiEventSystem* input = engine::EventSystem::Current(); input && !input->InputEnabled())
        input->SetInputEnabled(true);

    GetGameObject()->SetActive(true);
    if (!_isOpening) {
        if (engine::Animator* animator = _animator.Get()) {
            // A Close trigger not yet consumed could shut the window again right after it opens.
            animator->ResetTrigger("Close");
            animator->SetTrigger("Open");
        }
    }
    // Stays true until Close, not just while the animation plays.
    _isOpening = true;

    // Shared by the YES and NO listeners: whichever runs first takes the callback.
    auto callback = std::make_shared<std::function<void()>>(param.callback);
    if (type == TYPE::YES_NO) {
        if (engine::GameObject* ok = _objOnlyOk.Get()) ok->SetActive(false);
        if (engine::GameObject* yesNo = _objYesNo.Get()) yesNo->SetActive(true);
        engine::Ref<Dialog> self(this);
        auto answer = [self, callback](INPUT_TYPE input) {
            Dialog* dialog = self.Get();
            if (!dialog) return;
            dialog->_inputType = input;
            // Without a callback the press only records the answer, and the window stays open
            // until something calls Close.
            if (!*callback) return;
            // Emptying the shared callback before the call means a second press, or the other
            // button, cannot run it again.
            auto fn = std::exchange(*callback, nullptr);
            // Say this is opening 3. A callback that calls Open raises the count to 4, so the
            // numbers differ and Close is skipped; otherwise both are 3 and the window closes.
            const int openings = dialog->_openCount;
            fn();
            // A callback that opened the next dialog keeps it open.
            if ((dialog = self.Get()) && dialog->_openCount == openings) dialog->Close();
        };
        if (engine::Button* yes = _buttonYes.Get()) yes->onClick.AddListener([answer] { answer(INPUT_TYPE::YES); });
        if (engine::Button* no = _buttonNo.Get()) no->onClick.AddListener([answer] { answer(INPUT_TYPE::NO); });
    } else {
        if (engine::GameObject* ok = _objOnlyOk.Get()) ok->SetActive(true);
        if (engine::GameObject* yesNo = _objYesNo.Get()) yesNo->SetActive(false);
    }

    // One listener doing both: OnButtonClose clears every listener, and a cleared listener is not
    // called even within the click that cleared it, so a separate callback listener would be lost.
    for (auto& ref : _buttonsClose) {
        engine::Button* button = ref.Get();
        if (!button) continue;
        // This copy is separate from the one the YES and NO listeners share. A close button
        // therefore runs the callback in both types, after OnButtonClose, so a callback that opens
        // the dialog again comes after Close and wins.
        std::function<void()> fn = param.callback;
        button->onClick.AddListener([self = engine::Ref<Dialog>(this), fn] {
            if (Dialog* dialog = self.Get()) dialog->OnButtonClose();
            if (fn) fn();
        });
    }

    // Has to follow the switching of the window and the button groups, because only buttons active
    // in the hierarchy are reached.
    SetInteractableAllButtons(false);

    if (!param.title || param.title->empty()) {
        if (engine::GameObject* title = _objTitle.Get()) title->SetActive(false);
    } else {
        if (engine::Text* text = _titleText.Get()) text->SetText(*param.title);
        if (engine::GameObject* title = _objTitle.Get()) title->SetActive(true);
    }
    if (engine::Text* sub = _titleSubText.Get()) sub->SetText(param.subTitle.value_or(std::string()));
    engine::Text* mainText = _mainText.Get();
    if (mainText) mainText->SetText(param.main ? *param.main : defaultMain);

    // Measured after SetText so that the sizes belong to the new text.
    const float preferredWidth = mainText ? mainText->PreferredWidth() : 0.0f;
    const float preferredHeight = mainText ? mainText->PreferredHeight() : 0.0f;
    // A size given by the caller is used as it is, even below the minimum. Otherwise the text gets
    // 100 units of margin with a floor: a preferred width of 820 gives 920, while 500 gives 600
    // and is raised to 700.
    const int width = param.width != 0 ? param.width : static_cast<int>(std::max(700.0f, preferredWidth + 100.0f));
    const int height = param.height != 0 ? param.height : static_cast<int>(std::max(400.0f, preferredHeight + 100.0f));
    if (engine::RectTransform* panel = _dialog.Get()) {
        panel->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, static_cast<float>(width));
        panel->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, static_cast<float>(height));
    }

    if (mainText) {
        switch (param.alignment) {
            case DialogParams::TextAlignment::RIGHT: mainText->SetAlignment(engine::TextAnchor::UpperRight); break;
            case DialogParams::TextAlignment::CENTER: mainText->SetAlignment(engine::TextAnchor::UpperCenter); break;
            case DialogParams::TextAlignment::LEFT: mainText->SetAlignment(engine::TextAnchor::UpperLeft); break;
        }
    }

    // The routine takes the params by value, so they live as long as it does; this is their last
    // use here, which allows the move.
    _openingWait = StartCoroutine(OpeningWait(std::move(param)));
}

// Waits in two steps: first until the animator has entered the open state, then until that state
// has played through once (normalizedTime 1). When Animates is false both steps are skipped.
engine::Routine Dialog::OpeningWait(DialogParams param) {
    if (Animates()) {
        engine::Animator* animator = _animator.Get();
        engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        while (_isOpening && !info.IsName(kOpenState)) {
            co_await engine::Wait::EndOfFrame();
            // The animator can be destroyed during a wait, so it is fetched again after each one.
            // If it is gone, the routine ends without enabling the buttons.
            if (!(animator = _animator.Get())) co_return;
            info = animator->GetCurrentAnimatorStateInfo(0);
        }
        while (info.normalizedTime < 1.0f) {
            co_await engine::Wait::EndOfFrame();
            if (!(animator = _animator.Get())) co_return;
            info = animator->GetCurrentAnimatorStateInfo(0);
        }
    }
    SetInteractableAllButtons(true);
    if (engine::Button* black = _black.Get(); black && param.enableTouchBlack)
        black->SetInteractable(*param.enableTouchBlack);
}

// The overlay is emptied even when no template is given, so content from an earlier opening does
// not remain.
engine::GameObject* Dialog::OpenWithTemplate(TYPE type, DialogParams param, const engine::GameObject* templ) {
    Open(type, std::move(param));
    DestroyOverlayChildren();
    if (!templ) return nullptr;
    return engine::Prefab::Instantiate(templ, _trfOverlayContent.Get(), false);
}

// Listeners go first so that no further click is answered, and the opening wait is stopped so that
// it cannot enable the buttons during the closing animation. The trigger is set only if the window
// was open, so closing twice does not leave a stray Close trigger.
void Dialog::Close() {
    ClearAllListeners();
    if (_openingWait) StopCoroutine(_openingWait);
    if (_isOpening)
        if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Close");
    _isOpening = false;
    DestroyOverlayChildren();
    // Routines stop with an inactive object; a dialog already hidden has nothing to wait for.
    if (GetGameObject()->ActiveInHierarchy()) StartCoroutine(ClosingWait());
    else HideWindowObject();
}

engine::Routine Dialog::ClosingWait() {
    if (Animates()) {
        engine::Animator* animator = _animator.Get();
        engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        // Reopening ends this loop too; HideWindowObject then sees _isOpening and leaves the
        // window alone. If the animator disappears, the window is hidden at once.
        while (!_isOpening && !info.IsName(kHiddenState)) {
            co_await engine::Wait::EndOfFrame();
            if (!(animator = _animator.Get())) break;
            info = animator->GetCurrentAnimatorStateInfo(0);
        }
    }
    HideWindowObject();
}

void Dialog::OnButtonClose() {
    // Dismissing a YES/NO dialog counts as NO; for the OK type the recorded input is left as it
    // was.
    if (_type == TYPE::YES_NO) _inputType = INPUT_TYPE::NO;
    Close();
}

void Dialog::SetInteractableAllButtons(bool interactable) {
    for (engine::Button* b : AllButtons())
        if (b->GetGameObject()->ActiveInHierarchy()) b->SetInteractable(interactable);
}

void Dialog::ClearAllListeners() {
    // Inactive buttons are included, and listeners added by other code are removed as well. The
    // blocker is affected only if it is also one of the close buttons.
    for (engine::Button* b : AllButtons()) b->onClick.RemoveAllListeners();
}

void Dialog::HideWindowObject() {
    if (!_isOpening) GetGameObject()->SetActive(false);
}

void Dialog::DestroyOverlayChildren() {
    engine::Transform* overlay = _trfOverlayContent.Get();
    if (!overlay) return;
    // Iterates over a copy because destroying children may change the overlay's own list.
    for (engine::Transform* child : std::vector<engine::Transform*>(overlay->Children()))
        engine::Object::Destroy(child->GetGameObject());
}

} // namespace Vantor::VTUL::Utils
