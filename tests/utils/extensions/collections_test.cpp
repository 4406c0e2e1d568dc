/*
 * Checks the list helpers (shuffling, joining, random picks, walking backwards) and the null
 * tests. Random results are judged by what must hold for any draw, such as the same elements
 * coming back, or by counts over many draws. Failing input, such as an empty list, is expected to
 * throw std::out_of_range.
 */
#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/Random.h"
#include "support/EngineTest.h"
#include "utils/util/ArrayExtensions.h"
#include "utils/extensions/ArrayExtensions.h"
#include "utils/extensions/NullExtensions.h"

using TQExt = TQUL::Extensions::ArrayExtensions;
using TQUL::Extensions::NullExtensions;

namespace {

class CollectionsTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed seed makes the draws the same in each run, so the tests that count them cannot
        // fail by chance now and then.
        engine::Random::InitState(99);
    }
};

TEST_F(CollectionsTest, ShuffleReturnsAPermutedCopyAndLeavesTheInputAlone) {
    const std::vector<int> input{1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<int> shuffled = ArrayExtensions::Shuffle(input);
    EXPECT_EQ(input, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), input.begin(), input.end()));
    EXPECT_EQ(ArrayExtensions::Shuffle(std::vector<std::string>{"only"}), (std::vector<std::string>{"only"}));
    EXPECT_TRUE(ArrayExtensions::Shuffle(std::vector<int>{}).empty());
}

TEST_F(CollectionsTest, ShuffleReachesEveryOrderEvenly) {
    // Each of the 6 orders of 3 elements comes up 1/6 of the time. (Swapping with any index, not
    // only those at or below, would give 4/27 to 5/27: 4000 to 5000 of these draws.)
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 27000; ++i) ++seen[ArrayExtensions::Shuffle(std::vector<int>{1, 2, 3})];
    ASSERT_EQ(seen.size(), 6u);
    // 27000 / 6 = 4500 draws per order, with a standard deviation of about 61. The margin of 300
    // is nearly five of these, yet still shuts out the 4000 and 5000 of the uneven method.
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, 4500, 300);
}

TEST_F(CollectionsTest, ToStringCsvJoinsWithCommas) {
    EXPECT_EQ(ArrayExtensions::ToStringCsv(std::vector<int>{1, 22, 3}), "1,22,3");
    EXPECT_EQ(ArrayExtensions::ToStringCsv(std::list<std::string>{"a"}), "a");
    EXPECT_EQ(ArrayExtensions::ToStringCsv(std::vector<int>{}), "");
}

TEST_F(CollectionsTest, GetAtRandomPicksEveryElement) {
    const std::vector<std::string> list{"a", "b", "c"};
    std::map<std::string, int> seen;
    for (int i = 0; i < 300; ++i) ++seen[TQExt::GetAtRandom(list)];
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(CollectionsTest, GetAtRandomOfAnEmptyListLogsThenFails) {
    const std::vector<int> empty;
    EXPECT_THROW(TQExt::GetAtRandom(empty), std::out_of_range);
    EXPECT_TRUE(HasLog("リストが空です！"));
}

TEST_F(CollectionsTest, GetAndRemoveAtRandomRemovesTheFirstEqualElement) {
    std::vector<int> list{5, 5, 5};
    EXPECT_EQ(TQExt::GetAndRemoveAtRandom(list), 5);
    EXPECT_EQ(list.size(), 2u);
    std::vector<int> drawn;
    // Emptying the pool must give each element exactly once, so the sorted draws equal the
    // starting list.
    std::vector<int> pool{1, 2, 3, 4};
    while (!pool.empty()) drawn.push_back(TQExt::GetAndRemoveAtRandom(pool));
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_THROW(TQExt::GetAndRemoveAtRandom(pool), std::out_of_range);
}

TEST_F(CollectionsTest, ReverseForeachWalksBackwardsAndAllowsRemovingTheVisitedElement) {
    std::vector<int> list{1, 2, 3, 4};
    std::vector<int> visited;
    // Erasing 4 and later 2 shifts just the places already visited: after 4 is gone, 3 is still at
    // index 2. The walk therefore skips nothing.
    for (int v : TQExt::ReverseForeach(list)) {
        visited.push_back(v);
        if (v % 2 == 0) list.erase(std::find(list.begin(), list.end(), v));
    }
    EXPECT_EQ(visited, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(list, (std::vector<int>{1, 3}));

    std::vector<int> none;
    for ([[maybe_unused]] int v : TQExt::ReverseForeach(none)) ADD_FAILURE() << "an empty list has nothing to visit";
}

TEST_F(CollectionsTest, ReverseForeachFailsRatherThanReadPastTheEnd) {
    std::vector<int> list{1, 2, 3, 4};
    auto walk = [&] {
        // After 4 is visited the list is empty, but the walk goes on to index 2, where it must
        // throw.
        for (int v : TQExt::ReverseForeach(list))
            if (v == 4) list.clear();
    };
    EXPECT_THROW(walk(), std::out_of_range);
}

TEST(NullExtensionsTest, TestsPresenceOnly) {
    // The value is 0 on purpose: a pointer to zero still counts as present.
    int value = 0;
    int* none = nullptr;
    EXPECT_TRUE(NullExtensions::IsNull(none));
    EXPECT_FALSE(NullExtensions::IsNotNull(none));
    EXPECT_FALSE(NullExtensions::IsNull(&value));
    EXPECT_TRUE(NullExtensions::IsNotNull(&value));
    EXPECT_TRUE(NullExtensions::IsNull(std::shared_ptr<int>()));
    EXPECT_TRUE(NullExtensions::IsNotNull(std::make_shared<int>(1)));
}

} // namespace
