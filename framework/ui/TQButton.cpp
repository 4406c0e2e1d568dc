/*
 * Stores the two parts as engine refs and reads them back on demand; the image is looked up
 * through the button on each call, not stored.
 */
#include "framework/ui/TQButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void TQButton::SetParts(const Parts& parts) {
    _button.Reset(parts.button);
    _text.Reset(parts.text);
}

engine::Button* TQButton::Button() const { return _button.Get(); }

engine::Image* TQButton::Image() const {
    engine::Button* button = _button.Get();
    return button ? button->GetImage() : nullptr;
}

engine::Text* TQButton::Text() const { return _text.Get(); }
