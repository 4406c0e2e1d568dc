/*
 * Checks the controllers that draw a text as a row of sprites, one character per slot, on world
 * sprites, on UI images and on a row built from a template object. Fixture helpers build a
 * controller with known fonts inside World::Build, a test changes it and steps frames, and Row or
 * Glyph turns the slots into a short string to compare. Text and alignment changes wait for the
 * next frame, whereas the UI options take effect only when something else causes a redraw, so the
 * order of setters and steps matters.
 */
#include <memory>
#include <ostream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"
#include "utils/spritefont/ExpandSpriteFontController.h"
#include "utils/spritefont/SpriteFontController.h"
#include "utils/spritefont/UiSpriteFontController.h"

using engine::GameObject;
using namespace Vantor::VTUL::Utils;
using Align = SpriteFontControllerBase::Align;
using Prefer = UiSpriteFontController::PreferAlign;

namespace {

// A font whose picture for key k is named "<font>:<k>"; `missing` keys get no picture.
SpriteFontControllerBase::MapSpriteFont Font(const std::string& name, const std::string& keys, size_t pictures = std::string::npos) {
    SpriteFontControllerBase::MapSpriteFont font;
    font.Name = name;
    font.FontKeys = keys;
    // Counting decoded characters rather than bytes gives a multi-byte key one index and one
    // picture.
    const std::u32string chars = detail::DecodeUtf8(keys);
    // A limit below the key count leaves the later keys in FontKeys without a picture: keys 0123
    // with a limit of 2 draw 0 and 1 only.
    for (size_t i = 0; i < chars.size() && i < pictures; ++i) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = name + ":" + std::to_string(i);
        sprite->rect = {0.0f, 0.0f, 10.0f + static_cast<float>(i), 20.0f};
        font.FontSprites.push_back(sprite);
    }
    return font;
}

// One letter per slot: '_' hidden, '?' shown without a picture, else the key index of the
// picture drawn (digit fonts make it read as the text itself).
std::string Glyph(bool shown, const engine::SpritePtr& sprite, const std::string& font = "digits") {
    if (!shown) return sprite ? "!" : "_"; // a hidden slot must not keep a picture
    if (!sprite) return "?";
    const std::string prefix = font + ":";
    // Searching back from position 0 matches only at the start of the name. A picture from another
    // font comes back whole in angle brackets, so a font mix-up fails visibly.
    if (sprite->name.rfind(prefix, 0) != 0) return "<" + sprite->name + ">";
    // The index is in decimal, so an index of 10 or more would take two characters in the row; the
    // rows compared here stay below that.
    return sprite->name.substr(prefix.size());
}

// Dereferences every slot, so it cannot be used once a slot has been destroyed.
std::string Row(const SpriteFontController& c, const std::string& font = "digits") {
    std::string out;
    for (const auto& slot : c.FontRenderers) out += Glyph(slot->GetGameObject()->ActiveSelf(), slot->sprite, font);
    return out;
}

// The UI counterpart looks at the image's own object, not its base object, so slots toggled
// through base objects need separate checks.
std::string Row(const UiSpriteFontController& c) {
    std::string out;
    for (const auto& slot : c.FontRenderers) out += Glyph(slot->GetGameObject()->ActiveSelf(), slot->GetSprite());
    return out;
}

class SpriteFontTest : public cstest::EngineTest {
protected:
    // Builds a controller whose two fonts share the same keys, so the text stays readable
    // whichever is active and only the picture names differ. The slots are children of the
    // controller's object and start active without a picture, which Row prints as a question mark.
    SpriteFontController* World(int slots, const std::string& text = "") {
        SpriteFontController* c = nullptr;
        // Startup waits until this block returns, so fields assigned after AddComponent are in
        // place when the controller starts.
        engine::World::Build([&] {
            GameObject* root = GameObject::Create("font");
            c = root->AddComponent<SpriteFontController>();
            c->FontTable = {Font("digits", "0123456789"), Font("alt", "0123456789")};
            for (int i = 0; i < slots; ++i)
                c->FontRenderers.emplace_back(GameObject::Create("slot" + std::to_string(i), root->GetTransform())
                                                  ->AddComponent<engine::SpriteRenderer>());
            c->SetText(text);
        });
        return c;
    }

