#pragma once
#include <functional>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}

namespace UITemplate::Scripts::General {

// An on/off switch that owns no state: the read callback says what is on, a click writes the
// opposite through the write callback and then redraws from what read reports afterwards.
// Without callbacks it ignores clicks and keeps its look.
class StateSwitchButton : public engine::Behaviour {
public:
    using ReadAction = std::function<bool()>;
    using WriteAction = std::function<void(bool)>;

    struct Parts {
        engine::Button* button = nullptr;
        engine::GameObject* onImage = nullptr;
        engine::GameObject* offImage = nullptr;
    };
    // Before the switch is awoken (the layout's build); it wires the click when it wakes.
    void SetParts(const Parts& parts);

    void SetActions(ReadAction read, WriteAction write);
    void Refresh();
    void UpdateGraphic(bool isOn);

    void Awake() override;

private:
    void OnClick();

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::GameObject> _onImage;
    engine::Ref<engine::GameObject> _offImage;
    WriteAction _switchStateAction;
    ReadAction _readStateAction;
};

} // namespace UITemplate::Scripts::General
