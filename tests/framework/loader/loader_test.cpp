/*
 * Exercises the two master data loaders, which turn CSV text held by the resource manager into
 * typed record lists. MasterDataLoader default-constructs its records, while TQMasterDataLoader
 * passes each row to a constructor. Both depend on a static Column map per record type: the first
 * row fills it, and later rows look up their fields in it by name. The synchronous calls need the
 * text to be loaded beforehand, whereas the async ones wait for the manager and load it
 * themselves.
 */
#include <map>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "framework/data/MasterShopData.h"
#include "framework/data/SampleDataClassTemplate.h"
#include "framework/loader/MasterDataField.h"
#include "framework/loader/MasterDataLoadError.h"
#include "framework/loader/MasterDataLoader.h"
#include "framework/loader/TQBaseMasterData.h"
#include "framework/loader/TQMasterDataLoader.h"
#include "MasterDataFixture.h"

using TQUL::Loader::MasterDataField;
using TQUL::Loader::MasterDataLoader;
using TQUL::Loader::MasterDataLoadError;
using TQUL::Loader::TQMasterDataLoader;

namespace mdtest {

// A record built through its row constructor, the way TQMasterDataLoader builds them.
class LevelCost : public TQBaseMasterData {
public:
    // Shared by all records of this type, and its emptiness is what marks the next row as the
    // header. It therefore has to be cleared between tests.
    static inline std::map<std::string, int> Column;
    float lv = -1.0f;
    float cost = -1.0f;

    // The member initialisers have run by the time Input is called, so a header record keeps -1 in
    // both fields. Called from a constructor, the virtual Input resolves to this class's version,
    // not to one in a class derived from it.
    explicit LevelCost(const std::vector<std::string>& vs) { Input(vs); }
    void Input(const std::vector<std::string>& vs) override {
        // The first row "lv,cost" gives {lv: 0, cost: 1} and returns early, since its words are
        // not numbers. From then on each row is parsed as data.
        if (Column.empty()) {
            MasterDataField::ReadHeader(Column, vs);
            return;
        }
        lv = MasterDataField::Float(vs, Column, "lv");
        cost = MasterDataField::Float(vs, Column, "cost");
    }
};

// Has Input but no constructor taking the row.
class NoRowConstructor : public TQBaseMasterData {
public:
    void Input(const std::vector<std::string>&) override {}
};

// True when the call is well-formed. The loader must state its needs in its declaration for this
// to turn false, because an error inside its body would break the build instead.
template <class T>
concept TQLoadable = requires(std::vector<T>& v, const std::string& p) { TQMasterDataLoader::LoadMasterData<T>(v, p); };
template <class T>
concept Loadable = requires(std::vector<T>& v, const std::string& p) { MasterDataLoader::LoadMasterData<T>(v, p); };

static_assert(TQLoadable<LevelCost>);
static_assert(!TQLoadable<NoRowConstructor>, "a record type without a row constructor must not load");
static_assert(Loadable<MasterShopData>);
// LevelCost declares a constructor taking a row, which suppresses the implicit default constructor
// that this loader relies on.
static_assert(!Loadable<LevelCost>, "the plain loader default-constructs its records");

class Loaders : public MasterDataTest {
protected:
    void SetUp() override {
        MasterDataTest::SetUp();
        // Cleared before and after each test: a map left over from another test would make the
        // next header row parse as data and fail.
        LevelCost::Column.clear();
    }
    void TearDown() override {
        LevelCost::Column.clear();
        MasterDataTest::TearDown();
    }
};

const char* const SHOP = "type,id,value\n1,1,100\n2,1,50\n1,2,300\n";

TEST_F(Loaders, HeaderRowBecomesARecordWithInitialValuesAndRowsKeepFileOrder) {
    Write(MasterShopData::Path, SHOP);
    CreateManager();
    // The synchronous loader reads what the manager already holds, so the text has to be loaded
    // first.
    ASSERT_FALSE(RunToEnd(manager->LoadTextAsync(MasterShopData::Path))->error);

    std::vector<MasterShopData>& out = MasterDataLoader::LoadMasterData(MasterShopData::AllData, MasterShopData::Path);
    // The loader returns the very list it was given and not a copy, so callers can chain on the
    // result.
    EXPECT_EQ(&out, &MasterShopData::AllData);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_TRUE(out[0].IsHeader());
    // The header row also takes a slot in the list and keeps the initial values, here 1 in each
    // field. Four lines of text therefore give four records.
    EXPECT_EQ(out[0].type, 1);
    EXPECT_EQ(out[0].id, 1);
    EXPECT_EQ(out[0].value, 1);
    const std::vector<std::vector<int>> rows = {{1, 1, 100}, {2, 1, 50}, {1, 2, 300}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // Data row i is record i + 1, because the header record comes first.
        EXPECT_FALSE(out[i + 1].IsHeader());
        EXPECT_EQ(std::vector<int>({out[i + 1].type, out[i + 1].id, out[i + 1].value}), rows[i]);
    }
    EXPECT_EQ(MasterShopData::Column, (std::map<std::string, int>{{"type", 0}, {"id", 1}, {"value", 2}}));
}

TEST_F(Loaders, HeaderColumnsAreFoundByNameInAnyOrderAndARepeatedNameKeepsItsLastIndex) {
    // Column "id" is first noted at index 1 and then overwritten with 3, so the data row yields 3
    // and not 0. The "x" under "note" does no harm, as no field of the record asks for that
    // column.
    Read(MasterShopData::AllData, MasterShopData::Path, "value,id,note,id,type\n7,0,x,3,2\n");
    ASSERT_EQ(MasterShopData::AllData.size(), 2u);
    EXPECT_EQ(MasterShopData::Column.at("id"), 3);
    EXPECT_EQ(MasterShopData::AllData[1].type, 2);
    EXPECT_EQ(MasterShopData::AllData[1].id, 3);
    EXPECT_EQ(MasterShopData::AllData[1].value, 7);
}

TEST_F(Loaders, TQLoaderBuildsEveryRowThroughTheRowConstructor) {
    Write("MasterData/sampleData", "lv,cost\n1,10.5\n2,20\n");
    CreateManager();
    std::vector<LevelCost> list;
    // No text is loaded beforehand, since the async form does that itself. The list is filled by
    // reference from the routine, so it must outlive the run.
    ASSERT_FALSE(RunToEnd(TQMasterDataLoader::LoadMasterDataAsync(list, "MasterData/sampleData"))->error);

    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].lv, -1.0f); // the header row's record
    EXPECT_EQ(list[1].lv, 1.0f);
    EXPECT_EQ(list[1].cost, 10.5f);
    EXPECT_EQ(list[2].lv, 2.0f);
    EXPECT_EQ(list[2].cost, 20.0f);
}

