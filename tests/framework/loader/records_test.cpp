/*
 * Feeds short CSV texts through the master-data tables and checks the records, lookups and errors
 * that come out. Read fills a table's AllData with one record for the header line and one for each
 * row. FormatData then indexes those records into FormattedData, which Exists and Factory consult,
 * so a test must read and format before it looks anything up. Shop and rake drop the header record
 * while formatting, whereas stage and sample keep it as a default entry. The tables are static and
 * shared by the whole process, so each test depends on the fixture to hand them over empty.
 */
#include <climits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "framework/data/MasterDataManager.h"
#include "framework/data/MasterRakeData.h"
#include "framework/data/MasterShopData.h"
#include "framework/data/MasterStageData.h"
#include "framework/data/SampleDataClassTemplate.h"
#include "framework/loader/MasterDataField.h"
#include "framework/loader/MasterDataLoadError.h"
#include "MasterDataFixture.h"
#include "utils/util/Util.h"

using TQUL::Loader::MasterDataFormatError;
using TQUL::Loader::MasterDataLoadError;

namespace mdtest {

using Records = MasterDataTest;

// ---- shop

TEST_F(Records, ShopFormatDropsTheHeaderRecordAndALaterDuplicateWins) {
    Read(MasterShopData::AllData, MasterShopData::Path, "type,id,value\n1,1,100\n2,1,50\n1,1,120\n1,2,300\n");
    MasterShopData::FormatData();

    // Five records were read, one from the header line and four from rows, and formatting removed
    // the front one. FormattedData is keyed by type and then id: type 1 holds ids 1 and 2, type 2
    // holds id 1. The row 1,1,120 comes after 1,1,100 and replaces it.
    ASSERT_EQ(MasterShopData::AllData.size(), 4u);
    EXPECT_FALSE(MasterShopData::AllData.front().IsHeader());
    EXPECT_EQ(MasterShopData::FormattedData.size(), 2u);
    EXPECT_EQ(MasterShopData::FormattedData.at(1).size(), 2u);
    EXPECT_EQ(MasterShopData::FormattedData.at(1).at(1).value, 120);
    EXPECT_EQ(MasterShopData::FormattedData.at(2).at(1).value, 50);

    // Formatting again must not drop a real record.
    MasterShopData::FormatData();
    EXPECT_EQ(MasterShopData::AllData.size(), 4u);
    EXPECT_EQ(MasterShopData::FormattedData.at(1).at(2).value, 300);
}

TEST_F(Records, ShopExistsAndFactoryTakeZeroBasedIds) {
    Read(MasterShopData::AllData, MasterShopData::Path, "type,id,value\n2,1,50\n2,3,70\n");
    MasterShopData::FormatData();

    // The id argument is one below the id in the table, so 0 finds the row with id 1 and 2 finds
    // the row with id 3. Argument 1 means id 2, which has no row.
    EXPECT_TRUE(MasterShopData::Exists(2, 0));
    EXPECT_FALSE(MasterShopData::Exists(2, 1));
    EXPECT_TRUE(MasterShopData::Exists(2, 2));
    EXPECT_FALSE(MasterShopData::Exists(1, 0));
    // One more than INT_MAX does not fit in an int, yet the answer must still be a plain false.
    EXPECT_FALSE(MasterShopData::Exists(2, INT_MAX));

    // A miss does not raise. Factory(2, 1) looks for id 2 of type 2, finds nothing and returns a
    // record with its initial values: type 1, id 1, value 1. Callers that must tell the two apart
    // have to ask Exists first.
    const MasterShopData found = MasterShopData::Factory(2, 2);
    EXPECT_EQ(found.type, 2);
    EXPECT_EQ(found.id, 3);
    EXPECT_EQ(found.value, 70);
    const MasterShopData fallback = MasterShopData::Factory(2, 1);
    EXPECT_EQ(fallback.type, 1);
    EXPECT_EQ(fallback.id, 1);
    EXPECT_EQ(fallback.value, 1);
}

TEST_F(Records, ShopExistsTwoZeroNeedsARowOfTypeTwoAndIdOne) {
    // The header record (type 1, id 1) and rows of other types or ids do not count.
    Read(MasterShopData::AllData, MasterShopData::Path, "type,id,value\n1,1,5\n2,2,5\n3,1,5\n");
    // A header record left in the table would sit under type 1, id 1, so only a real row 2,1 could
    // make this lookup true.
    MasterShopData::FormatData();
    EXPECT_FALSE(MasterShopData::Exists(2, 0));
}

// ---- rake

TEST_F(Records, RakeFormatDropsTheHeaderRecordAndFactoryCountsFromZero) {
    Read(MasterRakeData::AllData, MasterRakeData::Path,
         "id,name,angle_type,draw_threshold\n1,Wide,2,3.25\n2,Thin,0,1\n1,Wider,3,4\n");
    ASSERT_EQ(MasterRakeData::AllData.size(), 4u);
    // RawData keeps the row's text as read, without its line break. The header's record has none,
    // which tells it apart from the rows at this stage.
    EXPECT_EQ(MasterRakeData::AllData[1].RawData, "1,Wide,2,3.25");
    EXPECT_EQ(MasterRakeData::AllData[0].RawData, "");

    MasterRakeData::FormatData();
    ASSERT_EQ(MasterRakeData::AllData.size(), 3u);
    EXPECT_EQ(MasterRakeData::AllData[0].name, "Wide");
    EXPECT_EQ(MasterRakeData::FormattedData.size(), 2u);
    // Formatting again must not drop a real record.
    MasterRakeData::FormatData();
    EXPECT_EQ(MasterRakeData::AllData.size(), 3u);

    // Argument 0 means id 1. Two rows carry that id, and the later one, 1,Wider,3,4, supplies all
    // the fields.
    const MasterRakeData first = MasterRakeData::Factory(0);
    EXPECT_EQ(first.name, "Wider");
    EXPECT_EQ(first.angle_type, 3);
    EXPECT_EQ(first.draw_threshold, 4.0f);
    EXPECT_EQ(MasterRakeData::Factory(1).name, "Thin");

    // Each of these misses: 2 means id 3 and -1 means id 0, neither of which has a row, and
    // INT_MAX has no int successor. The result is a record with its initial values, whose id 0 and
    // threshold 2.5 match no row above.
    for (int id : {2, -1, INT_MAX}) {
        SCOPED_TRACE(id);
        const MasterRakeData none = MasterRakeData::Factory(id);
        EXPECT_EQ(none.id, 0);
        EXPECT_EQ(none.name, "");
        EXPECT_EQ(none.draw_threshold, 2.5f);
    }
    EXPECT_TRUE(MasterRakeData::DCProgressLot.empty());
}

// Nothing has been read here, so there is not even a header record. Dropping the front record must
// therefore depend on there being one.
TEST_F(Records, FormattingAnEmptyTableIsHarmless) {
    MasterRakeData::FormatData();
    MasterShopData::FormatData();
    MasterStageData::FormatData();
    SampleDataClassTemplate::FormatData();
    EXPECT_TRUE(MasterRakeData::FormattedData.empty());
    EXPECT_TRUE(MasterShopData::FormattedData.empty());
    EXPECT_TRUE(MasterStageData::FormattedData.empty());
    EXPECT_TRUE(SampleDataClassTemplate::FormattedData.empty());
}

// One stage id with the stage it should select. The logged flag is false just for ids that leave
// remainder two when divided by three, such as 5, 29 and 32.
struct StageCase {
    int stageID;
    int expected;
    bool logged;
};
// GoogleTest builds the test name from this text, and names may hold only letters, digits and
// underscores. A minus sign is therefore spelled out, so -7 becomes StageMinus7. Widening to long
// long first keeps the absolute value of INT_MIN representable.
void PrintTo(const StageCase& c, std::ostream* os) { *os << "Stage" << (c.stageID < 0 ? "Minus" : "") << std::abs(static_cast<long long>(c.stageID)); }

// Based on the plain engine fixture because the calculation needs no table, only the captured log.
class CulcStageID : public cstest::EngineTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(CulcStageID, PicksTheRakeStageAndLogsUnlessTheRemainderIsTwo) {
    const StageCase& c = GetParam();
    EXPECT_EQ(MasterRakeData::CulcStageID(c.stageID), c.expected);
    // The progress number is left out of both searches; CulcStageIDLogsTheProgressPlusOne checks
    // the whole line.
    if (c.logged) {
        EXPECT_TRUE(HasLog("info: test stageID : " + std::to_string(c.stageID) + ", progress : ")) << ::testing::PrintToString(logs);
        EXPECT_TRUE(HasLog(", selectedStageID " + std::to_string(c.expected)));
    } else {
        EXPECT_FALSE(HasLog("test stageID")) << ::testing::PrintToString(logs);
    }
}

// Selected stages do not simply rise with the id: 28 gives 18, 29 and 31 give 20, and 32 falls
// back to 12. Zero and negative ids give 1, and both ends of the int range are tried.
INSTANTIATE_TEST_SUITE_P(
    Records, CulcStageID,
    ::testing::Values(StageCase{3, 1, true}, StageCase{5, 4, false}, StageCase{6, 3, true}, StageCase{33, 11, true},
                      StageCase{1, 1, true}, StageCase{2, 1, false}, StageCase{0, 1, true}, StageCase{-7, 1, true},
                      StageCase{4, 2, true}, StageCase{28, 18, true}, StageCase{29, 20, false}, StageCase{31, 20, true},
                      StageCase{32, 12, false}, StageCase{34, 12, true}, StageCase{46, 20, true}, StageCase{48, 11, true},
                      StageCase{INT_MAX, 14, true}, StageCase{INT_MIN, 1, true}),
    ::testing::PrintToStringParamName());

// Id 0 still selects stage 1 although its logged progress is -1, so the logged number is not
// limited to valid stages.
TEST_F(Records, CulcStageIDLogsTheProgressPlusOne) {
    EXPECT_EQ(MasterRakeData::CulcStageID(6), 3);
    EXPECT_TRUE(HasLog("info: test stageID : 6, progress : 3, selectedStageID 3"));
    EXPECT_EQ(MasterRakeData::CulcStageID(0), 1);
    EXPECT_TRUE(HasLog("info: test stageID : 0, progress : -1, selectedStageID 1"));
}

// ---- semicolon lists

struct SplitCase {
    // Becomes the last part of the test name through the generator passed at instantiation, so it
    // must be unique and free of spaces.
    std::string name;
    std::string text;
    std::vector<int> expected;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitSemiColon : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitSemiColon, SkipsEmptyPiecesAndParsesTheRest) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(MasterStageData::SplitSemiColonData(c.text), c.expected);
    EXPECT_EQ(MasterShopData::SplitSemiColonData(c.text), c.expected);
    // ParseCSVData adds to the caller's list where SplitSemiColonData returns a new one. The 9
    // already in the list shows that existing entries stay in front.
    std::vector<int> appended = {9};
    MasterRakeData::ParseCSVData(appended, c.text);
    std::vector<int> expectedAppended = {9};
    expectedAppended.insert(expectedAppended.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(appended, expectedAppended);
}

// Empty pieces count for nothing, so ";;4;;5;" yields 4 and 5. Spaces around a number and a
// leading plus are accepted.
INSTANTIATE_TEST_SUITE_P(Records, SplitSemiColon,
                         ::testing::Values(SplitCase{"Plain", "1;2;3", {1, 2, 3}},
                                           SplitCase{"EmptyPieces", ";;4;;5;", {4, 5}},
                                           SplitCase{"Nothing", "", {}},
                                           SplitCase{"OnlySeparators", ";;", {}},
                                           SplitCase{"SignsAndSpaces", " -3;+4 ", {-3, 4}}),
                         [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(SplitSemiColonErrors, APieceThatIsNoIntegerRaisesAndAppendsNothing) {
    // A piece holding only a space is not an empty piece, so "1; ;2" raises while "1;;2" would be
    // skipped over. Fractions, hexadecimal and double signs are refused too.
    for (const std::string text : {"1;x;3", "1;2.5", "1; ;2", "0x10", "1;+-2"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(MasterStageData::SplitSemiColonData(text), MasterDataFormatError);
        EXPECT_THROW(MasterShopData::SplitSemiColonData(text), MasterDataFormatError);
        std::vector<int> list = {7};
        EXPECT_THROW(MasterRakeData::ParseCSVData(list, text), MasterDataFormatError);
        // The 1 in front of the bad piece must not reach the list either: a failed parse leaves
        // the caller's list as it was.
        EXPECT_EQ(list, std::vector<int>({7}));
    }
}

TEST(SplitSemiColonErrors, FloatListsParseFractions) {
    std::vector<float> list;
    MasterRakeData::ParseCSVData(list, "0.5;;2;1e1");
    EXPECT_EQ(list, std::vector<float>({0.5f, 2.0f, 10.0f}));
    // Infinity is refused even for floats, and the valid 1 before it is not appended, so the list
    // keeps its three values.
    EXPECT_THROW(MasterRakeData::ParseCSVData(list, "1;inf"), MasterDataFormatError);
    EXPECT_EQ(list.size(), 3u);
}

// ---- stage

const char* const STAGE_HEADER =
    "id,bg_type,particle_type,lock_brush,lock_rock,lock_tree,lock_other,rake_type,rake_use_count,action_limit_brush\n";

TEST_F(Records, StageReadsItsListsAndPairsRakeTypesWithCounts) {
    Read(MasterStageData::AllData, MasterStageData::Path, std::string(STAGE_HEADER) + "2,3,4,1;2,,5,;6;,1;2;3,10;20;30,12\n");
    // Index 0 is the header's record, so the first row is found at index 1.
    ASSERT_EQ(MasterStageData::AllData.size(), 2u);
    const MasterStageData& s = MasterStageData::AllData[1];
    EXPECT_EQ(s.id, 2);
    EXPECT_EQ(s.bg_type, 3);
    EXPECT_EQ(s.particle_type, 4);
    EXPECT_EQ(s.lock_brush.LockList, std::vector<int>({1, 2}));
    EXPECT_TRUE(s.lock_rock.LockList.empty());
    EXPECT_TRUE(s.lock_tree.IsLock(5));
    EXPECT_FALSE(s.lock_tree.IsLock(6));
    EXPECT_TRUE(s.lock_other.IsLock(6));
    EXPECT_EQ(s.rake_type, std::vector<int>({1, 2, 3}));
    // Types and counts are paired by position: the first type, 1, takes the first count, 10, and
    // so on.
    EXPECT_EQ(s.RakeUseData, (std::map<int, int>{{1, 10}, {2, 20}, {3, 30}}));
    EXPECT_EQ(s.action_limit_brush, 12);
    EXPECT_FALSE(HasLog("rake_use_count data is null"));
}

TEST_F(Records, StageRakeTypesWithoutACountAreLeftOutWithOneErrorLineEach) {
    Read(MasterStageData::AllData, MasterStageData::Path, std::string(STAGE_HEADER) + "1,1,1,,,,,4;5;6,7,999\n");
    const MasterStageData& s = MasterStageData::AllData[1];
    // Three types but one count: 4 takes 7, while 5 and 6 have no partner. They stay in rake_type
    // but get no map entry, and each writes one error line, which makes two.
    EXPECT_EQ(s.RakeUseData, (std::map<int, int>{{4, 7}}));
    EXPECT_EQ(s.rake_type, std::vector<int>({4, 5, 6}));
    int errors = 0;
    // Adds one for each log entry that equals the message exactly.
    for (const std::string& l : logs) errors += l == "error: rake_use_count data is null";
    EXPECT_EQ(errors, 2);
}

TEST_F(Records, StageRakeTypeListedTwiceRaises) {
    try {
        Read(MasterStageData::AllData, MasterStageData::Path,
             std::string(STAGE_HEADER) + "1,1,1,,,,,1;2,1;1,1\n2,1,1,,,,,3;3,1;2,1\n");
        ADD_FAILURE() << "no error";
    } catch (const MasterDataLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("\"MasterData/data_stage\", line 3: rake_type 3 is listed twice"), std::string::npos)
            << e.what();
    }
    // Records read before the failure remain: the header's and the first row's. The failing row
    // leaves none.
    EXPECT_EQ(MasterStageData::AllData.size(), 2u);
}

TEST_F(Records, StageFormatKeepsTheHeaderRecordUnderIdOneUntilARowReplacesIt) {
    Read(MasterStageData::AllData, MasterStageData::Path,
         std::string(STAGE_HEADER) + "2,5,1,,,,,,,10\n3,6,1,,,,,,,10\n2,7,1,,,,,,,10\n");
    MasterStageData::FormatData();
    EXPECT_EQ(MasterStageData::AllData.size(), 4u);
    // Four records give three keys: 1 from the header record, 2 from two rows and 3 from one.
    // Unlike shop and rake, Factory here takes the id just as the table has it.
    EXPECT_EQ(MasterStageData::FormattedData.size(), 3u);
    // The header row's record: initial values.
    const MasterStageData header = MasterStageData::Factory(1);
    EXPECT_EQ(header.action_limit_brush, 999);
    EXPECT_EQ(header.bg_type, 1);
    EXPECT_EQ(MasterStageData::Factory(2).bg_type, 7);
    EXPECT_EQ(MasterStageData::Factory(3).bg_type, 6);
    // Id 4 has no entry, so a record with initial values comes back, and those include id 1.
    const MasterStageData none = MasterStageData::Factory(4);
    EXPECT_EQ(none.id, 1);
    EXPECT_EQ(none.action_limit_brush, 999);
    EXPECT_TRUE(none.RakeUseData.empty());
}

TEST_F(Records, StageRowWithIdOneReplacesTheHeaderRecord) {
    Read(MasterStageData::AllData, MasterStageData::Path, std::string(STAGE_HEADER) + "1,8,1,,,,,,,3\n");
    MasterStageData::FormatData();
    // The header record carries id 1 by its initial value and is indexed first, so a row with the
    // same id overwrites it and one key remains.
    EXPECT_EQ(MasterStageData::FormattedData.size(), 1u);
    EXPECT_EQ(MasterStageData::Factory(1).bg_type, 8);
    EXPECT_EQ(MasterStageData::Factory(1).action_limit_brush, 3);
}

// ---- sample

TEST_F(Records, SampleFormatKeepsTheHeaderRecordUnderLevelZeroAndALaterDuplicateWins) {
    Read(SampleDataClassTemplate::AllData, SampleDataClassTemplate::Path, "lv,cost\n1,10\n2,20\n1,15\n");
    SampleDataClassTemplate::FormatData();
    EXPECT_EQ(SampleDataClassTemplate::AllData.size(), 4u);
    // The header record has level 0 by default and is kept, which gives the keys 0, 1 and 2. Keys
    // are floats, so a lookup needs the exact value.
    EXPECT_EQ(SampleDataClassTemplate::FormattedData.size(), 3u);
    EXPECT_EQ(SampleDataClassTemplate::FormattedData.at(0.0f).cost, 0.0f);
    EXPECT_EQ(SampleDataClassTemplate::FormattedData.at(1.0f).cost, 15.0f);
}

TEST_F(Records, SampleRowWithLevelZeroReplacesTheHeaderRecord) {
    Read(SampleDataClassTemplate::AllData, SampleDataClassTemplate::Path, "lv,cost\n0,3.5\n");
    SampleDataClassTemplate::FormatData();
    EXPECT_EQ(SampleDataClassTemplate::FormattedData.size(), 1u);
    EXPECT_EQ(SampleDataClassTemplate::FormattedData.at(0.0f).cost, 3.5f);
}

// ---- lifetime of the tables

TEST_F(Records, TablesStartEmptyInEveryTest) {
    // Each test reads files of its own; a table left over from an earlier test would show here.
    EXPECT_TRUE(MasterShopData::AllData.empty() && MasterShopData::Column.empty() && MasterShopData::FormattedData.empty());
    EXPECT_TRUE(MasterRakeData::AllData.empty() && MasterRakeData::Column.empty() && MasterRakeData::FormattedData.empty());
    EXPECT_TRUE(MasterStageData::AllData.empty() && MasterStageData::Column.empty() && MasterStageData::FormattedData.empty());
    EXPECT_TRUE(SampleDataClassTemplate::AllData.empty() && SampleDataClassTemplate::Column.empty());
    EXPECT_FALSE(MasterDataManager::IsInitialized);
    // Fill them for the next test to check.
    Read(MasterShopData::AllData, MasterShopData::Path, "type,id,value\n1,1,1\n");
    MasterShopData::FormatData();
    // Left set on purpose, along with the filled shop table, for TablesStartEmptyInEveryTestAgain.
    MasterDataManager::IsInitialized = true;
}

// Depends on the preceding test having run in the same process, which is GoogleTest's default
// order. Run alone, it has no leftovers to detect.
TEST_F(Records, TablesStartEmptyInEveryTestAgain) {
    EXPECT_TRUE(MasterShopData::AllData.empty() && MasterShopData::Column.empty() && MasterShopData::FormattedData.empty());
    EXPECT_FALSE(MasterDataManager::IsInitialized);
}

TEST_F(Records, ManagerInitialisesOnceBeforeItsFirstFrameAndLoadsNothing) {
    engine::GameObject::Create("MasterData")->AddComponent<MasterDataManager>();
    // Adding the component does not set the flag yet; the first step does.
    EXPECT_FALSE(MasterDataManager::IsInitialized);
    Step();
    EXPECT_TRUE(MasterDataManager::IsInitialized);
    EXPECT_TRUE(MasterShopData::AllData.empty());
    EXPECT_TRUE(MasterStageData::AllData.empty());
}

// ---- lock lists

TEST(LockLists, LockDataLocksTheListedIdsAndUnlockDataOpensThem) {
    // The two lists work in opposite ways: LockData locks only what it lists, so an empty one
    // locks nothing, while UnlockData locks everything except what it lists.
    const Util::LockData none;
    EXPECT_FALSE(none.IsLock(0));
    const Util::LockData locks(std::vector<int>{3, 5});
    EXPECT_TRUE(locks.IsLock(5));
    EXPECT_FALSE(locks.IsLock(4));

    Util::UnlockData unlocks;
    EXPECT_TRUE(unlocks.IsLock(4));
    unlocks.Unlock(4);
    // Unlocking an id again must not add a second entry.
    unlocks.Unlock(4);
    EXPECT_EQ(unlocks.UnlockList, std::vector<int>({4}));
    EXPECT_FALSE(unlocks.IsLock(4));
    EXPECT_TRUE(unlocks.IsLock(5));
}

} // namespace mdtest