    // Nests each image in its own base object and fills both lists in step, since the controller
    // pairs them by index.
    UiSpriteFontController* Ui(int slots, const std::string& text = "") {
        UiSpriteFontController* c = nullptr;
        engine::World::Build([&] {
            GameObject* root = GameObject::CreateWith<engine::RectTransform>("font");
            c = root->AddComponent<UiSpriteFontController>();
            c->FontTable = {Font("digits", "0123456789")};
            for (int i = 0; i < slots; ++i) {
                GameObject* base = GameObject::CreateWith<engine::RectTransform>("base" + std::to_string(i), root->GetTransform());
                GameObject* img = GameObject::CreateWith<engine::RectTransform>("glyph" + std::to_string(i), base->GetTransform());
                c->FontRenderers.emplace_back(img->AddComponent<engine::Image>());
                c->BaseObjects.emplace_back(base);
            }
            c->SetText(text);
        });
        return c;
    }
};

// --- layout ---------------------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    const char* text;
    Align align;
    // Matters only when the text has more characters than there are slots; Default leaves the
    // choice to align.
    Prefer prefer;
    const char* row;      // on UI images, with the overflow choice
    const char* worldRow; // on world sprites, which follow the alignment alone
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class SpriteFontLayout : public SpriteFontTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SpriteFontLayout, UiImagesShowTheChosenCharacters) {
    const LayoutCase& c = GetParam();
    auto* font = Ui(5, c.text);
    // Both setters run before the first frame, so the pending first layout picks them up; the
    // preference alone would not cause a redraw.
    font->SetTextAlign(c.align);
    font->SetPreferTextAlign(c.prefer);
    Step();
    EXPECT_EQ(Row(*font), c.row);
}

TEST_P(SpriteFontLayout, WorldSpritesShowTheCharactersOfTheAlignmentAlone) {
    const LayoutCase& c = GetParam();
    auto* font = World(5, c.text);
    font->SetTextAlign(c.align);
    Step();
    EXPECT_EQ(Row(*font), c.worldRow);
}