TEST_F(Loaders, ConstructorBuildsThroughTheOneArgumentConstructor) {
    // A map that is already filled makes Input treat the row as data. With the indices swapped, lv
    // takes the second field, "3", and cost the first, "4".
    LevelCost::Column = {{"lv", 1}, {"cost", 0}};
    const LevelCost record = TQMasterDataLoader::Constructor<LevelCost, std::vector<std::string>>({"4", "3"});
    EXPECT_EQ(record.lv, 3.0f);
    EXPECT_EQ(record.cost, 4.0f);
}

TEST_F(Loaders, AsyncLoadWaitsForTheResourceManagerThenReads) {
    Write(MasterShopData::Path, SHOP);
    auto out = Run(MasterDataLoader::LoadMasterDataAsync(MasterShopData::AllData, MasterShopData::Path));
    // No resource manager exists yet, so the routine must keep waiting, neither failing nor
    // touching the list.
    Step(5);
    EXPECT_FALSE(out->done);
    EXPECT_TRUE(MasterShopData::AllData.empty());

    CreateManager();
    ASSERT_TRUE(StepUntilLoaded([&] { return out->done; }));
    EXPECT_FALSE(out->error) << out->What();
    EXPECT_EQ(MasterShopData::AllData.size(), 4u);
    EXPECT_TRUE(manager->Contains(MasterShopData::Path));
}

TEST_F(Loaders, AsyncLoadSkipsTheReadWhenTheListHoldsRecords) {
    // A file that could not be read as records: reading it would fail.
    Write(MasterShopData::Path, "type,id,value\nnot,a,number\n");
    CreateManager();
    MasterShopData kept;
    kept.value = 42;
    // A single record is enough to make the list count as loaded.
    MasterShopData::AllData.push_back(kept);

    auto out = RunToEnd(MasterDataLoader::LoadMasterDataAsync(MasterShopData::AllData, MasterShopData::Path));
    EXPECT_FALSE(out->error) << out->What();
    ASSERT_EQ(MasterShopData::AllData.size(), 1u);
    EXPECT_EQ(MasterShopData::AllData[0].value, 42);
    // An empty map shows that not even the header was read, so the type is still ready for a first
    // real read.
    EXPECT_TRUE(MasterShopData::Column.empty());
    // The text is loaded all the same.
    EXPECT_TRUE(manager->Contains(MasterShopData::Path));
}

TEST_F(Loaders, MissingResourceIsAnErrorNamingThePath) {
    CreateManager();
    // Async: the file does not exist.
    auto out = RunToEnd(MasterDataLoader::LoadMasterDataAsync(MasterShopData::AllData, MasterShopData::Path));
    // Errors in a routine do not reach the test as a throw. The fixture catches them inside the
    // coroutine and keeps them in the outcome.
    ASSERT_TRUE(out->error);
    EXPECT_NE(out->What().find("\"MasterData/data_shop\": resource not found"), std::string::npos) << out->What();
    EXPECT_TRUE(MasterShopData::AllData.empty());

    // Sync: a path nobody loaded.
    std::vector<LevelCost> list;
    try {
        TQMasterDataLoader::LoadMasterData(list, "MasterData/sampleData");
        ADD_FAILURE() << "no error";
    } catch (const MasterDataLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("\"MasterData/sampleData\": resource not found"), std::string::npos) << e.what();
    }
}

