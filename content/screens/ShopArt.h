#pragma once
#include <string>
#include <vector>
#include "engine/render/Sprite.h"

// The shop's goods, drawn in code: one picture per item, made once per run.
namespace content::screens::shopart {

struct Tab {
    std::string caption;
    int items;
};
// In tab order (the shop opens on tab 1).
const std::vector<Tab>& Tabs();
// The pictures of a tab in item order; as many as the tab's items.
const std::vector<engine::SpritePtr>& Pictures(int tab);
// One item's picture, painting only that one; null for an item the tab does not have.
engine::SpritePtr Picture(int tab, int item);
// A gold coin, for price tags and flying cash.
const engine::SpritePtr& Coin();
// A rounded outline (nine-sliced), for selection frames.
const engine::SpritePtr& Outline();

} // namespace content::screens::shopart
