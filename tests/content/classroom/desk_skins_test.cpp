// The shop's looks on the desk: every look the shop sells has a name and a picture, and the look
// in use is the one a cheat object is built in.
#include <set>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "content/classroom/CheatObjectPrefabs.h"
#include "content/classroom/DeskSkins.h"
#include "content/screens/ShopArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "framework/data/MasterShopData.h"
#include "game/data/User.h"
#include "game/ui/shop/SkinChoice.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace content;

namespace {

// Needs no scene: the tests write the look in use into User::ShopUnlockData::Use, instantiate a
// prefab and read the colours or parts it came out with.
class DeskSkinsTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetRoot(CS_ASSETS_DIR);
        RegisterCheatObjectPrefabs();
    }
    // The colour of the first part of that name.
    static glm::vec4 ColourOf(GameObject* root, const std::string& part) {
        // A missing part, renderer or material gives -1 in each channel, which no colour from Rgba
        // can equal, so it fails the comparison instead of crashing.
        Transform* t = root->GetTransform()->FindDeep(part);
        auto* r = t ? t->GetGameObject()->GetComponent<MeshRenderer>() : nullptr;
        return r && r->material ? r->material->color : glm::vec4(-1.0f);
    }
    // Unpacks 0xRRGGBB with full alpha: 0xFF8000 gives 1, 128 / 255 = 0.502 and 0. The tests
    // compare exactly, so this division must give the same floats as the one that coloured the
    // object.
    static glm::vec4 Rgba(uint32_t c) {
        return {((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f, 1.0f};
    }
};

TEST_F(DeskSkinsTest, EveryShopRowIsANamedLookWithAPicture) {
    SkinChoice::LoadShopRows();
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(MasterShopData::FormattedData.empty());
    for (const auto& [tab, rows] : MasterShopData::FormattedData) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        ASSERT_GE(tab, 0);
        ASSERT_LT(tab, deskskins::kTabCount);
        EXPECT_EQ(static_cast<int>(rows.size()), deskskins::ItemCount(tab)) << "rows and looks differ in number";
        EXPECT_EQ(static_cast<int>(screens::shopart::Pictures(tab).size()), deskskins::ItemCount(tab));
        std::set<std::string> names;
        for (int id = 0; id < deskskins::ItemCount(tab); ++id) {
            // Shop rows count from 1 and looks from 0, so look 0 is sold in row 1. Together with
            // the equal sizes above, this means the row keys are exactly 1 to ItemCount.
            EXPECT_TRUE(rows.count(id + 1)) << "no price for item " << id;
            const std::string name = deskskins::Name(tab, id);
            EXPECT_FALSE(name.empty());
            EXPECT_TRUE(names.insert(name).second) << "two looks named " << name;
        }
    }
}

struct Dressed {
    const char* object;
    int tab;
    const char* part;
    // A plain function pointer, so the lambdas in the table must capture nothing. It gives the
    // colour expected for an item as 0xRRGGBB.
    uint32_t (*colour)(int item);
};

TEST_F(DeskSkinsTest, ACheatObjectIsBuiltInTheLookInUse) {
    // Two parts per object, so a look that reaches only one of them is noticed. The pencil case's
    // front and lid share one shell colour, while the eraser and the note have a separate colour
    // for each part.
    const Dressed cases[] = {
        {"CheatPencilCase", deskskins::Cases, "Front", [](int i) { return deskskins::CaseShell(i); }},
        {"CheatPencilCase", deskskins::Cases, "LidShell", [](int i) { return deskskins::CaseShell(i); }},
        {"CheatEraser", deskskins::Erasers, "Rubber", [](int i) { return deskskins::Eraser(i).rubber; }},
        {"CheatEraser", deskskins::Erasers, "Sleeve", [](int i) { return deskskins::Eraser(i).sleeve; }},
        {"CheatNote", deskskins::Notes, "Half", [](int i) { return deskskins::Note(i).paper; }},
        {"CheatNote", deskskins::Notes, "Rule", [](int i) { return deskskins::Note(i).ink; }},
    };
    for (const Dressed& c : cases)
        for (int item = 0; item < deskskins::ItemCount(c.tab); ++item) {
            SCOPED_TRACE(std::string(c.object) + " " + c.part + " in " + deskskins::Name(c.tab, item));
            // Owned (no shop rows: nothing is for sale) and in use.
            User::ShopUnlockData::Use.assign(deskskins::kTabCount, 0.0f);
            // Use is indexed by tab and holds the item as a float. It has to be set before
            // Instantiate, because the look is put on while the object is built; the assign above
            // returns the other tabs to item 0.
            User::ShopUnlockData::Use[static_cast<size_t>(c.tab)] = static_cast<float>(item);
            GameObject* go = Prefab::Instantiate(c.object);
            ASSERT_NE(go, nullptr);
            EXPECT_EQ(ColourOf(go, c.part), Rgba(c.colour(item)));
            Object::Destroy(go);
            Step();
        }
}