TEST_F(Loaders, WithoutAResourceManagerTheSyncLoaderRaises) {
    try {
        // No manager was created in this test. The synchronous loader cannot wait for one as the
        // async loader does, so it has to fail at once, with a message distinct from that for a
        // missing resource.
        MasterDataLoader::LoadMasterData(MasterShopData::AllData, MasterShopData::Path);
        ADD_FAILURE() << "no error";
    } catch (const MasterDataLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("\"MasterData/data_shop\": there is no resource manager"), std::string::npos)
            << e.what();
    }
}

TEST_F(Loaders, ASecondReadOfTheSameRecordTypeIsRefusedRatherThanReadingItsHeaderAsData) {
    Read(MasterShopData::AllData, MasterShopData::Path, SHOP);
    ASSERT_EQ(MasterShopData::AllData.size(), 4u);

    // The list is new and empty, yet the read is refused, because the guard belongs to the record
    // type through its filled Column map and not to the list.
    std::vector<MasterShopData> again;
    try {
        MasterDataLoader::LoadMasterData(again, MasterShopData::Path);
        ADD_FAILURE() << "no error";
    } catch (const MasterDataLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("\"MasterData/data_shop\": this record type has read its header already"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(again.empty());
}

// ---- rows that cannot be read: the error names the path and the line, earlier rows stay

enum class Kind { Shop, Sample };
struct BadFile {
    std::string name;
    Kind kind;
    std::string text;
    std::string where;   // path and line, as the message gives them
    std::string reason;  // what the message says is wrong
    size_t kept;         // records read before the bad row (header included)
};
void PrintTo(const BadFile& f, std::ostream* os) { *os << f.name; }

class BadRows : public Loaders, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadRows, RaiseNamingPathAndLineAndKeepTheRecordsReadBefore) {
    const BadFile& f = GetParam();
    std::string what;
    size_t kept = 0;
    try {
        if (f.kind == Kind::Shop) {
            // Read writes the file, loads it and then calls the synchronous loader, whose
            // exception passes straight through to the catch below.
            Read(MasterShopData::AllData, MasterShopData::Path, f.text);
        } else {
            Read(SampleDataClassTemplate::AllData, SampleDataClassTemplate::Path, f.text);
        }
        ADD_FAILURE() << "no error";
    } catch (const MasterDataLoadError& e) {
        what = e.what();
    }
    // Taken after the failure, since the lists must still hold the earlier records: a bad row does
    // not roll back the load.
    kept = f.kind == Kind::Shop ? MasterShopData::AllData.size() : SampleDataClassTemplate::AllData.size();
    EXPECT_NE(what.find(f.where), std::string::npos) << what;
    EXPECT_NE(what.find(f.reason), std::string::npos) << what;
    EXPECT_EQ(kept, f.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Loaders, BadRows,
    ::testing::Values(
        BadFile{"UnparsableInteger", Kind::Shop, "type,id,value\n1,1,100\n1,2,abc\n", "\"MasterData/data_shop\", line 3",
                "column \"value\": \"abc\" is not an integer", 2},
        BadFile{"FractionForAnInteger", Kind::Shop, "type,id,value\n1,1,2.5\n", "\"MasterData/data_shop\", line 2",
                "column \"value\": \"2.5\" is not an integer", 1},
        BadFile{"IntegerOutOfRange", Kind::Shop, "type,id,value\n1,1,100\n2,2,2\n1,1,99999999999\n",
                "\"MasterData/data_shop\", line 4", "\"99999999999\" is out of the integer range", 3},
        BadFile{"ColumnMissingFromTheHeader", Kind::Shop, "type,id,price\n1,1,100\n", "\"MasterData/data_shop\", line 2",
                "column \"value\" is missing from the header", 1},
        BadFile{"RowShorterThanTheHeader", Kind::Shop, "type,id,value\n1,1\n", "\"MasterData/data_shop\", line 2",
                "column \"value\" has no field in this row", 1},
        BadFile{"BlankLineBetweenRows", Kind::Shop, "type,id,value\n1,1,5\n\n2,1,6\n", "\"MasterData/data_shop\", line 3",
                "column \"type\": \"\" is not an integer", 2},
        BadFile{"NotANumberFloat", Kind::Sample, "lv,cost\n1,2\n2,nan\n", "\"MasterData/sampleData\", line 3",
                "column \"cost\": \"nan\" is not a finite number", 2},
        BadFile{"WordForAFloat", Kind::Sample, "lv,cost\nten,2\n", "\"MasterData/sampleData\", line 2",
                "column \"lv\": \"ten\" is not a finite number", 1}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

} // namespace mdtest
