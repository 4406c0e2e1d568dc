/*
 * Checks a button that switches between a normal and a hold look, comparing its rect, sprites and
 * colours with exact values. Activating the object records the starting corner, size, sprite and
 * linked colours; the hold flag and real touches then change the look, and leaving hold must bring
 * the recorded values back. With an image present, activation also moves the pivot to the
 * right-bottom corner, so later positions name that corner and not the centre. Fields therefore
 * have to be set while the object is still inactive.
 */
#include <glm/gtx/string_cast.hpp>
#include "ButtonsTestSupport.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "framework/ui/CustomHoldButton.h"

using namespace engine;

namespace {

// The badge starts red and turns white in hold, while the image starts white and turns cyan. A
// badge merely reset to white on leaving hold would therefore be noticed.
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kCyan{0, 1, 1, 1};

class CustomHoldButtonTest : public buttonstest::ButtonsTest {
protected:
    GameObject* go = nullptr;
    Image* image = nullptr;
    Image* badge = nullptr;
    CustomHoldButton* button = nullptr;
    SpritePtr normal = MakeSprite("normal");
    SpritePtr hold = MakeSprite("hold");
    int clicks = 0;

    // A 200 x 100 button centred at (300, 300) with a red badge linked to its look, built
    // inactive so its fields are set before it initialises.
    void Build(glm::vec2 pivot = {0.5f, 0.5f}, bool withImage = true) {
        // The badge lies well outside the button's area, x 200 to 400 and y 250 to 350 with a
        // centred pivot, so touches at {300, 300} do not meet it.
        badge = Node("Badge", {600, 600}, {40, 40})->AddComponent<Image>();
        badge->SetColor(kRed);
        go = Node("Hold", {300, 300}, {200, 100}, false);
        Rect(go)->SetPivot(pivot);
        // Without an image `image` stays null, so tests built that way must not read it.
        if (withImage) {
            image = go->AddComponent<Image>();
            image->SetSprite(normal);
        }
        button = go->AddComponent<CustomHoldButton>();
        button->holdSprite = hold;
        button->targetlinkGraphics = {Ref<Graphic>(badge)};
        button->onClick.AddListener([this] { ++clicks; });
        go->SetActive(true);
    }

