/*
 * Checks the title screen's taps and texts, and the markers that show progress through the stages.
 * The title tests build the whole screen, connect counting callbacks before it is activated, then
 * send touches and compare the counters, so a tap that reaches the wrong target shows up as a
 * wrong count. The marker tests wire a ProgressPointView to three hand-made points and read which
 * marks are active after each Output. The generator and the clamped progress value are plain
 * objects tested without a screen.
 */
#include <stdexcept>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "content/ScreenBuilders.h"
#include "engine/ui/Button.h"
#include "game/ui/title/ButtonClickGameBeginInteraction.h"
#include "game/ui/title/PointerDownGameBeginInteraction.h"
#include "game/ui/title/ProgressPoint.h"
#include "game/ui/title/ProgressPointView.h"
#include "game/ui/title/SimpleProgressGenerator.h"
#include "game/ui/title/UIMain.h"
#include "game/ui/title/UITitle.h"
#include "game/ui/ScreensTestSupport.h"

namespace {

using UITemplate::UITitle;
namespace Progress = UITemplate::Parts::Scripts::Title::Progress;
namespace Interact = Assets::UITemplate::Parts::Scripts::Title::Interact;

class TitleTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        title = Build([&] { return content::BuildTitleScreen(*canvas); });
        title->Initialize();
        title->RegisterGameBeginCallback([this] { ++begins; });
        title->SettingButton()->onClick.AddListener([this] { ++settingsOpened; });
        title->Activate();
        Step();
    }
    UITitle* title = nullptr;
    int begins = 0;
    int settingsOpened = 0;
};

TEST_F(TitleTest, InitializeHidesTheTitle) {
    // SetUp has already activated the title, so this second call has to hide a visible screen.
    title->Initialize();
    EXPECT_FALSE(title->GetGameObject()->ActiveSelf());
}

TEST_F(TitleTest, ATapAnywhereBeginsTheGame) {
    for (glm::vec2 p : {glm::vec2{540.0f, 960.0f}, glm::vec2{100.0f, 300.0f}, glm::vec2{900.0f, 1500.0f}}) {
        // Counting from the value before the tap shows that each tap begins the game exactly once,
        // and that the title keeps responding after the first begin.
        int before = begins;
        TapAt(p);
        EXPECT_EQ(begins, before + 1) << "tap at " << p.x << ", " << p.y;
    }
    EXPECT_EQ(settingsOpened, 0);
}

TEST_F(TitleTest, ATapOnSettingsOpensSettingsOnly) {
    Tap(title->SettingButton()->GetGameObject());
    EXPECT_EQ(settingsOpened, 1);
    // The settings button keeps the tap to itself; the begin area that reacts elsewhere on the
    // screen must not see it.
    EXPECT_EQ(begins, 0);
}

TEST_F(TitleTest, ShowsCoinsAndStage) {
    // A player sees exactly what he has up to a million; beyond it the amount is shortened.
    const struct {
        float coins;
        const char* shown;
    } cases[] = {{1600.0f, "1,600"}, {0.0f, "0"}, {999999.0f, "999,999"}, {1000000.0f, "1000K"}, {2500000.0f, "3M"}};
    for (const auto& c : cases) {
        title->CoinView()->Output(c.coins, "F0");
        EXPECT_EQ(title->CoinView()->LastText(), c.shown) << c.coins;
    }
    title->LevelView()->Output(12);
    EXPECT_EQ(title->LevelView()->LastText(), "STAGE 12");
}

TEST_F(TitleTest, TheShopAndCapsuleButtonsTakeTheirOwnTaps) {
    int shop = 0, capsule = 0;
    // These asserts end the test before a missing button is dereferenced.
    ASSERT_NE(title->SkinButton(), nullptr);
    ASSERT_NE(title->CapsuleButton(), nullptr);
    title->SkinButton()->onClick.AddListener([&] { ++shop; });
    title->CapsuleButton()->onClick.AddListener([&] { ++capsule; });
    Tap(title->SkinButton()->GetGameObject());
    Tap(title->CapsuleButton()->GetGameObject());
    EXPECT_EQ(shop, 1);
    EXPECT_EQ(capsule, 1);
    EXPECT_EQ(begins, 0) << "a tap meant for the shop or the capsules began the game";
}

TEST_F(TitleTest, AnInteractionWithoutAnEventIsReported) {
    auto* bare = Build([&] {
        auto* root = engine::GameObject::Create("Bare", canvas->GetTransform());
        // The interaction sits on an object without a Button, so it has no event to offer.
        // Registering a callback must survive that, and the log says that there is no button.
        engine::GameObject::Create("Begin", root->GetTransform())->AddComponent<Interact::ButtonClickGameBeginInteraction>();
        return root->AddComponent<UITitle>();
    });
    bare->Initialize();
    bare->RegisterGameBeginCallback([] {});
    EXPECT_TRUE(HasLog("ボタンがない！"));
}

TEST_F(TitleTest, NoInteractionRegistersNothingSilently) {
    auto* bare = Build([&] { return engine::GameObject::Create("Bare", canvas->GetTransform())->AddComponent<UITitle>(); });
    bare->Initialize();
    // Taken after Initialize, so only what the registration itself logs is compared.
    size_t before = logs.size();
    bare->RegisterGameBeginCallback([] {});
    EXPECT_EQ(logs.size(), before);
}

