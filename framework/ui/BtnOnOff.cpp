/*
 * Activates one picture object and deactivates the other, storing the flag even when neither
 * picture exists.
 */
#include "framework/ui/BtnOnOff.h"

#include "engine/core/GameObject.h"

void BtnOnOff::SetParts(const Parts& parts) {
    _onImgObj.Reset(parts.onImgObj);
    _offImgObj.Reset(parts.offImgObj);
}

void BtnOnOff::SetBtnActive(bool isActive) {
    if (engine::GameObject* on = _onImgObj.Get()) on->SetActive(isActive);
    if (engine::GameObject* off = _offImgObj.Get()) off->SetActive(!isActive);
    _isActive = isActive;
}
