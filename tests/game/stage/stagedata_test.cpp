// The stage rules that are plain arithmetic over the data: which stage and layout group a stage
// number plays, which paper rows a stage asks, the answer word, the data files' checks, and the
// level counter.
#include <climits>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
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

// A file that cannot be opened gives an empty string, not an error, so each caller has to check
// what Parse returns before using it.
std::string ReadAsset(const std::string& path) {
    std::ifstream in(std::string(CS_ASSETS_DIR) + "/" + path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Shared by both cycling suites. count is the number of stages in one and the last group id in the
// other; expected is the one-based result.
struct NumberCase {
    int number;
    int count;
    int expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// NumberCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.number << " of " << c.count; }
// Test names may hold only letters, digits and underscores and must differ within a suite, so a
// minus sign is spelled out: -3 with count 5 becomes "minus3_of5". Two rows with the same number
// and count would clash.
std::string NumberName(const ::testing::TestParamInfo<NumberCase>& info) {
    const int n = info.param.number;
    // Widened before the sign is flipped, because negating INT_MIN as an int would overflow.
    return (n < 0 ? "minus" + std::to_string(-static_cast<int64_t>(n)) : "n" + std::to_string(n)) + "_of" +
           std::to_string(info.param.count);
}

class StageNumberTest : public ::testing::TestWithParam<NumberCase> {};
TEST_P(StageNumberTest, StageNumbersCycleThroughTheDatabase) {
    EXPECT_EQ(Assets::MainGame::DependencyInjector::StageIdFor(GetParam().number, GetParam().count), GetParam().expected);
}
// The multiples of the count are the edge. 20 of 10 must give 10, where a bare 20 % 10 would give
// 0, an id no stage has; 21 then starts again at 1. With a single stage every number lands on 1.
INSTANTIATE_TEST_SUITE_P(TenStages, StageNumberTest,
                         ::testing::Values(NumberCase{1, 10, 1}, NumberCase{10, 10, 10}, NumberCase{11, 10, 1},
                                           NumberCase{20, 10, 10}, NumberCase{21, 10, 1}, NumberCase{1, 1, 1},
                                           NumberCase{7, 1, 1}),
                         NumberName);

// With no stages there is no id to cycle to, and a remainder by zero would be undefined, so the
// call has to throw. The type differs from the std::invalid_argument that the layout group rule
// throws.
TEST(StageNumber, AnEmptyDatabaseIsAnError) {
    EXPECT_THROW(Assets::MainGame::DependencyInjector::StageIdFor(3, 0), std::runtime_error);
}

// A fixture of its own keeps the two value lists apart: every TEST_P of a fixture runs with every
// list instantiated for it.
class LayoutGroupTest : public ::testing::TestWithParam<NumberCase> {};
TEST_P(LayoutGroupTest, GroupsCycleIndependentlyOfStages) {
    EXPECT_EQ(StageObject::LayoutGroupFor(GetParam().number, GetParam().count), GetParam().expected);
}
// INT_MAX of 5 is (2147483646 % 5) + 1 = 2. The negative row needs a remainder that is brought
// back above zero: -3 - 1 = -4, which C++ leaves as -4 % 5 = -4, has to count as 1 and so give
// group 2.
INSTANTIATE_TEST_SUITE_P(LastGroupFive, LayoutGroupTest,
                         ::testing::Values(NumberCase{5, 5, 5}, NumberCase{10, 5, 5}, NumberCase{6, 5, 1},
                                           NumberCase{1, 5, 1}, NumberCase{14, 5, 4}, NumberCase{INT_MAX, 5, 2},
                                           NumberCase{-3, 5, 2}, NumberCase{7, 1, 1}),
                         NumberName);

// Zero would divide by zero, and a negative last id would give a cycle with no meaning, so both
// must throw before any arithmetic.
TEST(LayoutGroup, ALastGroupIdBelowOneIsRefusedRatherThanDividedBy) {
    for (int last : {0, -2}) EXPECT_THROW(StageObject::LayoutGroupFor(3, last), std::invalid_argument) << last;
}

TEST(PaperRows, AStageOfThreeFromRowTenOfTwelveWrapsToRowZero) {
    std::vector<int> rows;
    // The question number is one-based, so question 1 adds nothing to the stored count: 10 + 0, 10
    // + 1, then 10 + 2 = 12, which wraps to row 0 of 12.
    for (int inner = 1; inner <= 3; ++inner) rows.push_back(StageObject::PaperRowFor(inner, 10, 12));
    EXPECT_EQ(rows, (std::vector<int>{10, 11, 0}));
    // After the win the count is 13: the next stage starts at row 1.
    EXPECT_EQ(StageObject::PaperRowFor(1, 13, 12), 1);
    // Far past the end it still lands inside the paper, up to the top of the stored count.
    EXPECT_EQ(StageObject::PaperRowFor(2, 1000, 12), 1001 % 12);
    // Question 1 adds zero, so this is the largest count that still fits an int without widening.
    EXPECT_EQ(StageObject::PaperRowFor(1, INT_MAX, 12), INT_MAX % 12);
    // Here the sum itself passes INT_MAX, so both the rule and the expected value need 64-bit
    // arithmetic. In int the addition would overflow before the remainder is taken.
    EXPECT_EQ(StageObject::PaperRowFor(3, INT_MAX, 12), static_cast<int>((static_cast<int64_t>(INT_MAX) + 2) % 12));
}

// The word depends on the share, with 5 as the total here: 2 of 5 is still "Nice!", 3 of 5 is
// "Good" and 4 of 5 is "Excellent!". A wrong answer gives "Miss!" whatever the score, even at 5 of
// 5.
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

    // No object check is handed to Parse here, so the object ids are compared with the cheat
    // object list by hand further down.
    auto layouts = StageLayoutDataBase::Parse(ReadAsset("Data/StageLayoutDataBase.json"));
    ASSERT_TRUE(layouts);
    auto objects = CheatObjDataBase::Parse(ReadAsset("Data/CheatObjDataBase.json"));
    ASSERT_TRUE(objects);
    // Counts the questions of each layout group; a group's first layout creates its entry at zero.
    std::map<int, int> groupSize;
    bool two = false, three = false, fixed = false, random = false;
    for (const auto& l : layouts->Layouts) {
        ++groupSize[l.ID];
        (l.Layout == LayoutType::Two ? two : three) = true;
        // The sign carries the meaning: above zero names a fixed slot, below zero asks for a drawn
        // one. Zero would count as neither.
        if (l.AnswerPos > 0) fixed = true;
        if (l.AnswerPos < 0) random = true;
        for (const auto& o : l.Object) {
            // Ids are zero-based positions, so the list size itself is already out of range.
            EXPECT_GE(o.ObjID, 0);
            EXPECT_LT(o.ObjID, static_cast<int>(objects->CheatObjectList.size()));
        }
    }
    for (const auto& [group, size] : groupSize) {
        EXPECT_GE(size, 3) << "group " << group;
        EXPECT_LE(size, 8) << "group " << group << ": the play-time gauge has eight segments";
    }
    EXPECT_TRUE(two && three) << "desks of two and of three objects";
    EXPECT_TRUE(fixed && random) << "fixed and random answer slots";
}

// The challenge rises with the stage number: more questions and more three-object desks, a
// watcher who turns sooner, warns later and feints more. A retry is not memory: most answers are
// drawn anew.
TEST(StageData, TheShippedStagesGetHarderAsTheyGoOn) {
    auto stages = Assets::MainGame::InGame::Stages::StageDatabase::Parse(ReadAsset("Data/StageDatabase.json"));
    auto layouts = StageLayoutDataBase::Parse(ReadAsset("Data/StageLayoutDataBase.json"));
    ASSERT_TRUE(stages && layouts);
    ASSERT_GE(stages->StageCount(), 30);
    // Both maps are keyed by layout group. A group without three-object desks has no entry in
    // threes, and reading it later with [] yields 0, which is the right count.
    std::map<int, int> questions, threes;
    int randomAnswers = 0;
    for (const auto& l : layouts->Layouts) {
        ++questions[l.ID];
        if (l.Layout == LayoutType::Three) ++threes[l.ID];
        if (l.AnswerPos < 0) ++randomAnswers;
    }
    // Cross-multiplied to stay in whole numbers: more than three quarters must be drawn. With 100
    // layouts, 75 drawn would fail (300 > 300) and 76 pass.
    EXPECT_GT(randomAnswers * 4, static_cast<int>(layouts->Layouts.size()) * 3) << "most answer slots are drawn";
    // The loop below uses a stage id as a group id, which makes sense only when there are as many
    // groups as stages.
    ASSERT_EQ(static_cast<int>(questions.size()), stages->StageCount()) << "one paper per stage";
    // Starts at 2 because each stage is compared with the one before. Neighbours may be equal;
    // that the challenge really rises is checked afterwards between the first and last stage.
    for (int id = 2; id <= stages->StageCount(); ++id) {
        SCOPED_TRACE("stage " + std::to_string(id));
        auto before = stages->GetWatcherTiming(id - 1), now = stages->GetWatcherTiming(id);
        // Each shipped stage must carry its own timing. This has to be an ASSERT, since the lines
        // below dereference both values.
        ASSERT_TRUE(before && now);
        EXPECT_FALSE(now->Problem());
        EXPECT_LE(now->boardTime, before->boardTime);
        EXPECT_LE(now->tellTime, before->tellTime);
        EXPECT_GE(now->spread, before->spread);
        EXPECT_GE(now->feintChance, before->feintChance);
        EXPECT_GE(questions[id], questions[id - 1]);
    }
    const int last = stages->StageCount();
    EXPECT_GT(questions[last], questions[1]);
    // Compares threes / questions of the two stages without division. For example 6 of 8 against 1
    // of 4 becomes 6 * 4 = 24 > 1 * 8 = 8. Raw counts would not do, because the last stage also
    // asks more questions.
    EXPECT_GT(threes[last] * questions[1], threes[1] * questions[last]) << "a larger share of three-object desks";
    EXPECT_LT(stages->GetWatcherTiming(last)->tellTime, stages->GetWatcherTiming(1)->tellTime);
    EXPECT_GT(stages->GetWatcherTiming(last)->feintChance, 0.0f);
}

// A watcher timing that cannot be played fairly skips its stage with the reason.
TEST(StageData, AnUnfairWatcherTimingSkipsItsStage) {
    struct Case {
        const char* name;
        const char* watcher;
        const char* reason; // empty: the stage is kept
    };
    // Each refused row breaks one rule and names a piece of its message. In the row with board 2,
    // tell 1 and spread 1, the tell and the spread together use up the whole board time; the
    // complete row has 5 - 1 - 1 = 3 left.
    const Case cases[] = {
        {"complete", R"({"board": 5, "class": 3, "tell": 1, "spread": 1, "feint": 0.2})", ""},
        {"partial takes defaults", R"({"tell": 0.9})", ""},
        {"tell too short", R"({"tell": 0.5})", "too short to react to"},
        {"board too short for its tell", R"({"board": 2, "tell": 1, "spread": 1})", "leaves no time before the tell"},
        {"negative spread", R"({"spread": -1})", "negative"},
        {"zero class time", R"({"class": 0})", "not a positive time"},
        {"never turns", R"({"feint": 1})", "outside 0 to below 1"},
        {"a text", R"({"board": "long"})", "not a number"},
        {"not an object", R"(5)", "not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only stage 1 gets the watcher under test. Stage 2 is always valid, so a skip leaves a
        // database that still parses instead of a refused file.
        const std::string json = std::string(R"({"stages":[{"id":1,"main":"A","watcher":)") + c.watcher +
                                 R"(},{"id":2,"main":"B"}]})";
        std::string error;
        std::vector<std::string> skipped;
        auto db = Assets::MainGame::InGame::Stages::StageDatabase::Parse(json, &error, &skipped);
        ASSERT_TRUE(db) << error;
        // An empty reason marks a row whose stage is kept, so both stages must be there.
        if (*c.reason == 0) {
            EXPECT_EQ(db->StageCount(), 2);
            ASSERT_TRUE(db->GetWatcherTiming(1));
            EXPECT_FALSE(db->GetWatcherTiming(1)->Problem());
            EXPECT_FALSE(db->GetWatcherTiming(2)) << "a stage without one keeps the room's";
            continue;
        }
        // Stage 1 is gone and the survivor moves up: "B" was given id 2 and is now found under id
        // 1.
        ASSERT_EQ(db->StageCount(), 1);
        EXPECT_EQ(db->GetMainStage(1), "B");
        // Joined so the reason may stand in any of the messages; their order and number are not
        // part of the check.
        std::string all;
        for (const auto& m : skipped) all += m + "\n";
        EXPECT_NE(all.find(c.reason), std::string::npos) << all;
    }
}

// A layout that cannot be played is skipped with the reason, and what is left is numbered to the
// runs the stage rules count on; a file with nothing left is refused with the reason.
TEST(StageData, DamagedLayoutsAreSkippedOrRefusedWithTheReason) {
    // Four cheat objects, as shipped.
    const StageLayoutDataBase::ObjectCheck fourObjects = [](int obj) -> std::optional<std::string> {
        // The check answers with nothing when the object is accepted and with the reason when it
        // is not.
        if (obj < 4) return std::nullopt;
        return "object " + std::to_string(obj) + " is not in the list";
    };
    // An empty played list decides the whole branch below: the file must be refused, and reason is
    // then looked for in error instead of in the skip messages.
    struct Case {
        const char* name;
        std::string json;
        const char* reason;                      // in the error (refused) or in a skip message (kept)
        std::vector<std::pair<int, int>> played; // group and question of what is kept; empty: refused
    };
    // A fragment without braces, so that a row can put its own id and inner in front of an
    // otherwise valid layout.
    const std::string two = R"("layout":"Two","objects":[{"obj":0},{"obj":1}])";
    const std::string g1q1 = R"({"id":1,"inner":1,)" + two + "}";
    auto file = [](const std::string& layouts) { return R"({"layouts":[)" + layouts + "]}"; };
    // Kept rows list the numbers after renumbering. Groups 1 and 3 are played as 1 and 2, and when
    // question 2 of three is dropped, question 3 becomes question 2. A row with a single bad
    // layout has nothing left and is refused.
    const std::vector<Case> cases = {
        {"too few objects", file(R"({"id":1,"inner":1,"layout":"Three","objects":[{"obj":0},{"obj":1}]})"), "fewer objects", {}},
        {"no such layout", file(R"({"id":1,"inner":1,"layout":"Four","objects":[]})"), "neither", {}},
        {"bad mark", file(R"({"id":1,"inner":1,"layout":"Two","objects":[{"obj":0,"mark":7},{"obj":1}]})"), "outside", {}},
        {"answer slot", file(R"({"id":1,"inner":1,"layout":"Two","answer":3,"objects":[{"obj":0},{"obj":1}]})"), "beyond", {}},
        {"group id 0 alone", file(R"({"id":0,"inner":1,)" + two + "}"), "group id 0 is below 1", {}},
        {"object 99 alone", file(R"({"id":1,"inner":1,"layout":"Two","objects":[{"obj":99},{"obj":1}]})"), "object 99", {}},
        {"no objects field", file(R"({"id":1,"inner":1,"layout":"Two"})"), "objects", {}},
        {"no layouts", file(""), "no layouts", {}},
        {"no layouts array", R"({"stages":[]})", "\"layouts\"", {}},
        {"not json", "not json", "parse", {}},
        {"truncated", R"({"layouts":[{"id":1,"inner":1,"lay)", "parse", {}},
        {"group id 0 beside group 1", file(g1q1 + R"(,{"id":0,"inner":1,)" + two + "}"), "group id 0 is below 1", {{1, 1}}},
        {"question numbers with a gap", file(R"({"id":1,"inner":2,)" + two + "}"), "asked as 1-1", {{1, 1}}},
        {"question given twice", file(g1q1 + "," + g1q1), "twice", {{1, 1}}},
        {"group numbers with a gap", file(g1q1 + R"(,{"id":3,"inner":1,)" + two + "}"), "played as 1-2", {{1, 1}, {2, 1}}},
        {"object 99 in the middle of a group", file(g1q1 + R"(,{"id":1,"inner":2,"layout":"Two","objects":[{"obj":99},{"obj":1}]},{"id":1,"inner":3,)" + two + "}"), "object 99", {{1, 1}, {1, 2}}},
        // Numbers beyond int: a float one was undefined behaviour, an integer one wrapped round.
        {"answer beyond int", file(R"({"id":1,"inner":1,"layout":"Two","answer":1e46,"objects":[{"obj":0},{"obj":1}]})"), "answer 1e+46 is outside", {}},
        {"mark beyond int", file(R"({"id":1,"inner":1,"layout":"Two","objects":[{"obj":0,"mark":4294967297},{"obj":1}]})"), "mark 4294967297 is outside", {}},
        {"group id beyond int", file(R"({"id":-3e9,"inner":1,)" + two + "}"), "id -3000000000.0 is outside", {}},
        {"object beyond int", file(R"({"id":1,"inner":1,"layout":"Two","objects":[{"obj":1e20},{"obj":1}]})"), "obj 1e+20 is outside", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::vector<std::string> skipped;
        auto db = StageLayoutDataBase::Parse(c.json, &error, &skipped, fourObjects);
        if (c.played.empty()) {
            EXPECT_FALSE(db);
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(db) << error;
        // Compared as an ordered list, so the order of Layouts is checked along with the numbers.
        std::vector<std::pair<int, int>> played;
        for (const auto& l : db->Layouts) played.emplace_back(l.ID, l.InnerID);
        EXPECT_EQ(played, c.played);
        std::string all;
        for (const auto& m : skipped) all += m + "\n";
        EXPECT_NE(all.find(c.reason), std::string::npos) << all;
    }
}

// The stage database: a stage naming no known stage is skipped and the ids left run 1..n again;
// with nothing left the file is refused.
TEST(StageData, DamagedStagesAreSkippedOrRefusedWithTheReason) {
    // Stands for the set of stage names the program knows; Parse uses it for main and bonus names
    // alike.
    const auto known = [](const std::string& name) { return name == "A" || name == "B"; };
    struct Case {
        const char* name;
        const char* json;
        const char* reason;
        std::vector<std::string> byId; // main stage of ids 1..n; empty: refused
    };
    // An unknown main name costs the stage, an unknown bonus name only that bonus. Of two stages
    // with the same id the first stays. Renumbering follows the ids, not the file order: ids 4 and
    // 2 become 2 and 1, so "A" comes first.
    const Case cases[] = {
        {"unknown main stage", R"({"stages":[{"id":1,"main":"A"},{"id":2,"main":"Zed"},{"id":3,"main":"B"}]})", "\"Zed\"", {"A", "B"}},
        {"unknown bonus stage", R"({"stages":[{"id":1,"main":"A","bonus":["B","Zed"]}]})", "\"Zed\"", {"A"}},
        {"id given twice", R"({"stages":[{"id":1,"main":"A"},{"id":1,"main":"B"}]})", "twice", {"A"}},
        {"id below 1", R"({"stages":[{"id":0,"main":"A"},{"id":1,"main":"B"}]})", "below 1", {"B"}},
        {"ids with a gap", R"({"stages":[{"id":4,"main":"B"},{"id":2,"main":"A"}]})", "played as 1-2", {"A", "B"}},
        {"main missing", R"({"stages":[{"id":1},{"id":2,"main":"A"}]})", "main", {"A"}},
        {"nothing known", R"({"stages":[{"id":1,"main":"Zed"}]})", "\"Zed\"", {}},
        {"no stages", R"({"stages":[]})", "no stage", {}},
        {"truncated", R"({"stages":[{"id":1,"ma)", "parse", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::vector<std::string> skipped;
        auto db = Assets::MainGame::InGame::Stages::StageDatabase::Parse(c.json, &error, &skipped, known);
        if (c.byId.empty()) {
            EXPECT_FALSE(db);
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(db) << error;
        // Has to stop the test on a mismatch, because the loop below indexes byId by the stage
        // count.
        ASSERT_EQ(db->StageCount(), static_cast<int>(c.byId.size()));
        for (int id = 1; id <= db->StageCount(); ++id) EXPECT_EQ(db->GetMainStage(id), c.byId[static_cast<size_t>(id - 1)]);
        // Ids are one-based and _stages is zero-based. The reason in the skip message alone would
        // not show that the unknown bonus was really removed from the kept stage.
        for (int id = 1; id <= db->StageCount(); ++id)
            for (const auto& bonus : db->_stages[static_cast<size_t>(id - 1)].Bonus()) EXPECT_TRUE(known(bonus)) << bonus;
        std::string all;
        for (const auto& m : skipped) all += m + "\n";
        EXPECT_NE(all.find(c.reason), std::string::npos) << all;
    }
}

// 2147483648 is INT_MAX + 1, the first value an int cannot hold. The message must quote the number
// as written, not a wrapped one.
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
    // An id past the end throws, while a stage without a bonus is normal and gives an empty
    // result.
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
    // The change is not always new minus old. Raise and Drop report the amount asked for even when
    // the level is clamped: 998 + 2 stops at 999 and reports 2, and 2 - 5 stops at 1 and reports
    // -5. Divide reports the negated quotient, so 7 / 2 stores 3 and reports -3. Doubling INT_MAX
    // wraps to -2 in 32 bits.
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
        // Checks the order from inside the callback, the only place where it shows: once the
        // operation has returned, the stored level looks the same either way.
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
        // Without the count, a second report would pass unseen, since it overwrites the values
        // kept from the first.
        EXPECT_EQ(calls, 1) << c.name;
    }
}

} // namespace