// Each of the 13 cases runs in both tests above. With five slots, 1234567 overflows by two: First
// drops 6 and 7, Last drops 1 and 2. The preference overrides that choice on UI images, while 123
// fits and keeps the alignment's side whatever the preference. The names become part of the test
// names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Rows, SpriteFontLayout,
    ::testing::Values(LayoutCase{"ShortFirst", "123", Align::First, Prefer::Default, "123__", "123__"},
                      LayoutCase{"ShortLast", "123", Align::Last, Prefer::Default, "__123", "__123"},
                      LayoutCase{"FullRowLast", "12345", Align::Last, Prefer::Default, "12345", "12345"},
                      LayoutCase{"LongFirstShowsTheHead", "1234567", Align::First, Prefer::Default, "12345", "12345"},
                      LayoutCase{"LongLastShowsTheTail", "1234567", Align::Last, Prefer::Default, "34567", "34567"},
                      LayoutCase{"EmptyHidesAll", "", Align::Last, Prefer::Default, "_____", "_____"},
                      LayoutCase{"MissingKeyShownWithoutPicture", "1x3", Align::First, Prefer::Default, "1?3__", "1?3__"},
                      LayoutCase{"LongFirstPreferLast", "1234567", Align::First, Prefer::Last, "34567", "12345"},
                      LayoutCase{"LongLastPreferFirst", "1234567", Align::Last, Prefer::First, "12345", "34567"},
                      LayoutCase{"LongFirstPreferFirst", "1234567", Align::First, Prefer::First, "12345", "12345"},
                      LayoutCase{"LongLastPreferLast", "1234567", Align::Last, Prefer::Last, "34567", "34567"},
                      LayoutCase{"ShortFirstPreferLast", "123", Align::First, Prefer::Last, "123__", "123__"},
                      LayoutCase{"ShortLastPreferFirst", "123", Align::Last, Prefer::First, "__123", "__123"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteFontTest, MultiByteCharactersAreOneGlyphEach) {
    auto* font = World(4);
    font->FontTable = {Font("digits", "¥0123456789")};
    font->SetFontIndex(0);
    font->SetText("¥12");
    Step();
    // Keys: ¥ is picture 0, digit d is picture d + 1.
    EXPECT_EQ(Row(*font), "023_");
    // The literal is split because a hex escape takes as many hex digits as follow, and would
    // otherwise swallow the 2.
    font->SetText("1\xff" "2"); // a stray byte is one character the font cannot draw
    Step();
    EXPECT_EQ(Row(*font), "2?3_");
}

TEST_F(SpriteFontTest, AKeyBeyondThePicturesIsShownWithoutOne) {
    auto* font = World(3);
    font->FontTable = {Font("digits", "0123", 2)};
    font->SetFontIndex(0);
    font->SetText("013");
    Step();
    EXPECT_EQ(Row(*font), "01?");
}

// --- lazy redraw ----------------------------------------------------------------------------

TEST_F(SpriteFontTest, ChangesWaitForTheNextFrameAndLayOutOnce) {
    auto* font = World(3, "12");
    EXPECT_EQ(Row(*font), "???") << "slots are untouched before the first frame";
    Step();
    EXPECT_EQ(Row(*font), "12_");

    font->SetText("9");
    EXPECT_EQ(Row(*font), "12_");
    Step();
    EXPECT_EQ(Row(*font), "9__");

    // Once laid out, later frames leave the slots alone.
    font->FontRenderers[1]->GetGameObject()->SetActive(true);
    Step(2);
    // Slot 1 was hidden with its picture cleared, so switching it on by hand shows a question
    // mark, and its surviving two frames proves no relayout took place.
    EXPECT_EQ(Row(*font), "9?_");

    font->SetTextAlign(Align::Last);
    Step();
    EXPECT_EQ(Row(*font), "__9");
}

TEST_F(SpriteFontTest, EnablingAgainRedraws) {
    auto* font = World(3, "12");
    Step();
    // Leaves a stray visible slot, which Row would print as 12?; only a fresh layout hides it
    // again.
    font->FontRenderers[2]->GetGameObject()->SetActive(true);
    font->SetEnabled(false);
    Step();
    font->SetEnabled(true);
    Step();
    EXPECT_EQ(Row(*font), "12_");
}

TEST_F(SpriteFontTest, ExecuteTextAlignmentLaysOutAtOnce) {
    auto* font = World(3);
    font->SetText("7");
    // No frame runs in this test, so the row can only come from this direct call.
    font->ExecuteTextAlignment();
    EXPECT_EQ(Row(*font), "7__");
}

// --- fonts ----------------------------------------------------------------------------------

TEST_F(SpriteFontTest, FontIndexOutsideTheTableSelectsTheFirstEntry) {
    auto* font = World(2, "12");
    EXPECT_EQ(font->FontName(), "digits");
    font->SetFontIndex(1);
    EXPECT_EQ(font->FontIndex(), 1);
    EXPECT_EQ(font->FontName(), "alt");
    Step();
    EXPECT_EQ(Row(*font, "alt"), "12");
    for (int bad : {-1, 2, 99}) {
        SCOPED_TRACE(bad);
        // Moves away from entry 0 first, so the fall back to it is a real change in each round.
        font->SetFontIndex(1);
        font->SetFontIndex(bad);
        EXPECT_EQ(font->FontIndex(), 0);
        EXPECT_EQ(font->FontName(), "digits");
        Step();
        EXPECT_EQ(Row(*font), "12");
    }
}

TEST_F(SpriteFontTest, FontNameSelectsByExactNameAndIgnoresUnknownNames) {
    auto* font = World(2, "12");
    font->SetFontName("alt");
    EXPECT_EQ(font->FontIndex(), 1);
    // Neither name matches exactly, so index 1 stays; an index out of range, by contrast, falls
    // back to 0.
    font->SetFontName("Alt");
    font->SetFontName("");
    EXPECT_EQ(font->FontIndex(), 1);
    Step();
    EXPECT_EQ(Row(*font, "alt"), "12");
    font->SetFontName("digits");
    EXPECT_EQ(font->FontIndex(), 0);
}

// The index chosen inside the build block is overwritten when the controller starts, while the
// text set there is kept and drawn.
TEST_F(SpriteFontTest, TheFirstEntryIsActiveOnCreation) {
    SpriteFontController* font = nullptr;
    engine::World::Build([&] {
        font = GameObject::Create("font")->AddComponent<SpriteFontController>();
        font->FontTable = {Font("digits", "0123456789"), Font("alt", "0123456789")};
        font->FontRenderers.emplace_back(GameObject::Create("slot")->AddComponent<engine::SpriteRenderer>());
        font->SetFontIndex(1);
        font->SetText("4");
    });
    EXPECT_EQ(font->FontName(), "digits");
    Step();
    EXPECT_EQ(Row(*font), "4");
}

TEST_F(SpriteFontTest, WithoutFontsOrSlotsNothingIsDrawnAndNothingBreaks) {
    auto* empty = World(2, "12");
    // An emptied table still reports index 0, with an empty name, and layout leaves the slots
    // shown and without pictures.
    empty->FontTable.clear();
    empty->SetFontIndex(3);
    EXPECT_EQ(empty->FontIndex(), 0);
    EXPECT_EQ(empty->FontName(), "");
    empty->ExecuteTextAlignment();
    Step();
    EXPECT_EQ(Row(*empty), "??") << "slots are left as they were";

    auto* slotless = World(0, "12");
    Step();
    EXPECT_EQ(slotless->SortingOrder(), 0);
    slotless->SetSortingOrder(3);
    EXPECT_EQ(slotless->SortingOrder(), 0);
}

TEST_F(SpriteFontTest, SortingOrderIsTheFirstSlotsAndSetsEverySlot) {
    auto* font = World(3);
    // Different orders in the slots show that the getter reads slot 0 alone, giving 4 and not 9.
    font->FontRenderers[0]->sortingOrder = 4;
    font->FontRenderers[1]->sortingOrder = 9;
    EXPECT_EQ(font->SortingOrder(), 4);
    font->SetSortingOrder(7);
    for (const auto& slot : font->FontRenderers) EXPECT_EQ(slot->sortingOrder, 7);
}

TEST_F(SpriteFontTest, ADestroyedSlotIsSkipped) {
    auto* font = World(3, "123");
    engine::Object::Destroy(font->FontRenderers[1]->GetGameObject());
    // After these frames the handle in the list tests false, but its entry stays, so the third
    // character still sits at index 2 and is not moved up. The checks call Glyph per slot because
    // Row would dereference the empty handle.
    Step(2);
    ASSERT_FALSE(font->FontRenderers[1]);
    EXPECT_EQ(Glyph(font->FontRenderers[0]->GetGameObject()->ActiveSelf(), font->FontRenderers[0]->sprite), "1");
    EXPECT_EQ(Glyph(font->FontRenderers[2]->GetGameObject()->ActiveSelf(), font->FontRenderers[2]->sprite), "3");
}

// --- user-interface options ----------------------------------------------------------------

TEST_F(SpriteFontTest, BaseObjectsAreShownAndHiddenInsteadOfTheImages) {
    auto* font = Ui(3, "5");
    // With base objects in use, the images stay active and only their bases are toggled; an unused
    // image still has its picture removed.
    font->SetUseBaseObjects(true);
    Step();
    EXPECT_TRUE(font->BaseObjects[0]->ActiveSelf());
    EXPECT_FALSE(font->BaseObjects[1]->ActiveSelf());
    EXPECT_FALSE(font->BaseObjects[2]->ActiveSelf());
    for (const auto& image : font->FontRenderers) EXPECT_TRUE(image->GetGameObject()->ActiveSelf());
    EXPECT_EQ(font->FontRenderers[0]->GetSprite()->name, "digits:5");
    EXPECT_EQ(font->FontRenderers[1]->GetSprite(), nullptr);

    // A slot whose base object is missing hides its own image.
    font->BaseObjects.resize(1);
    font->SetText("");
    Step();
    EXPECT_FALSE(font->BaseObjects[0]->ActiveSelf());
    EXPECT_FALSE(font->FontRenderers[1]->GetGameObject()->ActiveSelf());
}

TEST_F(SpriteFontTest, OptionsDoNotMarkDirty) {
    auto* font = Ui(3, "1234");
    Step();
    ASSERT_EQ(Row(*font), "123");
    // None of the three options asks for a layout, so the head of the overflowing text stays in
    // the three slots.
    font->SetPreferTextAlign(Prefer::Last);
    font->SetUseBaseObjects(true);
    font->SetIsSetNativeSizeOnApplyText(true);
    Step();
    EXPECT_EQ(Row(*font), "123");
    // Setting the same text again still forces a layout, which now applies Prefer::Last and shows
    // the tail, 234.
    font->SetText("1234");
    Step();
    EXPECT_EQ(Row(*font), "234");
}

TEST_F(SpriteFontTest, NativeSizeFollowsEachPictureWhenAsked) {
    auto* font = Ui(3, "18");
    for (const auto& image : font->FontRenderers) image->GetRectTransform()->SetSizeDelta({1.0f, 1.0f});
    Step();
    EXPECT_EQ(font->FontRenderers[0]->GetRectTransform()->SizeDelta(), glm::vec2(1.0f, 1.0f));
    // The option acts at the next layout, hence the repeated SetText. Keys 1 and 8 give widths of
    // 11 and 18, and the unused third slot keeps its size.
    font->SetIsSetNativeSizeOnApplyText(true);
    font->SetText("18");
    Step();
    // Picture i of the test font is (10 + i) x 20 pixels.
    EXPECT_EQ(font->FontRenderers[0]->GetRectTransform()->SizeDelta(), glm::vec2(11.0f, 20.0f));
    EXPECT_EQ(font->FontRenderers[1]->GetRectTransform()->SizeDelta(), glm::vec2(18.0f, 20.0f));
    EXPECT_EQ(font->FontRenderers[2]->GetRectTransform()->SizeDelta(), glm::vec2(1.0f, 1.0f));
}

// --- the self-building row -----------------------------------------------------------------

class ExpandSpriteFontTest : public SpriteFontTest {
protected:
    // Builds a row from either a prefab instance or a plain object. Both start away from the row
    // at 3, 4 with a 30 degree turn and sorting order 6, so a test can tell what the controller
    // resets and what it carries over to copies. The row's object itself sits at x = 10, which
    // keeps local and world positions apart.
    ExpandSpriteFontController* Expand(bool fromPrefab, int count = 5, float width = 0.5f) {
        engine::Prefab::Register("Glyph", [](engine::Transform* parent) {
            GameObject* go = GameObject::Create("Glyph", parent);
            go->GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
            go->AddComponent<engine::SpriteRenderer>()->sortingOrder = 6;
            return go;
        });
        ExpandSpriteFontController* c = nullptr;
        engine::World::Build([&] {
            GameObject* root = GameObject::Create("row");
            root->GetTransform()->SetLocalPosition({10.0f, 0.0f, 0.0f});
            GameObject* templ = nullptr;
            if (fromPrefab) {
                templ = engine::Prefab::Instantiate("Glyph");
            } else {
                templ = GameObject::Create("Glyph");
                templ->GetTransform()->SetLocalScale({2.0f, 2.0f, 1.0f});
                templ->GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
                templ->AddComponent<engine::SpriteRenderer>()->sortingOrder = 6;
            }
            templ->GetTransform()->SetLocalPosition({3.0f, 4.0f, 0.0f});
            c = root->AddComponent<ExpandSpriteFontController>();
            c->TemplateFontSprite = templ;
            c->ExpandCount = count;
            c->ObjectWidth = width;
            c->FontTable = {Font("digits", "0123456789")};
            c->SetText("42");
        });
        return c;
    }

    // Local positions, so the row object's own offset of 10 does not enter.
    static std::vector<float> Xs(const SpriteFontController& c) {
        std::vector<float> xs;
        for (const auto& slot : c.FontRenderers) xs.push_back(slot->GetTransform()->LocalPosition().x);
        return xs;
    }
};

TEST_F(ExpandSpriteFontTest, BuildsACentredRowWithTheTemplateAsTheFirstSlot) {
    for (bool fromPrefab : {true, false}) {
        SCOPED_TRACE(fromPrefab ? "prefab template" : "plain template");
        auto* font = Expand(fromPrefab);
        // Slots exist without a step, because the row is built during startup.
        ASSERT_EQ(font->FontRenderers.size(), 5u);
        // Slot i sits at (i - (count - 1) / 2) * width, here (i - 2) * 0.5, so five slots run from
        // -1 to 1. These values are exact in binary, which allows a plain equality check.
        EXPECT_EQ(Xs(*font), (std::vector<float>{-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}));
        EXPECT_EQ(font->FontRenderers[0]->GetGameObject(), font->TemplateFontSprite.Get());
        for (const auto& slot : font->FontRenderers) {
            EXPECT_EQ(slot->GetTransform()->Parent(), font->GetTransform());
            EXPECT_EQ(slot->GetTransform()->LocalPosition().y, 0.0f);
            EXPECT_EQ(slot->sortingOrder, 6);
        }
        // Copies start unrotated; the template keeps its own placement apart from its position.
        EXPECT_NEAR(font->FontRenderers[0]->GetTransform()->LocalEulerAngles().z, 30.0f, 1e-3f) << "template";
        EXPECT_NEAR(font->FontRenderers[1]->GetTransform()->LocalEulerAngles().z, 0.0f, 1e-3f);
        Step();
        EXPECT_EQ(Row(*font), "42___");
    }
}

TEST_F(ExpandSpriteFontTest, PlainCopiesKeepTheTemplatesScale) {
    auto* font = Expand(false);
    EXPECT_EQ(font->FontRenderers[3]->GetTransform()->LocalScale(), glm::vec3(2.0f, 2.0f, 1.0f));
}

TEST_F(ExpandSpriteFontTest, OtherCountsAndWidthsStayCentred) {
    struct RowCase {
        int count;
        float width;
        std::vector<float> xs;
    };
    // An even count has no slot at 0: four slots of width 2 start at -1.5 * 2 = -3. A count of 0
    // gives no slots even with a template set.
    for (const RowCase& c : std::vector<RowCase>{{1, 0.5f, {0.0f}}, {2, 1.0f, {-0.5f, 0.5f}}, {4, 2.0f, {-3.0f, -1.0f, 1.0f, 3.0f}}, {0, 1.0f, {}}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Xs(*Expand(true, c.count, c.width)), c.xs);
    }
}

TEST_F(ExpandSpriteFontTest, ResizeRebuildsTheRowWithoutRedrawing) {
    auto* font = Expand(true);
    Step();
    ASSERT_EQ(Row(*font), "42___");
    auto* templ = font->TemplateFontSprite.Get();
    // Kept to inspect the old copy after Resize. It may be read only until the next Step, because
    // the object is gone after that frame.
    auto* oldCopy = font->FontRenderers[1].Get();

    font->Resize(3);
    EXPECT_EQ(font->ExpandCount, 3);
    EXPECT_FALSE(oldCopy->GetGameObject()->ActiveSelf()) << "old slots are hidden at once";
    EXPECT_EQ(Xs(*font), (std::vector<float>{-0.5f, 0.0f, 0.5f}));
    Step();
    EXPECT_EQ(font->GetTransform()->ChildCount(), 3) << "old slots are gone after the frame";
    EXPECT_EQ(font->FontRenderers[0]->GetGameObject(), templ);
    // Not dirty: the template still shows its 4, the new copies come from the prefab bare.
    EXPECT_EQ(Row(*font), "4??");

    // SetText asks for the layout that Resize does not, and the new copies then get their
    // pictures.
    font->SetText("42");
    Step();
    EXPECT_EQ(Row(*font), "42_");
}

TEST_F(ExpandSpriteFontTest, ResizeToTheSameCountKeepsTheSlots) {
    auto* font = Expand(true);
    auto* slot = font->FontRenderers[4].Get();
    font->Resize(5);
    Step();
    EXPECT_EQ(font->FontRenderers[4].Get(), slot);
    EXPECT_EQ(font->GetTransform()->ChildCount(), 5);
}

TEST_F(ExpandSpriteFontTest, DestroyFontObjectSparesOnlyTheTemplate) {
    auto* font = Expand(false);
    // This child is not a slot, so its removal shows that children are cleared regardless of
    // whether the controller made them.
    GameObject::Create("extra", font->GetTransform());
    font->DestroyFontObject();
    Step();
    ASSERT_EQ(font->GetTransform()->ChildCount(), 1);
    EXPECT_EQ(font->GetTransform()->GetChild(0)->GetGameObject(), font->TemplateFontSprite.Get());
}

TEST_F(ExpandSpriteFontTest, WithoutATemplateThereAreNoSlots) {
    ExpandSpriteFontController* font = nullptr;
    engine::World::Build([&] {
        font = GameObject::Create("row")->AddComponent<ExpandSpriteFontController>();
        font->FontTable = {Font("digits", "0123456789")};
        font->SetText("1");
    });
    Step();
    EXPECT_TRUE(font->FontRenderers.empty());
    // Resize with no template to copy also leaves the list empty.
    font->Resize(2);
    EXPECT_TRUE(font->FontRenderers.empty());
}

} // namespace
