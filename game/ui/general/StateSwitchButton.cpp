/*
 * Ties a button to a pair of read and write callbacks and shows one of two images to match. Awake
 * wires only the button set by then, whereas the callbacks are looked up at each click and may be
 * set or replaced later.
 */
#include "game/ui/general/StateSwitchButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace UITemplate::Scripts::General {

void StateSwitchButton::SetParts(const Parts& parts) {
    _button = parts.button;
    _onImage = parts.onImage;
    _offImage = parts.offImage;
}

void StateSwitchButton::Awake() {
    if (auto* b = _button.Get()) b->onClick.AddListener(this, [](StateSwitchButton& s) { s.OnClick(); });
}

void StateSwitchButton::SetActions(ReadAction read, WriteAction write) {
    _readStateAction = std::move(read);
    _switchStateAction = std::move(write);
}

void StateSwitchButton::OnClick() {
    if (!_readStateAction || !_switchStateAction) return;
    _switchStateAction(!_readStateAction());
    // Read again because the writer may not have accepted the new value.
    UpdateGraphic(_readStateAction());
}

void StateSwitchButton::Refresh() {
    if (_readStateAction) UpdateGraphic(_readStateAction());
}

void StateSwitchButton::UpdateGraphic(bool isOn) {
    if (auto* on = _onImage.Get()) on->SetActive(isOn);
    if (auto* off = _offImage.Get()) off->SetActive(!isOn);
}

} // namespace UITemplate::Scripts::General
