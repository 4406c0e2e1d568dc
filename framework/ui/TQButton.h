#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
}

// Holds a button and its label so a screen reaches both through one component. No behaviour.
class TQButton : public engine::Behaviour {
public:
    struct Parts {
        engine::Button* button = nullptr;
        engine::Text* text = nullptr;
    };
    void SetParts(const Parts& parts);

    engine::Button* Button() const;
    // The button's image, or null (no button, or its graphic is not an image).
    engine::Image* Image() const;
    engine::Text* Text() const;

private:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Text> _text;
};
