#pragma once
#include <cstdint>
#include <string>

namespace engine { class GameObject; }

// The looks the shop sells for things on the player's desk, one shop tab per thing, and how each
// is put on the desk. The shop's pictures are drawn from the same colours, so what the card shows
// is what the desk shows. Item 0 of every tab is the look a new player has.
namespace content::deskskins {

enum Tab { Erasers = 0, Cases = 1, Notes = 2, Pencils = 3, Stickers = 4 };
inline constexpr int kTabCount = 5;

// Items of a tab (0 for a tab that does not exist).
int ItemCount(int tab);
// A player's name for an item: "Sky pencil case", "Heart eraser".
std::string Name(int tab, int item);

// Colours as 0xRRGGBB. Items outside a tab wrap round its list.
struct EraserLook {
    uint32_t rubber, sleeve;
    int shape; // which outline the shop's picture cuts the rubber to
};
EraserLook Eraser(int item);
uint32_t CaseShell(int item);
struct NoteLook {
    uint32_t paper, ink;
    int pattern; // 0 lined, 1 grid, 2 dotted, 3 margin, 4 letter, 5 staves
};
NoteLook Note(int item);
uint32_t PencilBody(int item);
struct StickerLook {
    uint32_t colour;
    int shape; // 0 star, 1 heart, 2 smiley, 3 flower, 4 diamond, 5 cloud
};
StickerLook Sticker(int item);

// The tab whose look a cheat object of that name takes, or -1 (the palm is the player's own).
int TabOf(const std::string& objectName);
// Puts look `item` of `tab` on a built cheat object; an object the tab does not dress is left as
// built. Only surfaces that carry no writing change colour, except the note's paper, whose
// looks are all light enough for black ink.
void Apply(engine::GameObject* cheatObject, int tab, int item);
// The looks the player uses, put on a built cheat object (returned, for chaining at the build).
engine::GameObject* ApplyInUse(engine::GameObject* cheatObject);
// The pencil and the sticker lying on the player's desk beside the exam paper, in the looks the
// player uses. `deskSlots` is the desk's row of object slots (its position is on the desk top);
// they are made under `parent`.
void DressDesk(engine::GameObject* parent, const engine::GameObject* deskSlots);

} // namespace content::deskskins
