/*
 * Switches one slot's picture, locks, price and frames as its caller orders. It decides nothing
 * about the item itself, and empty references are skipped.
 */
#include "game/ui/shop/ListBtn.h"

#include <string>
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void ListBtn::SetImage(const engine::SpritePtr& sprite) {
    if (engine::Image* img = Img.Get()) img->SetSprite(sprite);
}

void ListBtn::SetUnlock(bool isUnlock) {
    for (const auto& lock : LockUIList)
        if (engine::GameObject* go = lock.Get()) go->SetActive(!isUnlock);
}

void ListBtn::SetPrice(int price) {
    if (TextList.empty()) return;
    engine::Text* label = TextList.front().Get();
    if (!label) return;
    label->SetText(std::to_string(price));
    // This shows the parent even for an owned item, so call SetUnlock after SetPrice when the
    // price tag is also among the lock objects.
    if (engine::Transform* parent = label->GetTransform()->Parent()) parent->GetGameObject()->SetActive(true);
}

void ListBtn::Select(bool isActive) {
    for (const auto& frame : SelectingFrameList)
        if (engine::GameObject* go = frame.Get()) go->SetActive(isActive);
}

void ListBtn::SetInUse(bool inUse) {
    for (const auto& mark : InUseList)
        if (engine::GameObject* go = mark.Get()) go->SetActive(inUse);
}
