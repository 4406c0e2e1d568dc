#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vantor::VTUL::Utils {

// A modal window: title, sub-title, main text and either one OK button or YES and NO buttons, plus
// any number of close buttons and a background blocker. It opens and closes through its animator
// (triggers "Open" and "Close"; states "Base Layer.DialogMorphingOpen" and
// "Base Layer.DialogMorphingIdleHide"), keeps its buttons inert until the opening animation has
// finished, and records which button ended it.
//
// The behaviour sits on the window object, which it shows and hides; the animator is expected on
// that object too, animating the panel and a CanvasGroup's "CanvasGroup.alpha" (bound here).
class Dialog : public engine::Behaviour {
public:
    enum class TYPE : int { OK = 0, YES_NO = 1 };
    enum class INPUT_TYPE : int { NONE = -1, YES = 0, NO = 1 };

    struct DialogParams {
        enum class TextAlignment : int { LEFT = 0, CENTER = 1, RIGHT = 2 };
        std::optional<std::string> title;    // empty or absent: no title group
        std::optional<std::string> subTitle; // absent: empty
        std::optional<std::string> main;     // absent: defaultMain; an empty string stays empty
        std::function<void()> callback;      // empty: none
        int width = 0;                       // 0: from the main text
        int height = 0;                      // 0: from the main text
        TextAlignment alignment = TextAlignment::LEFT;
        std::optional<bool> enableTouchBlack; // absent: the blocker is left as it is
    };

    // The window's pieces, as the layout provides them. Any may be null except where noted.
    struct Parts {
        engine::GameObject* objTitle = nullptr;  // title group
        engine::GameObject* objYesNo = nullptr;  // YES/NO button group
        engine::GameObject* objOnlyOk = nullptr; // OK button group
        engine::RectTransform* dialog = nullptr; // the panel whose size is set
        engine::Animator* animator = nullptr;
        engine::Button* buttonYes = nullptr;
        engine::Button* buttonNo = nullptr;
        std::vector<engine::Button*> buttonsClose; // the OK button is one of these
        engine::Button* black = nullptr;           // background blocker
        engine::Text* titleText = nullptr;
        engine::Text* titleSubText = nullptr;
        engine::Text* mainText = nullptr;
        engine::Transform* overlayContent = nullptr; // parent of content made from a template
    };

    static const std::string defaultMain;
    static constexpr const char* kOpenState = "Base Layer.DialogMorphingOpen";
    static constexpr const char* kHiddenState = "Base Layer.DialogMorphingIdleHide";

    void SetParts(const Parts& parts);
    // The pieces still alive (destroyed ones read as null).
    Parts GetParts() const;

    void Open(TYPE type, DialogParams param);
    // Open, then replace whatever the overlay holds by a copy of `templ` (an object made from an
    // engine::Prefab) under it, placed locally. Returns the copy, or nullptr without a template.
    engine::GameObject* OpenWithTemplate(TYPE type, DialogParams param, const engine::GameObject* templ);
    void Close();

    INPUT_TYPE GetInputType() const { return _inputType; }
    TYPE GetType() const { return _type; }
    bool IsOpening() const { return _isOpening; }

    void OnButtonYES() { _inputType = INPUT_TYPE::YES; }
    void OnButtonNO() { _inputType = INPUT_TYPE::NO; }
    void OnButtonClose();
    void OnButtonOpen() {}
    // YES, NO and close buttons that are active in the hierarchy.
    void SetInteractableAllButtons(bool interactable);
    void ClearAllListeners();
    void HideWindowObject();

    void Awake() override;

private:
    engine::Routine OpeningWait(DialogParams param);
    engine::Routine ClosingWait();
    // The animator can report states: present, with a controller that has a layer.
    bool Animates() const;
    void DestroyOverlayChildren();
    std::vector<engine::Button*> AllButtons() const;

    engine::Ref<engine::GameObject> _objTitle, _objYesNo, _objOnlyOk;
    engine::Ref<engine::RectTransform> _dialog;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Button> _buttonYes, _buttonNo, _black;
    std::vector<engine::Ref<engine::Button>> _buttonsClose;
    engine::Ref<engine::Text> _titleText, _titleSubText, _mainText;
    engine::Ref<engine::Transform> _trfOverlayContent;

    TYPE _type = TYPE::OK;
    INPUT_TYPE _inputType = INPUT_TYPE::NONE;
    bool _isOpening = false;
    bool _channelsBound = false;
    int _openCount = 0; // Open calls so far
    engine::Coroutine _openingWait;
};

} // namespace Vantor::VTUL::Utils