TEST_F(TitleTest, PointerDownInteractionBeginsOnThePress) {
    auto* interaction = Build([&] {
        auto* go = engine::GameObject::CreateWith<engine::RectTransform>("PressArea", canvas->GetTransform());
        auto* rt = static_cast<engine::RectTransform*>(go->GetTransform());
        // Anchors from corner to corner with a zero size delta stretch the area over its whole
        // parent, so the touch is sure to land on it.
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        // Fully transparent, yet it still takes the touch.
        go->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
        return go->AddComponent<Interact::PointerDownGameBeginInteraction>();
    });
    int pressed = 0;
    interaction->OnBeginGame()->AddListener([&] { ++pressed; });
    TouchDown(0, {540.0f, 960.0f});
    Step();
    // Checked while the finger is still down; the release afterwards must not count a second time.
    EXPECT_EQ(pressed, 1);
    TouchUp(0, {540.0f, 960.0f});
    Step();
    EXPECT_EQ(pressed, 1);
}

// ---------------------------------------------------------------- progress markers

TEST(ProgressGenerator, MarksClearedNextAndNone) {
    using S = Progress::ProgressState;
    Progress::SimpleProgressGenerator g;
    // The arguments are the number cleared and the number of points. With 2 of 5, indices 0 and 1
    // are cleared, index 2 is next and the rest have no mark.
    EXPECT_EQ(g.Generate(2, 5), (std::vector<S>{S::Cleared, S::Cleared, S::Next, S::None, S::None}));
    EXPECT_EQ(g.Generate(0, 3), (std::vector<S>{S::Next, S::None, S::None}));
    // With more cleared than there are points, the list stops at 3 entries and none of them is
    // next.
    EXPECT_EQ(g.Generate(5, 3), (std::vector<S>{S::Cleared, S::Cleared, S::Cleared}));
    EXPECT_TRUE(g.Generate(1, 0).empty());
}

class ProgressPointTest : public screenstest::ScreensTest {
protected:
    // Builds three points, each with its own three marks, and stores them so that looks[i] belongs
    // to the point at index i in the view.
    void SetUp() override {
        ScreensTest::SetUp();
        view = Build([&] {
            auto* row = engine::GameObject::Create("Row", canvas->GetTransform());
            std::vector<Progress::ProgressPoint*> points;
            for (int i = 0; i < 3; ++i) {
                auto* go = engine::GameObject::Create("P" + std::to_string(i), row->GetTransform());
                auto* p = go->AddComponent<Progress::ProgressPoint>();
                Looks l{engine::GameObject::Create("Next", go->GetTransform()),
                        engine::GameObject::Create("Clear", go->GetTransform()),
                        engine::GameObject::Create("Boss", go->GetTransform())};
                p->SetParts({l.next, l.clear, l.boss});
                looks.push_back(l);
                points.push_back(p);
            }
            auto* v = row->AddComponent<Progress::ProgressPointView>();
            v->SetPoints(points);
            return v;
        });
    }
    struct Looks {
        engine::GameObject *next, *clear, *boss;
    };
    Progress::ProgressPointView* view = nullptr;
    std::vector<Looks> looks;
};

TEST_F(ProgressPointTest, OutputShowsEachStateAndLeavesTheBossMark) {
    using S = Progress::ProgressState;
    // Indices start at 0, so 2 is the last point. Output switches the next and clear marks but
    // leaves the boss mark on; Initialize is what turns it off.
    view->SetBossStageFlag(2, true);
    view->Output({S::Cleared, S::Next, S::None});
    EXPECT_TRUE(looks[0].clear->ActiveSelf());
    EXPECT_FALSE(looks[0].next->ActiveSelf());
    EXPECT_TRUE(looks[1].next->ActiveSelf());
    EXPECT_FALSE(looks[1].clear->ActiveSelf());
    EXPECT_FALSE(looks[2].next->ActiveSelf());
    EXPECT_FALSE(looks[2].clear->ActiveSelf());
    EXPECT_TRUE(looks[2].boss->ActiveSelf());
    view->Initialize();
    EXPECT_FALSE(looks[2].boss->ActiveSelf());
}

TEST_F(ProgressPointTest, ShortStateListWarnsAndKeepsTheRest) {
    using S = Progress::ProgressState;
    // Filling all three points first makes the leftovers visible: the single state that follows
    // changes point 0, and point 2 must still show as cleared.
    view->Output({S::Cleared, S::Cleared, S::Cleared});
    view->Output({S::Next});
    EXPECT_TRUE(HasLog("Statusの数が画面上のポイントの数と一致していません。"));
    EXPECT_TRUE(looks[0].next->ActiveSelf());
    EXPECT_TRUE(looks[2].clear->ActiveSelf());
}

TEST_F(ProgressPointTest, UndefinedStateIsRefusedAndChangesNothing) {
    using S = Progress::ProgressState;
    view->Output({S::Next, S::Next, S::Next});
    // Climbs from the mark to its parent, the object that carries the ProgressPoint, because the
    // fixture keeps only the marks.
    engine::GameObject* p0 = looks[0].next->GetTransform()->Parent()->GetGameObject();
    auto* point = p0->GetComponent<Progress::ProgressPoint>();
    try {
        point->Output(S::Undefined);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("progressState"), std::string::npos);
    }
    // The next mark set earlier is still on, so the bad state was refused before any mark was
    // switched.
    EXPECT_TRUE(looks[0].next->ActiveSelf());
    // With three points the valid indices are 0 to 2; 3 throws instead of being ignored.
    EXPECT_THROW(view->SetBossStageFlag(3, true), std::out_of_range);
}

TEST(Progress01, ClampsToTheUnitRange) {
    using UITemplate::Scripts::General::Progress01;
    // 1.7 is cut to 1 and -0.2 is raised to 0, while 0.25 lies inside the range and passes through
    // unchanged.
    EXPECT_EQ(Progress01(1.7f).Value, 1.0f);
    EXPECT_EQ(Progress01(-0.2f).Value, 0.0f);
    EXPECT_EQ(Progress01(0.25f).Value, 0.25f);
}

} // namespace
