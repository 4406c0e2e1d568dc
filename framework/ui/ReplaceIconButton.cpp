#include "framework/ui/ReplaceIconButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

void ReplaceIconButton::Awake() {
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) return;
    button->onClick.AddListener(this, [](ReplaceIconButton& b) { b.ReplaceIconImg(); });
}

void ReplaceIconButton::ReplaceIconImg() {
    engine::GameObject* target = ReplaceIconTarget.Get();
    engine::Image* image = target ? target->GetComponent<engine::Image>() : nullptr;
    // The state must keep telling what the image shows, so without an image it stays.
    if (!image) return;
    if (_nowIconState == 0) {
        image->SetOverrideSprite(SpriteReplaceIcon);
        _nowIconState = 1;
    } else {
        image->SetOverrideSprite(nullptr);
        _nowIconState = 0;
    }
}
