#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine { class GameObject; }

// A button that swaps an icon on each click: the first click shows SpriteReplaceIcon over the
// target's image, the next one shows the image's own sprite again, and so on.
class ReplaceIconButton : public engine::Behaviour {
public:
    engine::SpritePtr SpriteReplaceIcon;
    engine::Ref<engine::GameObject> ReplaceIconTarget; // an object with an image

    // Toggles the override. Nothing happens while the target or its image is missing.
    void ReplaceIconImg();
    // 0: the image's own sprite shows; 1: the replacement shows.
    int NowIconState() const { return _nowIconState; }

    // Binds ReplaceIconImg to the click of the button on this object.
    void Awake() override;

private:
    int _nowIconState = 0;
};
