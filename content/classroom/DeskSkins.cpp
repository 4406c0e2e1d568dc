/*
 * Maps a shop tab and item number to colours, patterns and names, and puts the result on the desk.
 * The lookups wrap the item number into fixed tables, and Name repeats their arithmetic, so a
 * changed offset or table has to stay in step in both. Cheat objects are already built when Apply
 * repaints their parts, found by object name; ApplyInUse does this with the item SkinChoice
 * reports. The pencil and the sticker have no such object, so DressDesk makes them itself.
 */
#include "content/classroom/DeskSkins.h"

#include <array>
#include <vector>
#include <glm/glm.hpp>
#include "content/classroom/Props.h"
#include "content/screens/ShopArt.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ui/shop/SkinChoice.h"

using namespace engine;

namespace content::deskskins {

namespace {

// The shop's twelve colours, with the names players see.
struct Colour {
    uint32_t rgb;
    const char* name;
};
constexpr std::array<Colour, 12> kColours{{{0xE53935, "Cherry"},
                                           {0xFB8C00, "Orange"},
                                           {0xFDD835, "Lemon"},
                                           {0x43A047, "Leaf"},
                                           {0x00897B, "Teal"},
                                           {0x1E88E5, "Sky"},
                                           {0x283593, "Navy"},
                                           {0x8E24AA, "Grape"},
                                           {0xEC407A, "Pink"},
                                           {0x6D4C41, "Cocoa"},
                                           {0x78909C, "Slate"},
                                           {0x263238, "Night"}}};
constexpr int kCaseOffset = 5;   // the first case is sky blue, as the desk's case always was
constexpr int kPencilOffset = 2; // the first pencil is the yellow one everyone has

constexpr std::array<uint32_t, 12> kRubbers{0xFFFFFF, 0xF8BBD0, 0xFFF59D, 0xEF9A9A, 0xFFE082, 0xA5D6A7,
                                            0x90CAF9, 0xFFF9C4, 0x80DEEA, 0xCE93D8, 0xE0E0E0, 0xFFCCBC};
constexpr std::array<const char*, 12> kEraserShapes{"Classic", "Soft", "Round",   "Heart", "Star",  "Triangle",
                                                    "Diamond", "Moon", "Drop", "Hexagon", "Cloud", "Flower"};
constexpr std::array<Colour, 3> kPapers{{{0xFFFFFF, "White"}, {0xFFF3D6, "Cream"}, {0xFCE4EC, "Pink"}}};
constexpr std::array<const char*, 6> kPatterns{"lined", "grid", "dotted", "margin", "letter", "music"};
constexpr uint32_t kNoteInk = 0x90A4C8;
constexpr std::array<StickerLook, 6> kStickers{{{0xFFC107, 0}, {0xE53935, 1}, {0xFFEB3B, 2}, {0xF06292, 3}, {0x29B6F6, 4}, {0xB39DDB, 5}}};
constexpr std::array<const char*, 6> kStickerNames{"Gold star", "Red heart", "Smiley", "Pink flower", "Blue diamond", "Lilac cloud"};
// Indexed by Tab, so the order must follow that enum. Notes has 18 because each of the 3 papers
// comes in each of the 6 patterns; a new paper or pattern needs this number changed too.
constexpr std::array<int, kTabCount> kItems{12, 12, 18, 10, 6};

// In C++ the remainder of a negative number is negative, hence the second step: -1 with n = 12
// gives -1, then 11, the last entry. n must not be 0.
size_t Wrap(int i, size_t n) {
    const int m = static_cast<int>(n);
    return static_cast<size_t>(((i % m) + m) % m);
}

// The shade scales the three colour channels and leaves alpha at 1, so a darker shade does not
// turn see-through.
glm::vec4 Rgba(uint32_t c, float shade = 1.0f) {
    return {((c >> 16) & 255) / 255.0f * shade, ((c >> 8) & 255) / 255.0f * shade, (c & 255) / 255.0f * shade, 1.0f};
}

// Every descendant (and the object itself) of that name.
void Named(GameObject* go, const std::string& name, std::vector<GameObject*>& out) {
    // The search goes on below a match, so repeated parts, such as several rules on one note, are
    // all collected.
    if (go->Name() == name) out.push_back(go);
    Transform* t = go->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) Named(t->GetChild(i)->GetGameObject(), name, out);
}

// The colour is written into the material the renderer points at, so anything else holding that
// same material changes with it. A part name that is not found, or a part without a mesh renderer
// or material, is passed over silently.
void Paint(GameObject* root, const std::string& part, glm::vec4 colour) {
    std::vector<GameObject*> found;
    Named(root, part, found);
    for (GameObject* go : found)
        if (auto* r = go->GetComponent<MeshRenderer>(); r && r->material) r->material->color = colour;
}

// Named does not ask whether an object is active, so a part hidden for one look can be found and
// shown again for the next.
void Show(GameObject* root, const std::string& part, bool shown) {
    std::vector<GameObject*> found;
    Named(root, part, found);
    for (GameObject* go : found) go->SetActive(shown);
}

} // namespace

