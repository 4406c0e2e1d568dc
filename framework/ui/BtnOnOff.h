#pragma once
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
}

// A button with an "on" and an "off" picture (a buy button that is lit when the item can be
// bought, a page toggle that is lit for the shown page). SetBtnActive changes only the look:
// the button stays pressable either way.
//
//   BtnOnOff* buy = ...;
//   for (engine::Text* label : buy->BtnTextList) label->SetText(price);
//   buy->SetBtnActive(affordable);
//   buy->Btn->onClick.AddListener(...);
class BtnOnOff : public engine::Behaviour {
public:
    // The pictures, set when the screen is built; either may be absent.
    struct Parts {
        engine::GameObject* onImgObj = nullptr;
        engine::GameObject* offImgObj = nullptr;
    };
    void SetParts(const Parts& parts);

    engine::Ref<engine::Button> Btn;
    // The labels on the button.
    std::vector<engine::Ref<engine::Text>> BtnTextList;

    bool IsActive() const { return _isActive; }
    void SetIsActive(bool isActive) { _isActive = isActive; }

    // Shows the on picture when isActive, the off picture otherwise (an absent picture is
    // skipped), and remembers isActive.
    void SetBtnActive(bool isActive);

private:
    engine::Ref<engine::GameObject> _onImgObj;
    engine::Ref<engine::GameObject> _offImgObj;
    bool _isActive = false;
};