// Notes of one paper differ by their ruling, on the desk as on the card: the look in use shows its
// own ruling and no other.
TEST_F(DeskSkinsTest, ANoteShowsTheRulingOfItsLook) {
    const char* rulings[] = {"RuleLined", "RuleGrid", "RuleDots", "RuleMargin", "RuleStamp", "RuleStaves"};
    // Which rulings each pattern shows: lined, grid, dotted, margin, letter, staves.
    const std::set<std::string> shown[] = {{"RuleLined"},
                                           {"RuleLined", "RuleGrid"},
                                           {"RuleDots"},
                                           {"RuleLined", "RuleMargin"},
                                           {"RuleLined", "RuleStamp"},
                                           {"RuleStaves"}};
    // Collects the distinct sets of rulings met, so the end of the test can tell whether a pattern
    // is never used.
    std::set<std::set<std::string>> seen;
    for (int item = 0; item < deskskins::ItemCount(deskskins::Notes); ++item) {
        const int pattern = deskskins::Note(item).pattern;
        SCOPED_TRACE(deskskins::Name(deskskins::Notes, item));
        // The pattern indexes `shown` below, so its range is asserted first.
        ASSERT_GE(pattern, 0);
        ASSERT_LT(pattern, 6);
        User::ShopUnlockData::Use.assign(deskskins::kTabCount, 0.0f);
        User::ShopUnlockData::Use[deskskins::Notes] = static_cast<float>(item);
        GameObject* go = Prefab::Instantiate("CheatNote");
        ASSERT_NE(go, nullptr);
        std::set<std::string> active;
        for (const char* r : rulings) {
            Transform* t = go->GetTransform()->FindDeep(r);
            ASSERT_NE(t, nullptr) << r;
            // Each note holds all six rulings and its look only switches them on or off, so the
            // active flag tells them apart, not whether the part exists.
            if (t->GetGameObject()->ActiveSelf()) active.insert(r);
        }
        EXPECT_EQ(active, shown[pattern]);
        seen.insert(active);
        Object::Destroy(go);
        Step();
    }
    // The six sets in `shown` differ from one another and each note matched its own, so six
    // distinct sets mean that each pattern belongs to at least one look.
    EXPECT_EQ(seen.size(), 6u) << "every ruling is worn by some look";
}

TEST_F(DeskSkinsTest, ThePalmIsNeverDressed) {
    // Item 3 is put in use on every tab for the first palm and the choices are cleared for the
    // second; a palm that read any tab could come out in two colours.
    User::ShopUnlockData::Use.assign(deskskins::kTabCount, 3.0f);
    GameObject* dressed = Prefab::Instantiate("CheatPalm");
    User::ShopUnlockData::Use.clear();
    GameObject* plain = Prefab::Instantiate("CheatPalm");
    EXPECT_EQ(ColourOf(dressed, "Cuff"), ColourOf(plain, "Cuff"));
    EXPECT_EQ(ColourOf(dressed, "PalmFlesh"), ColourOf(plain, "PalmFlesh"));
    // With no tab of its own the palm also gets no shop looks in the answer contrast cases, whose
    // item loop runs only for a tab of 0 or more.
    EXPECT_EQ(deskskins::TabOf("CheatPalm"), -1);
}

} // namespace

// The desk is dressed with the sticker in use, painted on its own; the shop later finds that very
// picture in its tab rather than a second copy.
TEST_F(DeskSkinsTest, TheDeskStickerIsTheShopsPictureOfTheStickerInUse) {
    const int count = deskskins::ItemCount(deskskins::Stickers);
    // With a single sticker, the two passes below would test the same item.
    ASSERT_GT(count, 1);
    // The last sticker goes first, because item 0 would also appear if the choice were ignored. On
    // the first pass this test has not yet asked for the whole tab; on the second it has, so both
    // orders are covered.
    for (int item : {count - 1, 0}) {
        SCOPED_TRACE("sticker " + std::to_string(item));
        User::ShopUnlockData::Use.assign(deskskins::kTabCount, 0.0f);
        User::ShopUnlockData::Use[deskskins::Stickers] = static_cast<float>(item);
        GameObject* desk = GameObject::Create("Desk");
        GameObject* slots = GameObject::Create("Slots");
        // Bare objects are enough here: the sticker is looked up under the desk by its name.
        deskskins::DressDesk(desk, slots);
        Transform* t = desk->GetTransform()->FindDeep("DeskSticker");
        ASSERT_NE(t, nullptr);
        auto* r = t->GetGameObject()->GetComponent<SpriteRenderer>();
        ASSERT_NE(r, nullptr);
        const SpritePtr shown = r->sprite;
        ASSERT_NE(shown, nullptr);
        // Compares pointers, not pixels: the desk, the single lookup and the tab's list must all
        // share one sprite. Two equal pictures painted separately would fail.
        EXPECT_EQ(shown, screens::shopart::Picture(deskskins::Stickers, item));
        EXPECT_EQ(shown, screens::shopart::Pictures(deskskins::Stickers)[static_cast<size_t>(item)]);
        Object::Destroy(desk);
        Object::Destroy(slots);
        Step();
    }
    // Just outside each range: an item below 0, an item equal to the count, and a tab below 0 or
    // equal to kTabCount. Each must give a null picture.
    const std::pair<int, int> missing[] = {{deskskins::Stickers, -1}, {deskskins::Stickers, count}, {-1, 0}, {deskskins::kTabCount, 0}};
    for (auto [tab, item] : missing)
        EXPECT_EQ(screens::shopart::Picture(tab, item), nullptr) << "tab " << tab << " item " << item;
}