int ItemCount(int tab) { return tab >= 0 && tab < kTabCount ? kItems[static_cast<size_t>(tab)] : 0; }

// Rubber colour, outline and the name in kEraserShapes share one index, while the sleeve runs five
// colours ahead. Item 0 is a white Classic with a Sky sleeve; item 8 is a Drop whose sleeve is 8 +
// 5 = 13, wrapped to 1, Orange.
EraserLook Eraser(int item) {
    const size_t i = Wrap(item, kRubbers.size());
    return {kRubbers[i], kColours[Wrap(item + kCaseOffset, kColours.size())].rgb, static_cast<int>(i)};
}
uint32_t CaseShell(int item) { return kColours[Wrap(item + kCaseOffset, kColours.size())].rgb; }
// The patterns run fastest: item 8 gives paper 8 / 6 = 1 and pattern 8 % 6 = 2, the cream dotted
// note.
NoteLook Note(int item) {
    const size_t i = Wrap(item, static_cast<size_t>(kItems[Notes]));
    return {kPapers[i / kPatterns.size()].rgb, kNoteInk, static_cast<int>(i % kPatterns.size())};
}
// Wraps round the twelve colours, not the tab's ten items. Items 0 to 9 reach Lemon to Night, so
// Cherry and Orange stay out of the pencil tab.
uint32_t PencilBody(int item) { return kColours[Wrap(item + kPencilOffset, kColours.size())].rgb; }
StickerLook Sticker(int item) { return kStickers[Wrap(item, kStickers.size())]; }

std::string Name(int tab, int item) {
    switch (tab) {
    case Erasers: return std::string(kEraserShapes[Wrap(item, kEraserShapes.size())]) + " eraser";
    case Cases: return std::string(kColours[Wrap(item + kCaseOffset, kColours.size())].name) + " pencil case";
    case Notes: {
        const size_t i = Wrap(item, static_cast<size_t>(kItems[Notes]));
        return std::string(kPapers[i / kPatterns.size()].name) + " " + kPatterns[i % kPatterns.size()] + " note";
    }
    case Pencils: return std::string(kColours[Wrap(item + kPencilOffset, kColours.size())].name) + " pencil";
    case Stickers: return std::string(kStickerNames[Wrap(item, kStickerNames.size())]) + " sticker";
    default: return {};
    }
}

// The match is exact, so renaming one of these prefabs would leave it undressed. Pencils and
// Stickers are never returned, since no cheat object wears them.
int TabOf(const std::string& objectName) {
    if (objectName == "CheatPencilCase") return Cases;
    if (objectName == "CheatNote") return Notes;
    if (objectName == "CheatEraser") return Erasers;
    return -1;
}

void Apply(GameObject* obj, int tab, int item) {
    if (!obj || tab != TabOf(obj->Name())) return;
    switch (tab) {
    case Cases: {
        const uint32_t shell = CaseShell(item);
        for (const char* part : {"Front", "Back", "Left", "Right", "LidShell"}) Paint(obj, part, Rgba(shell));
        Paint(obj, "Bottom", Rgba(shell, 0.55f)); // the lining, a shade of the shell
        break;
    }
    case Erasers: {
        const EraserLook look = Eraser(item);
        Paint(obj, "Rubber", Rgba(look.rubber));
        Paint(obj, "Sleeve", Rgba(look.sleeve));
        break;
    }
    case Notes: {
        const NoteLook look = Note(item);
        Paint(obj, "Half", Rgba(look.paper));
        Paint(obj, "FlapHalf", Rgba(look.paper, 0.97f)); // the folded half sits a touch in shadow
        Paint(obj, "Rule", Rgba(look.ink));
        // The grid's lines cross the writing, so they are drawn paler than the ruled lines.
        Paint(obj, "GridRule", glm::mix(Rgba(look.ink), Rgba(look.paper), 0.55f));
        // The ruling: lines, a grid over lines, dots, a margin, a letter's stamp, music staves.
        const bool linesUnder = look.pattern != 2 && look.pattern != 5; // dots and staves stand alone
        // Each part is switched on or off every time, so applying a second look clears the ruling
        // of the first. Pattern 3, for instance, leaves just RuleLined and RuleMargin showing.
        Show(obj, "RuleLined", linesUnder);
        Show(obj, "RuleGrid", look.pattern == 1);
        Show(obj, "RuleDots", look.pattern == 2);
        Show(obj, "RuleMargin", look.pattern == 3);
        Show(obj, "RuleStamp", look.pattern == 4);
        Show(obj, "RuleStaves", look.pattern == 5);
        break;
    }
    default: break;
    }
}

