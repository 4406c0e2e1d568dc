/*
 * Checks the Util helpers: wrapped indexing, shuffles and list walks, distance trackers and lock
 * sets, angles, canvas placement, ray casts, event triggers and material copies. Pure helpers are
 * tested against tables or hand-worked values, while those that touch the engine run inside a
 * fixture that provides a canvas, camera or button. The shuffle tests depend on the engine's one
 * random stream, so the order and number of draws matter there. Placement results are compared
 * with the engine's own transforms where the two agree, and with worked numbers where turns are
 * involved.
 */
#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"
#include "utils/util/Util.h"
#include "utils/util/UtilList.h"

namespace {

using engine::GameObject;
using engine::Transform;

void ExpectVec2Near(glm::vec2 got, glm::vec2 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}
// The looser default suits positions in the hundreds that have passed through several float
// transforms.
void ExpectVec3Near(glm::vec3 got, glm::vec3 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// ---- wrapped indexing

struct LoopCase {
    const char* name;
    // The id may be negative or lie beyond the length; expected is the index it wraps to.
    int id, length, expected;
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class LoopIdTest : public testing::TestWithParam<LoopCase> {};

// The % operator keeps the sign of its left side, so -1 % 5 is -1 and needs the length added to
// give 4. An exact multiple such as -5 must still give 0, not 5.
TEST_P(LoopIdTest, WrapsIntoTheLength) {
    const LoopCase& c = GetParam();
    EXPECT_EQ(Util::GetLoopID(c.id, c.length), c.expected);
}

// The zero-length row matters because a remainder by zero is undefined; the id has to come back
// before any division.
INSTANTIATE_TEST_SUITE_P(Ids, LoopIdTest,
                         testing::Values(LoopCase{"inside", 3, 5, 3}, LoopCase{"past_the_end", 7, 5, 2},
                                         LoopCase{"exactly_the_length", 5, 5, 0},
                                         LoopCase{"minus_the_length", -5, 5, 0}, LoopCase{"minus_one", -1, 5, 4},
                                         LoopCase{"more_than_one_turn_back", -6, 5, 4},
                                         LoopCase{"zero_length_keeps_the_id", 3, 0, 3},
                                         LoopCase{"length_one", -7, 1, 0}),
                         testing::PrintToStringParamName());

TEST(UtilList, GetLoopWrapsBothWaysAndRefusesAnEmptyList) {
    std::vector<std::string> pages = {"a", "b", "c"};
    // With three pages, index 4 wraps to 1 and index -1 to 2.
    EXPECT_EQ(Util::List::GetLoop(pages, 4), "b");
    EXPECT_EQ(Util::List::GetLoop(pages, -1), "c");
    Util::List::GetLoop(pages, 3) = "A";
    EXPECT_EQ(pages[0], "A") << "the element itself, not a copy";
    const std::vector<int> empty;
    // Wrapping cannot help an empty list, since GetLoopID would hand back 0 and no element 0
    // exists. Both accessors throw instead of reading past the end.
    EXPECT_THROW(Util::List::GetLoop(empty, 0), std::out_of_range);
    EXPECT_THROW(Util::List::GetRandom(empty), std::out_of_range);
}

// ---- shuffles

class ListRandomTest : public cstest::EngineTest {};

TEST_F(ListRandomTest, SeededShuffleRepeatsForTheSameSeedAndLength) {
    // The arguments are start, count, whether to seed, and the seed: 20 keys from 10 to 29.
    auto first = Util::List::GetShuffledListKey(10, 20, true, 77);
    auto again = Util::List::GetShuffledListKey(10, 20, true, 77);
    auto other = Util::List::GetShuffledListKey(10, 20, true, 78);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);

    // Sorting a copy shows that no key was lost or doubled while first keeps its shuffled order
    // for the comparison below.
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected;
    for (int i = 10; i < 30; ++i) expected.push_back(i);
    EXPECT_EQ(sorted, expected) << "a permutation of start .. start + count - 1";

    std::vector<int> list = expected;
    // The seed and length fix which positions are swapped, whatever the elements are, so the
    // sorted keys end up in the same order as first.
    Util::List::Shuffle(list, true, 77);
    EXPECT_EQ(list, first) << "Shuffle and GetShuffledListKey share the order";
}

TEST_F(ListRandomTest, SeededShuffleIsFisherYatesFromTheEnd) {
    // The same draws made by hand on a generator seeded alike.
    std::vector<int> list = {0, 1, 2, 3, 4, 5, 6};
    // The reference order is drawn before Shuffle is called, because Shuffle seeds the same shared
    // generator itself.
    engine::Random::InitState(5);
    std::vector<int> want = list;
    // Range(0, a) leaves out a, so each round swaps the last open position with one at or before
    // it. With seven elements, a = 7 swaps index 6 with one of 0 to 6. The round with a = 1 can
    // only pick 0 but still takes a draw.
    for (int a = 7; a >= 1; --a) std::swap(want[static_cast<size_t>(a - 1)], want[static_cast<size_t>(engine::Random::Range(0, a))]);
    Util::List::Shuffle(list, true, 5);
    EXPECT_EQ(list, want);
}

TEST_F(ListRandomTest, SeededShuffleReseedsFromTheClockMilliseconds) {
    // The fraction .25 is exact in binary, so the millisecond part is exactly 250.
    engine::Clock::SetFixed(1700000000.25);
    std::vector<int> list = {1, 2, 3};
    Util::List::Shuffle(list, true, 9);
    // After a seeded shuffle the generator must not go on from seed 9, or every later draw in the
    // game would be fixed by that seed. The next value has to match a stream freshly seeded with
    // 250.
    const float afterShuffle = engine::Random::Value();
    engine::Random::InitState(250);
    EXPECT_EQ(afterShuffle, engine::Random::Value());
}

TEST_F(ListRandomTest, UnseededShuffleKeepsTheRunsStream) {
    engine::Random::InitState(42);
    std::vector<int> list = {1, 2, 3, 4};
    Util::List::Shuffle(list, false, 0);
    const float next = engine::Random::Value();
    engine::Random::InitState(42);
    // Replays the draws of a four-element shuffle, one per element including the last. If Shuffle
    // drew more or fewer numbers, or seeded the generator, the next value would differ.
    for (int a = 4; a >= 1; --a) engine::Random::Range(0, a);
    EXPECT_EQ(next, engine::Random::Value()) << "no seeding around an unseeded shuffle";
}

TEST_F(ListRandomTest, GetRandomReachesEveryElementOnly) {
    const std::vector<int> list = {3, 5, 8};
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 300; ++i) {
        const int v = Util::List::GetRandom(list);
        auto it = std::find(list.begin(), list.end(), v);
        // Stops before the index below is computed from an iterator that found nothing.
        ASSERT_NE(it, list.end());
        ++seen[static_cast<size_t>(it - list.begin())];
    }
    // 300 draws over three elements average 100 each, so asking for more than 50 leaves room for
    // chance yet catches an element that is hardly ever picked.
    for (int n : seen) EXPECT_GT(n, 50);
}

TEST(UtilList, ShuffleOfAnEmptyListIsFine) {
    std::vector<int> empty;
    Util::List::Shuffle(empty, false, 0);
    EXPECT_TRUE(empty.empty());
    // A negative count gives no keys instead of being turned into a huge unsigned size.
    EXPECT_TRUE(Util::List::GetShuffledListKey(0, -3, false, 0).empty());
}

// ---- map, walks, membership

TEST(UtilList, MapAppliesInOrderAndSkipsExcluded) {
    const std::vector<std::string> stored = {"3", "x", "14", "", "1"};
    auto isBlank = [](const std::string& s) { return s.empty() || s == "x"; };
    // Without a filter each element is mapped, so the empty string gives a 0 in its own place.
    EXPECT_EQ(Util::List::Map(stored, [](const std::string& s) { return static_cast<int>(s.size()); }),
              (std::vector<int>{1, 1, 2, 0, 1}));
    // The filter has to run before the mapping: std::stoi throws on both "x" and "", so mapping
    // first and dropping afterwards would fail.
    EXPECT_EQ(Util::List::Map(stored, [](const std::string& s) { return std::stoi(s); }, isBlank),
              (std::vector<int>{3, 14, 1}));
    EXPECT_TRUE(Util::List::Map(stored, [](const std::string& s) { return s; }, [](const std::string&) { return true; })
                    .empty());
}

TEST(UtilList, ForEachPassesElementsAndPositionsInOrder) {
    std::vector<int> values = {4, 5, 6};
    std::vector<int> seen;
    Util::List::ForEach(values, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, values);

    std::vector<std::string> pairs;
    // A callback taking two arguments also gets the position, counted from 0, after the element.
    Util::List::ForEach(values, [&](int v, int i) { pairs.push_back(std::to_string(i) + ":" + std::to_string(v)); });
    EXPECT_EQ(pairs, (std::vector<std::string>{"0:4", "1:5", "2:6"}));

    // Taking the element by reference lets the callback change the list in place.
    Util::List::ForEach(values, [](int& v) { v *= 10; });
    EXPECT_EQ(values, (std::vector<int>{40, 50, 60})) << "the callback sees the elements themselves";

    // SubList wraps a list in its List member, so nested lists are walked with a second ForEach:
    // two pages of 1 + 2 make 6.
    Util::List::SubList<int> holder;
    holder.List = {1, 2};
    std::vector<Util::List::SubList<int>> pages = {holder, holder};
    int total = 0;
    Util::List::ForEach(pages, [&](const Util::List::SubList<int>& p) {
        Util::List::ForEach(p.List, [&](int v) { total += v; });
    });
    EXPECT_EQ(total, 6);
}

TEST(UtilList, IsIncludeList) {
    const std::vector<int> ids = {2, 4};
    EXPECT_TRUE(Util::isIncludeList(ids, 4));
    EXPECT_FALSE(Util::isIncludeList(ids, 3));
    // Looking for 0 in an empty list shows that a default value does not count as found.
    EXPECT_FALSE(Util::isIncludeList(std::vector<int>{}, 0));
}

// ---- trackers and lock sets

TEST(CulcMinDistance, RecordsFirstAndStrictlyBetterValues) {
    Util::CulcMinDistance d;
    // -1 marks an end with nothing recorded yet. Distances are not negative, so it cannot be
    // mistaken for one.
    EXPECT_EQ(d.min, -1.0f);
    EXPECT_EQ(d.max, -1.0f);
    // The first value is taken whatever it is; a plain comparison with -1 would never accept a
    // smaller minimum.
    EXPECT_TRUE(d.CheckMinDistance(3.0f));
    EXPECT_FALSE(d.CheckMinDistance(3.0f)) << "equal is not below";
    EXPECT_FALSE(d.CheckMinDistance(4.0f));
    EXPECT_TRUE(d.CheckMinDistance(2.0f));
    EXPECT_EQ(d.min, 2.0f);
    EXPECT_EQ(d.max, -1.0f) << "the two ends are tracked apart";

    // The two-point form measures the distance itself: (3, 4, 0) lies 5 from the origin, so 5 is
    // refused next and 6 accepted.
    EXPECT_TRUE(d.CheckMaxDistance(glm::vec3(0, 0, 0), glm::vec3(3, 4, 0)));
    EXPECT_FALSE(d.CheckMaxDistance(5.0f));
    EXPECT_FALSE(d.CheckMaxDistance(1.0f));
    EXPECT_TRUE(d.CheckMaxDistance(6.0f));
    EXPECT_EQ(d.max, 6.0f);
    EXPECT_TRUE(d.CheckMinDistance(glm::vec3(1, 1, 1), glm::vec3(1, 1, 1))) << "zero is below 2";
    EXPECT_EQ(d.min, 0.0f);
    // The "none yet" test must be for a negative value. Treating 0 as unset would let 0.5 replace
    // the true minimum.
    EXPECT_FALSE(d.CheckMinDistance(0.5f)) << "a recorded zero is a value, not 'none yet'";
}

TEST(LockSets, LockAndUnlockLists) {
    // A default LockData locks nothing, because its list names the ids that are locked.
    Util::LockData none;
    EXPECT_FALSE(none.IsLock(1));
    Util::LockData lock(std::vector<int>{1, 3});
    EXPECT_TRUE(lock.IsLock(3));
    EXPECT_FALSE(lock.IsLock(2));

    // UnlockData works the other way round: an id is locked until it is listed, so a new object
    // reports 4 as locked.
    Util::UnlockData unlock;
    EXPECT_TRUE(unlock.IsLock(4));
    unlock.Unlock(4);
    // Unlocking twice leaves one entry, so repeated calls do not make the list grow.
    unlock.Unlock(4);
    EXPECT_EQ(unlock.UnlockList, std::vector<int>{4});
    EXPECT_FALSE(unlock.IsLock(4));
    EXPECT_TRUE(unlock.IsLock(5));
}

// ---- turns and angles

struct AngleCase {
    const char* name;
    // The direction need not have length 1; (5, 5) gives the same 45 degrees as a unit vector
    // would.
    glm::vec2 dir;
    float expected;
};
void PrintTo(const AngleCase& c, std::ostream* os) { *os << c.name; }

class DirAngleTest : public testing::TestWithParam<AngleCase> {};

// Up is 0, right is positive and left is negative, unlike the usual mathematical angle that starts
// at right and grows anticlockwise. Straight down comes out as +180, not -180.
TEST_P(DirAngleTest, MeasuresClockwiseFromUp) {
    EXPECT_NEAR(Util::ConvertDir2Angle(GetParam().dir), GetParam().expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Directions, DirAngleTest,
                         testing::Values(AngleCase{"up", {0, 1}, 0.0f}, AngleCase{"right", {1, 0}, 90.0f},
                                         AngleCase{"left", {-1, 0}, -90.0f}, AngleCase{"down", {0, -1}, 180.0f},
                                         AngleCase{"up_right_long", {5, 5}, 45.0f},
                                         AngleCase{"down_left", {-1, -1}, -135.0f}),
                         testing::PrintToStringParamName());

TEST(UtilAngles, AngleAgainstAnotherBase) {
    // The second vector is the zero direction. Seen from right, up lies a quarter turn
    // anticlockwise, hence -90.
    EXPECT_NEAR(Util::Convert2Vec2Angle({0, 1}, {1, 0}), -90.0f, 1e-4f);
    EXPECT_NEAR(Util::Convert2Vec2Angle({1, 0}, {1, 0}), 0.0f, 1e-4f);
}

TEST(UtilAngles, RotationsTurnClockwise) {
    // A positive angle takes up to right; the standard rotation formula would take it to left.
    ExpectVec2Near(Util::RotateVector2({0, 1}, 90.0f), {1, 0});
    ExpectVec2Near(Util::RotateVector2({1, 0}, 90.0f), {0, -1});
    ExpectVec2Near(Util::RotateVector2({2, 3}, 0.0f), {2, 3});
    ExpectVec2Near(Util::RotateVector2({2, 3}, 360.0f), {2, 3});
    // Both measure clockwise: turning up by a direction's angle gives that direction.
    const glm::vec2 dir = glm::normalize(glm::vec2(3, -1));
    // The direction is normalised because turning the unit vector up cannot change its length.
    ExpectVec2Near(Util::RotateVector2({0, 1}, Util::ConvertDir2Angle(dir)), dir);

    // The XZ form turns x and z with z in the role of up, and passes the height 7 through
    // unchanged.
    const glm::vec3 v = Util::RotateVector2XZ({0, 7, 1}, 90.0f);
    ExpectVec3Near(v, {1, 7, 0});
}

struct ModCase {
    const char* name;
    float prev, after, expected;
};
void PrintTo(const ModCase& c, std::ostream* os) { *os << c.name; }

class ModRotTest : public testing::TestWithParam<ModCase> {};

// Returns prev moved by a full turn when needed, so that moving from the result to after takes the
// short way. From 350 to 10 it gives -10, and the move is 20 degrees forward instead of 340 back.
TEST_P(ModRotTest, TakesTheShortWay) {
    EXPECT_FLOAT_EQ(Util::ModRotAngle(GetParam().prev, GetParam().after), GetParam().expected);
}

// A full turn is added or taken only when the gap is more than 180, so both exact half turns leave
// prev alone. From -170 to 170 the gap is 340, and prev becomes 190.
INSTANTIATE_TEST_SUITE_P(Angles, ModRotTest,
                         testing::Values(ModCase{"wrap_down", 350, 10, -10}, ModCase{"wrap_up", 10, 350, 370},
                                         ModCase{"near", 10, 40, 10}, ModCase{"exactly_half_turn", 0, 180, 0},
                                         ModCase{"exactly_minus_half_turn", 180, 0, 180},
                                         ModCase{"negative_prev", -170, 170, -170 + 360}),
                         testing::PrintToStringParamName());

TEST(UtilAngles, ModRotVecPerComponent) {
    // Each axis is settled by itself: x wraps down to -10, y wraps up to 370, and z is near enough
    // to stay 0.
    ExpectVec3Near(Util::ModRotVec({350, 10, 0}, {10, 350, 90}), {-10, 370, 0});
}

// ---- placement

class PlacementTest : public cstest::EngineTest {
protected:
    engine::Canvas* canvas = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        engine::EventSystem::Install();
        // Half-size screen: the canvas root carries a 0.5 scale, which must stay out of the sums.
        engine::Screen::SetSize(540, 960);
        canvas = engine::Canvas::Create("Canvas");
        // No frames are stepped in these tests, so the canvas is refreshed by hand before anything
        // is measured against it.
        canvas->Refresh();
    }
    // Builds one UI node from position, z turn and scale, all relative to the parent. A null
    // parent makes a root outside any canvas.
    GameObject* Node(Transform* parent, const std::string& name, glm::vec3 pos, float zRot, glm::vec3 scale) {
        auto* go = GameObject::CreateWith<engine::RectTransform>(name, parent);
        go->GetTransform()->SetLocalPosition(pos);
        go->GetTransform()->SetLocalEulerAngles({0, 0, zRot});
        go->GetTransform()->SetLocalScale(scale);
        return go;
    }
    // Where the engine itself puts a local point, in the canvas root's space.
    glm::vec3 TrueCanvasPoint(const Transform* t, glm::vec3 p) const {
        // Going to world space and back through the root's inverse cancels the root's own scale.
        // The depth is dropped because the helpers return z as 0.
        glm::vec3 w = canvas->GetTransform()->InverseTransformPoint(t->TransformPoint(p));
        return {w.x, w.y, 0.0f};
    }
};

// Without turns the helpers agree with the engine's own transform.
TEST_F(PlacementTest, UnturnedNestedPointsLandWhereTheEngineDrawsThem) {
    struct Case {
        const char* name;
        glm::vec3 parentScale, childScale;
    };
    // For the scaled row, (12, -7) times (0.5, 3) is (6, -21); adding (30, 40) gives (36, 19);
    // doubled and moved by (100, -50) it lands on (172, -12).
    const Case cases[] = {
        {"plain", {1, 1, 1}, {1, 1, 1}},
        {"scaled", {2, 2, 1}, {0.5f, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = Node(canvas->GetTransform(), "panel", {100, -50, 0}, 0, c.parentScale);
        GameObject* child = Node(parent->GetTransform(), "icon", {30, 40, 0}, 0, c.childScale);
        const glm::vec3 p{12, -7, 0};
        ExpectVec3Near(Util::GetCanvasPos(child->GetTransform(), p), TrueCanvasPoint(child->GetTransform(), p));

        Util::CanvasTransform start;
        // The start position is a point in the child's own space, carried up through each parent.
        start.position = p;
        const Util::CanvasTransform ct = Util::LocalToCanvas(child->GetTransform(), start);
        const glm::vec3 want = TrueCanvasPoint(child->GetTransform(), p);
        EXPECT_NEAR(ct.position.x, want.x, 1e-3f);
        EXPECT_NEAR(ct.position.y, want.y, 1e-3f);
        // Scales multiply level by level and component by component; the root's 0.5 must not
        // appear in the product.
        ExpectVec3Near(ct.scale, c.parentScale * c.childScale);

        // Without a start value the walk begins at the child's own origin.
        const Util::CanvasTransform origin = Util::LocalToCanvas(child->GetTransform());
        const glm::vec3 wantOrigin = TrueCanvasPoint(child->GetTransform(), {0, 0, 0});
        EXPECT_NEAR(origin.position.x, wantOrigin.x, 1e-3f);
        EXPECT_NEAR(origin.position.y, wantOrigin.y, 1e-3f);
    }
}

// Each level turns the point clockwise by its z rotation first, then scales it, then moves it;
// the expected values are worked by hand from that rule.
TEST_F(PlacementTest, EachLevelTurnsClockwiseThenScalesThenMoves) {
    struct Level {
        glm::vec3 pos;
        float zRot;
        glm::vec3 scale;
    };
    struct Case {
        const char* name;
        Level parent, child;
        glm::vec3 point;
        glm::vec3 expected;       // the point in canvas space
        glm::vec3 expectedOrigin; // the child's own origin in canvas space
    };
    // In the last row the child turns (12, -7) to (6.89, -12.06), halves y and adds (30, 40),
    // giving (36.89, 33.97). The parent's -30 turns that anticlockwise to (14.97, 47.86); doubled
    // and moved, it becomes (129.93, 45.73).
    const Case cases[] = {
        // (1, 0) turned clockwise by 90 is (0, -1); scaled by (2, 1) it stays (0, -1). Scaling
        // first would give (0, -2); an anticlockwise turn (0, 1) or (0, 2).
        {"turn before scale", {{0, 0, 0}, 0, {1, 1, 1}}, {{0, 0, 0}, 90, {2, 1, 1}}, {1, 0, 0}, {0, -1, 0}, {0, 0, 0}},
        // The child puts (12, -7) at (42, 33); the parent turns that clockwise to (33, -42).
        {"turned parent", {{100, -50, 0}, 90, {1, 1, 1}}, {{30, 40, 0}, 0, {1, 1, 1}}, {12, -7, 0}, {133, -92, 0},
         {140, -80, 0}},
        {"turned and scaled both", {{100, -50, 0}, -30, {2, 2, 1}}, {{30, 40, 0}, 30, {1, 0.5f, 1}}, {12, -7, 0},
         {129.93044f, 45.728185f, 0}, {111.96152f, 49.282032f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = Node(canvas->GetTransform(), "panel", c.parent.pos, c.parent.zRot, c.parent.scale);
        GameObject* child = Node(parent->GetTransform(), "icon", c.child.pos, c.child.zRot, c.child.scale);
        // GetCanvasPos and LocalToCanvas are held to the same numbers, so a change to the order of
        // steps in one must be made in the other.
        ExpectVec3Near(Util::GetCanvasPos(child->GetTransform(), c.point), c.expected);

        Util::CanvasTransform start;
        start.position = c.point;
        const Util::CanvasTransform ct = Util::LocalToCanvas(child->GetTransform(), start);
        EXPECT_NEAR(ct.position.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(ct.position.y, c.expected.y, 1e-3f);
        // Turns do not mix the axes of the combined scale; it stays a plain product.
        ExpectVec3Near(ct.scale, c.parent.scale * c.child.scale);

        const Util::CanvasTransform origin = Util::LocalToCanvas(child->GetTransform());
        EXPECT_NEAR(origin.position.x, c.expectedOrigin.x, 1e-3f);
        EXPECT_NEAR(origin.position.y, c.expectedOrigin.y, 1e-3f);
    }
}

TEST_F(PlacementTest, AnObjectOutsideAnyCanvasSumsUpToItsRoot) {
    GameObject* root = Node(nullptr, "root", {5, 6, 0}, 0, {2, 2, 2});
    GameObject* child = Node(root->GetTransform(), "child", {1, 1, 3}, 0, {1, 1, 1});
    // With no canvas to stop at, the root's own transform counts as well: (1, 0) + (1, 1) = (2,
    // 1), doubled to (4, 2), plus (5, 6) gives (9, 8). The depths 9 and 3 are dropped.
    ExpectVec3Near(Util::GetCanvasPos(child->GetTransform(), {1, 0, 9}), {9, 8, 0});
    const Util::CanvasTransform ct = Util::LocalToCanvas(child->GetTransform());
    // The child's origin (1, 1) is doubled and moved to (7, 8), while the scale keeps its z.
    ExpectVec3Near(ct.position, {7, 8, 0});
    ExpectVec3Near(ct.scale, {2, 2, 2});
}

TEST_F(PlacementTest, DefaultScaleUndoesTheParentsScale) {
    GameObject* root = Node(nullptr, "root", {}, 0, {2, 0, 4});
    GameObject* child = Node(root->GetTransform(), "child", {}, 0, {1, 1, 0.5f});
    // The child's total scale is (2, 0, 2), so its inverse is (0.5, 1, 0.5). An axis of zero has
    // no inverse and gets 1 instead of a division by zero.
    ExpectVec3Near(Util::GetDefaultScale(*child), {0.5f, 1.0f, 0.5f});
    // A node placed under the child with that scale ends up at world size 1. The y axis is not
    // checked, since a zero above it cannot be undone.
    GameObject* holder = Node(child->GetTransform(), "holder", {}, 0, Util::GetDefaultScale(*child));
    EXPECT_NEAR(holder->GetTransform()->LossyScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(holder->GetTransform()->LossyScale().z, 1.0f, 1e-5f);
}

// ---- ray casts

class RaycastTest : public cstest::EngineTest {
protected:
    engine::Camera* cam = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        engine::EventSystem::Install();
        cam = GameObject::Create("cam")->AddComponent<engine::Camera>();
    }
};

TEST_F(RaycastTest, TapRaycastFindsTheColliderUnderThePoint) {
    GameObject* box = GameObject::Create("box");
    box->GetTransform()->SetPosition({0, 0, 500});
    box->AddComponent<engine::BoxCollider>(glm::vec3(20, 20, 20));
    GameObject* far = GameObject::Create("far");
    far->GetTransform()->SetPosition({0, 0, 800});
    far->AddComponent<engine::BoxCollider>(glm::vec3(20, 20, 20));
    // The middle of the screen looks straight along the camera's axis, where both boxes stand one
    // behind the other.
    const glm::vec2 centre(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f);

    Util::RayCastResult hit = Util::TapRaycast(*cam, centre);
    ASSERT_TRUE(hit.isHit);
    // Stops the test before GetTransform is called on a hit without a collider.
    ASSERT_NE(hit.Hit.collider, nullptr);
    EXPECT_EQ(hit.Hit.GetTransform(), box->GetTransform()) << "the nearest one";
    // The box is 20 deep around z = 500, so its near face is at 490.
    EXPECT_NEAR(hit.Hit.point.z, 490.0f, 0.5f);

    Util::RayCastResult miss = Util::TapRaycast(*cam, {5, 5});
    EXPECT_FALSE(miss.isHit);
    // A miss leaves the collider null, so callers can test either that or isHit.
    EXPECT_EQ(miss.Hit.collider, nullptr);
}

TEST_F(RaycastTest, RaycastUIListsTheElementsUnderThePointTopMostFirst) {
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    // Anchoring at the lower left with a centred pivot makes the anchored position the element's
    // centre, in the same coordinates as the points cast below.
    auto make = [&](const std::string& name, glm::vec2 centre, glm::vec2 size) {
        auto* go = GameObject::CreateWith<engine::RectTransform>(name, canvas->GetTransform());
        auto* rt = static_cast<engine::RectTransform*>(go->GetTransform());
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        go->AddComponent<engine::Image>();
        return go;
    };
    GameObject* back = make("back", {500, 500}, {400, 400});
    // Both share a centre, and the later sibling is drawn on top, so it must come first in the
    // result.
    GameObject* front = make("front", {500, 500}, {100, 100});
    auto hits = Util::RaycastUI({500, 500});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.Get(), front);
    EXPECT_EQ(hits[1].gameObject.Get(), back);
    // The back element covers 300 to 700 on both axes and the front one 450 to 550, so (650, 650)
    // meets the back alone.
    EXPECT_EQ(Util::RaycastUI({650, 650}).size(), 1u);
    EXPECT_TRUE(Util::RaycastUI({950, 1500}).empty());
}

TEST_F(RaycastTest, VerticalFieldOfViewFollowsTheAspect) {
    engine::Screen::SetSize(1080, 1920);
    const float aspect = cam->Aspect();
    // Checks first that the camera has taken up the new screen shape; otherwise the formula below
    // would be tested with an old aspect.
    ASSERT_NEAR(aspect, 1080.0f / 1920.0f, 1e-5f);
    const float v = Util::GetVerticalFovFromHorizontal(60.0f, *cam);
    // The half-angle tangents are in the ratio of width to height, not the angles themselves. At
    // 9:16 a horizontal 60 degrees needs about 91.5 vertically, where dividing the angle by the
    // aspect would give about 107.
    EXPECT_NEAR(std::tan(glm::radians(v) / 2) * aspect, std::tan(glm::radians(30.0f)), 1e-5f);
    engine::Screen::SetSize(1000, 1000);
    EXPECT_NEAR(Util::GetVerticalFovFromHorizontal(70.0f, *cam), 70.0f, 1e-4f) << "square: the same angle";
}

// ---- event triggers

class TriggerTest : public cstest::EngineTest {
protected:
    engine::Canvas* canvas = nullptr;
    engine::Button* button = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        engine::EventSystem::Install();
        canvas = engine::Canvas::Create("Canvas");
        auto* go = GameObject::CreateWith<engine::RectTransform>("page", canvas->GetTransform());
        auto* rt = static_cast<engine::RectTransform*>(go->GetTransform());
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0.5f, 0.5f});
        // The button covers 200 to 400 on both axes, so touches at (300, 300) land on its centre.
        rt->SetSizeDelta({200, 200});
        rt->SetAnchoredPosition({300, 300});
        go->AddComponent<engine::Image>();
        button = go->AddComponent<engine::Button>();
    }
};

TEST_F(TriggerTest, ForceSetEventTriggerAddsOneTriggerAndKeepsTheClick) {
    std::vector<std::string> calls;
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The button must start without a trigger, or the test could not show that the first call adds
    // one.
    ASSERT_EQ(button->GetGameObject()->GetComponent<engine::EventTrigger>(), nullptr);
    Util::ForceSetEventTrigger(*button, [&](engine::PointerEventData&) { calls.push_back("down"); },
                               engine::UiEventType::PointerDown);
    auto* trigger = button->GetGameObject()->GetComponent<engine::EventTrigger>();
    // Stops here if no trigger was added, because its list is read further down.
    ASSERT_NE(trigger, nullptr);
    Util::ForceSetEventTrigger(*button, [&](engine::PointerEventData&) { calls.push_back("down2"); },
                               engine::UiEventType::PointerDown);
    EXPECT_EQ(button->GetGameObject()->GetComponent<engine::EventTrigger>(), trigger) << "the same trigger again";
    EXPECT_EQ(trigger->triggers.size(), 2u) << "one new entry per call";

    TouchDown(0, {300, 300});
    // Press and release go into separate frames, so each is processed as its own event.
    Step();
    TouchUp(0, {300, 300});
    Step();
    // The callbacks for one event run in the order they were added, and each runs once.
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "down2"}));
    EXPECT_EQ(clicks, 1) << "a trigger for other events leaves the button's click alone";
}

