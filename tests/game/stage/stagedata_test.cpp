// The stage rules that are plain arithmetic over the data: which stage and layout group a stage
// number plays, which paper rows a stage asks, the answer word, the data files' checks, and the
// level counter.
#include <climits>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "game/stage/DependencyInjector.h"
#include "game/stage/LevelStatus.h"
#include "game/stage/StageDatabase.h"
#include "game/stage/StageLayout.h"
#include "game/stage/StageObject.h"

namespace {

std::string ReadAsset(const std::string& path) {
    std::ifstream in(std::string(CS_ASSETS_DIR) + "/" + path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct NumberCase {
    int number;
    int count;
    int expected;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.number << " of " << c.count; }
std::string NumberName(const ::testing::TestParamInfo<NumberCase>& info) {
    return "n" + std::to_string(info.param.number) + "_of" + std::to_string(info.param.count);
}

class StageNumberTest : public ::testing::TestWithParam<NumberCase> {};
TEST_P(StageNumberTest, StageNumbersCycleThroughTheDatabase) {
    EXPECT_EQ(Assets::MainGame::DependencyInjector::StageIdFor(GetParam().number, GetParam().count), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(TenStages, StageNumberTest,
                         ::testing::Values(NumberCase{1, 10, 1}, NumberCase{10, 10, 10}, NumberCase{11, 10, 1},
                                           NumberCase{20, 10, 10}, NumberCase{21, 10, 1}, NumberCase{1, 1, 1},
                                           NumberCase{7, 1, 1}),
                         NumberName);

TEST(StageNumber, AnEmptyDatabaseIsAnError) {
    EXPECT_THROW(Assets::MainGame::DependencyInjector::StageIdFor(3, 0), std::runtime_error);
}

class LayoutGroupTest : public ::testing::TestWithParam<NumberCase> {};
TEST_P(LayoutGroupTest, GroupsCycleIndependentlyOfStages) {
    EXPECT_EQ(StageObject::LayoutGroupFor(GetParam().number, GetParam().count), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(LastGroupFive, LayoutGroupTest,
                         ::testing::Values(NumberCase{5, 5, 5}, NumberCase{10, 5, 5}, NumberCase{6, 5, 1},
                                           NumberCase{1, 5, 1}, NumberCase{14, 5, 4}),
                         NumberName);

TEST(PaperRows, AStageOfThreeFromRowTenOfTwelveWrapsToRowZero) {
    std::vector<int> rows;
    for (int inner = 1; inner <= 3; ++inner) rows.push_back(StageObject::PaperRowFor(inner, 10, 12));
    EXPECT_EQ(rows, (std::vector<int>{10, 11, 0}));
    // After the win the count is 13: the next stage starts at row 1.
    EXPECT_EQ(StageObject::PaperRowFor(1, 13, 12), 1);
    // Far past the end it still lands inside the paper.
    EXPECT_EQ(StageObject::PaperRowFor(2, 1000, 12), 1001 % 12);
}

TEST(AnswerWord, FollowsTheShareOfRightAnswers) {
    struct Case {
        bool correct;
        int score;
        const char* word;
    };
    for (const Case& c : {Case{true, 1, "Nice!"}, Case{true, 2, "Nice!"}, Case{true, 3, "Good"},
                          Case{true, 4, "Excellent!"}, Case{true, 5, "Excellent!"}, Case{false, 5, "Miss!"},
                          Case{false, 0, "Miss!"}})
        EXPECT_STREQ(StageObject::AnswerWord(c.correct, c.score, 5), c.word) << c.score << " of 5";
}

// ---------------------------------------------------------------- data files

TEST(StageData, TheShippedDatabasesAreConsistent) {
    auto stages = Assets::MainGame::InGame::Stages::StageDatabase::Parse(ReadAsset("Data/StageDatabase.json"));
    ASSERT_TRUE(stages);
    EXPECT_GE(stages->StageCount(), 10);
    // Stage ids run 1 ... n so the stage-number rule finds every one.
    for (int id = 1; id <= stages->StageCount(); ++id) EXPECT_NO_THROW(stages->GetMainStage(id)) << id;

    auto layouts = StageLayoutDataBase::Parse(ReadAsset("Data/StageLayoutDataBase.json"));
    ASSERT_TRUE(layouts);
    auto objects = CheatObjDataBase::Parse(ReadAsset("Data/CheatObjDataBase.json"));
    ASSERT_TRUE(objects);
    std::map<int, int> groupSize;
    bool two = false, three = false, fixed = false, random = false;
    for (const auto& l : layouts->Layouts) {
        ++groupSize[l.ID];
        (l.Layout == LayoutType::Two ? two : three) = true;
        if (l.AnswerPos > 0) fixed = true;
        if (l.AnswerPos < 0) random = true;
        for (const auto& o : l.Object) {
            EXPECT_GE(o.ObjID, 0);
            EXPECT_LT(o.ObjID, static_cast<int>(objects->CheatObjectList.size()));
        }
    }
    for (const auto& [group, size] : groupSize) {
        EXPECT_GE(size, 3) << "group " << group;
        EXPECT_LE(size, 5) << "group " << group;
    }
    EXPECT_TRUE(two && three) << "desks of two and of three objects";
    EXPECT_TRUE(fixed && random) << "fixed and random answer slots";
}

TEST(StageData, UnplayableLayoutsAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"layouts":[{"id":1,"inner":2,"layout":"Two","objects":[{"obj":0},{"obj":1}]}]})", "skips"},
        {R"({"layouts":[{"id":1,"inner":1,"layout":"Three","objects":[{"obj":0},{"obj":1}]}]})", "fewer objects"},
        {R"({"layouts":[{"id":1,"inner":1,"layout":"Four","objects":[]}]})", "neither"},
        {R"({"layouts":[{"id":1,"inner":1,"layout":"Two","objects":[{"obj":0,"mark":7},{"obj":1}]}]})", "outside"},
        {R"({"layouts":[{"id":1,"inner":1,"layout":"Two","answer":3,"objects":[{"obj":0},{"obj":1}]}]})", "beyond"},
        {R"({"layouts":[{"id":1,"inner":1,"layout":"Two","objects":[{"obj":0},{"obj":1}]},
                        {"id":1,"inner":1,"layout":"Two","objects":[{"obj":0},{"obj":1}]}]})", "twice"},
        {R"({"layouts":[]})", "no layouts"},
        {"not json", "parse"},
        // Numbers beyond int: a float one was undefined behaviour, an integer one wrapped round.
        {R"({"layouts":[{"id":1,"inner":1,"layout":"Two","answer":1e46,"objects":[{"obj":0},{"obj":1}]}]})", "answer 1e+46 is outside"},
        {R"({"layouts":[{"id":1,"inner":1,"layout":"Two","objects":[{"obj":0,"mark":4294967297},{"obj":1}]}]})", "mark 4294967297 is outside"},
        {R"({"layouts":[{"id":-3e9,"inner":1,"layout":"Two","objects":[{"obj":0},{"obj":1}]}]})", "id -3000000000.0 is outside"},
        {R"({"layouts":[{"id":1,"inner":1,"layout":"Two","objects":[{"obj":1e20},{"obj":1}]}]})", "obj 1e+20 is outside"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(StageLayoutDataBase::Parse(c.json, &error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(StageData, AStageIdBeyondTheIntegerRangeIsRefused) {
    std::string error;
    EXPECT_FALSE(Assets::MainGame::InGame::Stages::StageDatabase::Parse(R"({"stages":[{"id":2147483648,"main":"A"}]})", &error));
    EXPECT_NE(error.find("id 2147483648 is outside"), std::string::npos) << error;
    // Whole floats still read as before.
    EXPECT_TRUE(Assets::MainGame::InGame::Stages::StageDatabase::Parse(R"({"stages":[{"id":2.0,"main":"A"}]})"));
}

TEST(StageData, AMissingStageIdIsAnError) {
    auto db = Assets::MainGame::InGame::Stages::StageDatabase::Parse(R"({"stages":[{"id":1,"main":"A"}]})");
    ASSERT_TRUE(db);
    EXPECT_EQ(db->MaxId(), 1);
    EXPECT_THROW(db->GetMainStage(2), std::out_of_range);
    EXPECT_FALSE(db->GetBonusStage(1));
}

// ---------------------------------------------------------------- level counter

TEST(LevelStatus, EachOperationStoresFirstThenReportsTheChange) {
    using Assets::MainGame::InGame::Players::LevelStatus;
    struct Case {
        const char* name;
        int start;
        std::function<void(LevelStatus&)> op;
        int level;
        int change;
    };
    const Case cases[] = {
        {"raise", 5, [](LevelStatus& l) { l.Raise(3); }, 8, 3},
        {"raise to the ceiling", 998, [](LevelStatus& l) { l.Raise(2); }, 999, 2},
        {"raise just below it", 997, [](LevelStatus& l) { l.Raise(2); }, 999, 2},
        {"raise times", 4, [](LevelStatus& l) { l.RaiseTimes(3); }, 12, 8},
        {"drop", 5, [](LevelStatus& l) { l.Drop(2); }, 3, -2},
        {"drop below one", 2, [](LevelStatus& l) { l.Drop(5); }, 1, -5},
        {"divide", 7, [](LevelStatus& l) { l.Divide(2); }, 3, -3},
        {"divide toward zero", -7, [](LevelStatus& l) { l.Divide(2); }, -3, 3},
        {"raise times wraps", INT_MAX, [](LevelStatus& l) { l.RaiseTimes(2); }, -2, -1},
    };
    for (const Case& c : cases) {
        LevelStatus level(c.start);
        int seenLevel = 0, seenChange = 0, calls = 0;
        level.OnLevelChanged.push_back([&](int l, int ch) {
            seenLevel = l;
            seenChange = ch;
            ++calls;
            EXPECT_EQ(level.NowLevel, l) << "stored before it is reported";
        });
        c.op(level);
        EXPECT_EQ(level.NowLevel, c.level) << c.name;
        EXPECT_EQ(seenLevel, c.level) << c.name;
        EXPECT_EQ(seenChange, c.change) << c.name;
        EXPECT_EQ(calls, 1) << c.name;
    }
}

} // namespace
