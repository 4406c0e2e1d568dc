#pragma once
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}

// One item slot of the shop's grid: the item's picture, what is shown while it is locked (a
// padlock, its price tag), its labels and the frame shown while it is selected. The screen's
// builder fills the fields.
class ListBtn : public engine::Behaviour {
public:
    engine::Ref<engine::Button> Btn;
    engine::Ref<engine::Image> Img;
    std::vector<engine::Ref<engine::GameObject>> LockUIList;
    // The first label shows the price.
    std::vector<engine::Ref<engine::Text>> TextList;
    std::vector<engine::Ref<engine::GameObject>> SelectingFrameList;
    // Shown while the item is the look its tab uses.
    std::vector<engine::Ref<engine::GameObject>> InUseList;

    void SetImage(const engine::SpritePtr& sprite);
    // The lock objects are shown exactly while the item is locked.
    void SetUnlock(bool isUnlock);
    // The price in decimal digits on the first label, and that label's parent shown (a slot
    // without labels keeps its look).
    void SetPrice(int price);
    void Select(bool isActive);
    void SetInUse(bool inUse);
};