TEST_F(TriggerTest, SetEventTriggerListensOnlyForItsType) {
    auto* trigger = button->GetGameObject()->AddComponent<engine::EventTrigger>();
    int enters = 0, ups = 0;
    Util::SetEventTrigger(*trigger, [&](engine::PointerEventData&) { ++enters; }, engine::UiEventType::PointerEnter);
    Util::SetEventTrigger(*trigger, [&](engine::PointerEventData&) { ++ups; }, engine::UiEventType::PointerUp);
    ASSERT_EQ(trigger->triggers.size(), 2u);
    EXPECT_EQ(trigger->triggers[0].eventID, engine::UiEventType::PointerEnter);
    EXPECT_EQ(trigger->triggers[0].callback.ListenerCount(), 1);
    // A touch has no hover before it, so pressing is also what makes the pointer enter the
    // element; the release callback stays silent until the finger lifts.
    TouchDown(0, {300, 300});
    Step();
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(ups, 0);
    TouchUp(0, {300, 300});
    Step();
    EXPECT_EQ(ups, 1);
}

// ---- materials and colours

TEST(UtilMaterials, ClonesAreIndependentCopies) {
    auto shared = engine::Material::Create({0.2f, 0.4f, 0.6f, 1.0f});
    shared->SetFloat("_Glow", 0.7f);
    shared->SetColor("_Tint", {1, 0, 0, 1});
    auto clone = Util::CloneMaterial(shared);
    ASSERT_NE(clone, nullptr);
    // Compares the pointers: the clone is another object, though its colour and named properties
    // are equal.
    EXPECT_NE(clone, shared);
    EXPECT_EQ(clone->color, shared->color);
    EXPECT_EQ(clone->GetFloat("_Glow"), 0.7f);
    EXPECT_EQ(clone->GetColor("_Tint"), glm::vec4(1, 0, 0, 1));
    // Changing the clone must not reach the original, which other renderers may still use.
    clone->color = {0, 0, 0, 1};
    EXPECT_EQ(shared->color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    // Null in gives null out, so a renderer without a material needs no check by the caller.
    EXPECT_EQ(Util::CloneMaterial(nullptr), nullptr);
}

class RendererMaterialTest : public cstest::EngineTest {};

TEST_F(RendererMaterialTest, VariantizationGivesTheRendererItsOwnMaterial) {
    auto shared = engine::Material::Create({1, 1, 1, 1});
    auto* a = GameObject::Create("a")->AddComponent<engine::MeshRenderer>(shared);
    auto* b = GameObject::Create("b")->AddComponent<engine::MeshRenderer>(shared);
    // Both renderers start on one shared material. After the two calls each has its own copy, so
    // painting one red leaves the other and the original white.
    Util::VariantizationMaterial(*a);
    Util::VariantizationMaterials(*b);
    ASSERT_NE(a->material, nullptr);
    EXPECT_NE(a->material, shared);
    EXPECT_NE(b->material, shared);
    EXPECT_NE(a->material, b->material);
    a->material->color = {1, 0, 0, 1};
    EXPECT_EQ(shared->color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(b->material->color, glm::vec4(1, 1, 1, 1));

    auto* plain = GameObject::Create("plain")->AddComponent<engine::MeshRenderer>();
    Util::VariantizationMaterial(*plain);
    EXPECT_EQ(plain->material, nullptr) << "no material stays no material";
}

TEST(UtilColours, CreateRGB255) {
    // Each channel is divided by 255, so 51 becomes 0.2.
    EXPECT_EQ(Util::CreateRGB255(255, 0, 51, 255), glm::vec4(1.0f, 0.0f, 0.2f, 1.0f));
    EXPECT_EQ(Util::CreateRGB255(0, 0, 0, 0).a, 0.0f);
    // Alpha may be left out and then means fully opaque, while an explicit 0 in the line above
    // stays transparent.
    EXPECT_FLOAT_EQ(Util::CreateRGB255(128, 0, 0).a, 1.0f);
}

} // namespace