GameObject* ApplyInUse(GameObject* obj) {
    if (obj) {
        const int tab = TabOf(obj->Name());
        if (tab >= 0) Apply(obj, tab, SkinChoice::InUse(tab));
    }
    return obj;
}

void DressDesk(GameObject* parent, const GameObject* deskSlots) {
    if (!parent || !deskSlots) return;
    using props::Box;
    using props::Group;
    const glm::vec3 desk = deskSlots->GetTransform()->Position();
    Transform* p = parent->GetTransform();

    // A pencil lying to the right of the exam paper, its point towards the paper.
    auto* pencil = Group("DeskPencil", p, {0.0f, 0.0f, 0.0f}, {0.0f, 70.0f, 0.0f});
    // Placed from the slots' position rather than as an offset from the parent. The lift of 0.0045
    // is just over half the thickness of the ferrule, the thickest piece (0.0089), so the pencil
    // rests on the desk without sinking in.
    pencil->GetTransform()->SetPosition(desk + glm::vec3(0.235f, 0.0045f, 0.15f));
    Transform* q = pencil->GetTransform();
    const glm::vec4 body = Rgba(PencilBody(SkinChoice::InUse(Pencils)));
    const float r = 0.0085f;
    // The pieces lie end to end along x. The body covers -0.060 to 0.060, the wood carries on to
    // -0.076 and the ferrule to 0.072, where the eraser starts. Changing one length means moving
    // its neighbours.
    Box("PencilBody", q, {0.0f, 0.0f, 0.0f}, {0.12f, r, r}, body);
    // Brightening can push a channel past 1, as with Lemon's red, 0.99 * 1.25 = 1.24, so the
    // result is capped.
    Box("PencilStripe", q, {0.0f, r * 0.5f + 0.0002f, 0.0f}, {0.12f, 0.0004f, r * 0.35f},
        glm::min(body * 1.25f, glm::vec4(1.0f)));
    Box("PencilWood", q, {-0.068f, 0.0f, 0.0f}, {0.016f, r * 0.7f, r * 0.7f}, Rgba(0xF3D9A4));
    Box("PencilLead", q, {-0.078f, 0.0f, 0.0f}, {0.005f, r * 0.3f, r * 0.3f}, Rgba(0x37474F));
    Box("PencilFerrule", q, {0.066f, 0.0f, 0.0f}, {0.012f, r * 1.05f, r * 1.05f}, Rgba(0xB0BEC5));
    Box("PencilEraser", q, {0.078f, 0.0f, 0.0f}, {0.012f, r, r}, Rgba(0xF48FB1));

    // A sticker stuck on the desk to the left of the paper.
    const int count = ItemCount(Stickers);
    // Wrap divides by the count, so it must be above 0. Leaving here, or for want of a picture
    // below, still keeps the pencil.
    if (count <= 0) return;
    const SpritePtr s = screens::shopart::Picture(Stickers, static_cast<int>(Wrap(SkinChoice::InUse(Stickers), size_t(count))));
    if (!s) return;
    // The quarter turn about x lays the upright picture flat, and the small lift below keeps it
    // from sharing a plane with the desk top.
    auto* sticker = Group("DeskSticker", p, {0.0f, 0.0f, 0.0f}, {90.0f, 0.0f, -8.0f});
    sticker->GetTransform()->SetPosition(desk + glm::vec3(-0.225f, 0.0006f, 0.17f));
    auto* sprite = sticker->AddComponent<SpriteRenderer>(s);
    sprite->sortingOrder = 1;
    // The picture's width in world units before scaling. Dividing by it makes any sticker 5.5 cm
    // wide: 128 pixels at 256 per unit are 0.5 wide and get a scale of 0.11. The height follows in
    // proportion.
    const float metres = s->Size().x / s->pixelsPerUnit;
    sticker->GetTransform()->SetLocalScale(glm::vec3(0.055f / metres));
}

} // namespace content::deskskins