    // Lower-left and upper-right corners in screen pixels.
    std::pair<glm::vec2, glm::vec2> Corners() const {
        glm::vec3 c[4];
        Rect(go)->GetWorldCorners(c);
        return {glm::vec2(c[0]), glm::vec2(c[2])};
    }
};

struct InitCase {
    const char* name;
    glm::vec2 pivot;
    glm::vec2 lowerLeft, upperRight; // screen pixels, before and after
    glm::vec2 expectedAnchorPos;     // of the right-bottom pivot
};

TEST_F(CustomHoldButtonTest, InitialisationMovesThePivotToTheRightBottomCornerWithoutMovingTheImage) {
    badge = Node("Badge", {600, 600}, {40, 40})->AddComponent<Image>();
    badge->SetColor(kRed);
    // With a centred pivot at {300, 300}, a 200 x 100 rect runs from {200, 250} to {400, 350}, and
    // its right-bottom corner is {400, 250}. With the pivot at the top left the same position is
    // the rect's upper-left corner, so it runs from {300, 200} to {500, 300} and the corner is
    // {500, 200}.
    const InitCase cases[] = {
        {"centred pivot", {0.5f, 0.5f}, {200, 250}, {400, 350}, {400, 250}},
        {"top-left pivot", {0.0f, 1.0f}, {300, 200}, {500, 300}, {500, 200}},
    };
    for (const InitCase& c : cases) {
        SCOPED_TRACE(c.name);
        go = Node(c.name, {300, 300}, {200, 100}, false);
        Rect(go)->SetPivot(c.pivot);
        go->AddComponent<Image>()->SetSprite(normal);
        auto* b = go->AddComponent<CustomHoldButton>();
        b->targetlinkGraphics = {Ref<Graphic>(badge)};
        // Confirms the corners before activation, so that the same comparison afterwards proves
        // the image did not move.
        ASSERT_EQ(Corners(), std::make_pair(c.lowerLeft, c.upperRight));
        go->SetActive(true);

        EXPECT_EQ(Rect(go)->Pivot(), glm::vec2(1.0f, 0.0f));
        EXPECT_EQ(b->onStartedAnchorPos, c.expectedAnchorPos) << glm::to_string(b->onStartedAnchorPos);
        EXPECT_EQ(Rect(go)->AnchoredPosition(), c.expectedAnchorPos);
        EXPECT_EQ(b->onStartedNormalSizeDelta, glm::vec2(200, 100));
        EXPECT_EQ(Corners(), std::make_pair(c.lowerLeft, c.upperRight)) << "the image stays where it was";
        EXPECT_EQ(b->normalSprite, normal);
        // Stops the test on a wrong count, because indexing an empty list on the next line would
        // be undefined.
        ASSERT_EQ(b->cachedOnStartColors.size(), 1u);
        EXPECT_EQ(b->cachedOnStartColors[0], kRed);
        EXPECT_EQ(b->GetTransition(), Selectable::Transition::SpriteSwap);
    }
}

TEST_F(CustomHoldButtonTest, ANormalSpriteSetBeforehandIsKeptAndInitialisationRunsOnce) {
    badge = nullptr;
    go = Node("Hold", {300, 300}, {200, 100}, false);
    image = go->AddComponent<Image>();
    image->SetSprite(normal);
    button = go->AddComponent<CustomHoldButton>();
    SpritePtr preset = MakeSprite("preset");
    // The image shows a different sprite, which initialisation would take as the normal one if the
    // field were empty, as the test above shows.
    button->normalSprite = preset;
    go->SetActive(true);
    EXPECT_EQ(button->normalSprite, preset);

    const glm::vec2 anchor = button->onStartedAnchorPos;
    // Activation has already initialised the button, so this is the second call.
    button->InitOnce();
    EXPECT_EQ(button->onStartedAnchorPos, anchor) << "a second call must not shift the corner again";
    EXPECT_EQ(Rect(go)->AnchoredPosition(), anchor);
}

struct LookCase {
    const char* name;
    bool inHold;
    bool pressed;
    glm::vec2 size;
    glm::vec2 anchorPos;
    bool showsHoldSprite;
    glm::vec4 imageColor;
    glm::vec4 badgeColor;
};

// The rows run in order on one button, so the normal rows also check that the normal look
// restores everything the hold look changed.
TEST_F(CustomHoldButtonTest, LooksFollowTheHoldFlagAndThePressThroughRealTouches) {
    Build();
    // Hold shrinks the size by 8 each way, 200 x 100 to 192 x 92, and shifts the corner from {400,
    // 250} to {398, 252}. Pressing undoes the shift but keeps the smaller size. The normal look
    // has the same rect pressed or not.
    const LookCase cases[] = {
        {"hold", true, false, {192, 92}, {398, 252}, true, kCyan, kWhite},
        {"hold, pressed", true, true, {192, 92}, {400, 250}, true, kCyan, kWhite},
        {"normal", false, false, {200, 100}, {400, 250}, false, kWhite, kRed},
        {"normal, pressed", false, true, {200, 100}, {400, 250}, false, kWhite, kRed},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        button->SetInHold(c.inHold);
        if (c.pressed) {
            TouchDown(0, {300, 300});
            Step();
            ASSERT_TRUE(button->IsPressed());
        }
        EXPECT_EQ(Rect(go)->SizeDelta(), c.size);
        EXPECT_EQ(Rect(go)->AnchoredPosition(), c.anchorPos) << glm::to_string(Rect(go)->AnchoredPosition());
        EXPECT_EQ(image->GetSprite(), c.showsHoldSprite ? hold : normal);
        EXPECT_EQ(image->ActiveSprite(), image->GetSprite()) << "no sprite of the base transition on top";
        EXPECT_EQ(image->Color(), c.imageColor);
        EXPECT_EQ(badge->Color(), c.badgeColor);
        // Releasing inside the button ends the press before the next row and counts as a click, so
        // the two pressed rows make the 2 clicks checked at the end.
        if (c.pressed) {
            TouchUp(0, {300, 300});
            Step();
        }
    }
    EXPECT_EQ(clicks, 2) << "it is still a button";
}

TEST_F(CustomHoldButtonTest, PutInHoldWhilePressedSitsAtTheOriginalCornerThenMovesOnRelease) {
    Build();
    TouchDown(0, {300, 300});
    Step();
    // The flag changes in the middle of a press, with no new touch to announce it, so the look
    // must take account of the press already under way. The rect becomes x 208 to 400 and y 250 to
    // 342.
    button->SetInHold(true);
    EXPECT_EQ(Rect(go)->SizeDelta(), glm::vec2(192, 92));
    EXPECT_EQ(Rect(go)->AnchoredPosition(), glm::vec2(400, 250));
    auto [lowerLeft, upperRight] = Corners();
    EXPECT_EQ(upperRight.x, 400.0f) << "right edge stays";
    EXPECT_EQ(lowerLeft.y, 250.0f) << "bottom edge stays";

    TouchUp(0, {300, 300});
    Step();
    EXPECT_EQ(Rect(go)->AnchoredPosition(), glm::vec2(398, 252)) << "2 left and 2 up";
    EXPECT_EQ(clicks, 1);
}

TEST_F(CustomHoldButtonTest, WithoutAnImageOnlyTheLinkedColoursSwitch) {
    Build({0.5f, 0.5f}, false);
    EXPECT_EQ(Rect(go)->Pivot(), glm::vec2(0.5f)) << "no image, nothing to re-pivot";
    // The size, pivot and position stay as built, but the badge still turns white and later red
    // again, so its colour is recorded even when there is no image.
    button->SetInHold(true);
    EXPECT_EQ(badge->Color(), kWhite);
    EXPECT_EQ(Rect(go)->SizeDelta(), glm::vec2(200, 100));
    EXPECT_EQ(Rect(go)->AnchoredPosition(), glm::vec2(300, 300));
    button->SetInHold(false);
    EXPECT_EQ(badge->Color(), kRed);
}

TEST_F(CustomHoldButtonTest, ADestroyedLinkedGraphicIsSkipped) {
    Build();
    Object::Destroy(badge->GetGameObject());
    Step();
    // Entering and leaving hold both go through the linked graphics, so each call meets the
    // destroyed badge and must still finish the button's own look.
    button->SetInHold(true);
    button->SetInHold(false);
    EXPECT_EQ(image->Color(), kWhite);
    EXPECT_EQ(Rect(go)->AnchoredPosition(), glm::vec2(400, 250));
}

} // namespace
