/*
 * Checks the record base that writes a class's fields to the preference store and reads them back.
 * Gadget lists its fields in one table, some static and some per instance. The tests drive that
 * table through the static save and load, the instance calls and the numbered collection calls,
 * then look at the keys in Prefs or at the reloaded fields. Statics outlive a test, so the fixture
 * resets them before and after each one.
 */
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/prefs/Prefs.h"
#include "game/data/User.h"
#include "support/EngineTest.h"

using engine::Prefs;

namespace datautiltest {

// The gaps are deliberate test values: Blue is stored as 9, so a save that wrote its position, 2,
// would show.
enum class Tint { Red = 0, Green = 3, Blue = 9 };

// A record with every storable kind, static and per instance.
class Gadget : public User::DataUtil<Gadget> {
public:
    // Leads the key of each field, as in User+Gadget_Serial.
    static constexpr const char* StoreName = "User+Gadget";
    // The key that holds the id list of a numbered collection, such as "3,12".
    static constexpr const char* ShortName = "Gadget";
    static const RecordFieldTable& Fields() {
        using F = RecordField;
        // Built on the first call and reused after it. After follows Serial here, which lets a
        // test show that a damaged Serial does not end the load.
        static const RecordFieldTable fields = {
            F::Static("Serial", Serial, 0),
            F::Static("Slots", Slots, {}),
            F::Static("Colour", Colour, Tint::Red),
            F::Static("Flags", Flags, {}),
            F::Static("Counts", Counts, {}),
            F::Static("After", After, 0),
            F::Member("Level", &Gadget::Level, 1),
            F::Member("Label", &Gadget::Label, "none"),
        };
        return fields;
    }
    // Member fields need an object to reset, so they are skipped; a static field needs none and is
    // given nullptr.
    static void ResetStatics() {
        for (const RecordField& f : Fields())
            if (f.isStatic) f.reset(nullptr);
    }

    static inline int64_t Serial = 0;
    static inline std::vector<int32_t> Slots;
    static inline Tint Colour = Tint::Red;
    static inline std::map<float, bool> Flags;
    static inline std::map<int32_t, int32_t> Counts;
    static inline int32_t After = 0;

    int32_t Level = 1;
    std::string Label = "none";
};

class RecordMachinery : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Gadget::ResetStatics();
    }
    void TearDown() override {
        Gadget::ResetStatics();
        EngineTest::TearDown();
    }
};

TEST_F(RecordMachinery, EveryKindHasItsStoredForm) {
    Gadget::Serial = 9007199254740993LL; // beyond a float's and a double's exact range
    Gadget::Slots = {4, -2, 0};
    Gadget::Colour = Tint::Blue;
    Gadget::Flags = {{1.5f, true}, {2.0f, false}};
    Gadget::Counts = {{3, 30}, {-1, 7}};
    Gadget::StaticSave("");

    // Text keeps every digit: this is 2^53 + 1, which a double would turn into 9007199254740992.
    EXPECT_EQ(Prefs::GetString("User+Gadget_Serial"), "9007199254740993");
    EXPECT_EQ(Prefs::GetString("User+Gadget_Slots_key"), "4,-2,0");
    EXPECT_EQ(Prefs::GetInt("User+Gadget_Colour"), 9);
    EXPECT_EQ(Prefs::GetString("User+Gadget_Flags_key"), "1.5,2");
    // The fallback -5 differs from both stored values, so a missing key cannot pass for false.
    EXPECT_EQ(Prefs::GetInt("User+Gadget_Flags_1.5", -5), 1);
    EXPECT_EQ(Prefs::GetInt("User+Gadget_Flags_2", -5), 0);
    // The ids follow the map's order, not the order they were written in above: -1 comes before 3.
    EXPECT_EQ(Prefs::GetString("User+Gadget_Counts_key"), "-1,3");
    EXPECT_EQ(Prefs::GetInt("User+Gadget_Counts_3"), 30);
    EXPECT_EQ(Prefs::GetInt("User+Gadget_Counts_-1"), 7);
    // Static operations never touch per-instance fields.
    EXPECT_FALSE(Prefs::HasKey("User+Gadget_Level"));
    EXPECT_FALSE(Prefs::HasKey("User+Gadget_Label"));

    // Without this reset the checks below would pass on values still in memory from before the
    // save.
    Gadget::ResetStatics();
    Gadget::StaticLoad("");
    EXPECT_EQ(Gadget::Serial, 9007199254740993LL);
    EXPECT_EQ(Gadget::Slots, (std::vector<int32_t>{4, -2, 0}));
    EXPECT_EQ(Gadget::Colour, Tint::Blue);
    EXPECT_EQ(Gadget::Flags, (std::map<float, bool>{{1.5f, true}, {2.0f, false}}));
    EXPECT_EQ(Gadget::Counts, (std::map<int32_t, int32_t>{{3, 30}, {-1, 7}}));
}

TEST_F(RecordMachinery, EmptiedDictionaryStaysEmptyAfterReload) {
    Gadget::Counts = {{1, 10}};
    Gadget::StaticSave("");
    Gadget::Counts.clear();
    Gadget::StaticSave("");
    // This entry must be gone after the load, and the earlier {1, 10} must not come back: loading
    // replaces the map and does not merge into it.
    Gadget::Counts = {{5, 5}};
    Gadget::StaticLoad("");
    EXPECT_TRUE(Gadget::Counts.empty());
}

TEST_F(RecordMachinery, DictionaryEntryKeyThatDoesNotParseIsSkippedWithALogLine) {
    Prefs::SetString("User+Gadget_Counts_key", "2,zz,4");
    Prefs::SetInt("User+Gadget_Counts_2", 20);
    Prefs::SetInt("User+Gadget_Counts_4", 40);
    Gadget::StaticLoad("");
    EXPECT_EQ(Gadget::Counts, (std::map<int32_t, int32_t>{{2, 20}, {4, 40}}));
    EXPECT_TRUE(HasLog("info: parse error @ load savedata : zz"));
}

TEST_F(RecordMachinery, UnparsableSerialFallsBackAndTheLoadGoesOn) {
    Gadget::Serial = 5;
    Prefs::SetString("User+Gadget_Serial", "12ab");
    Prefs::SetInt("User+Gadget_After", 8);
    Gadget::StaticLoad("");
    // The fallback is the table's default, 0, not the 5 that was in memory.
    EXPECT_EQ(Gadget::Serial, 0);
    EXPECT_EQ(Gadget::After, 8);
    EXPECT_TRUE(HasLog("warning: saved value of User+Gadget_Serial is damaged"));
}

TEST_F(RecordMachinery, InstanceOperationsChooseTheirFields) {
    Gadget g;
    g.Level = 4;
    g.Label = "bright";
    Gadget::After = 6;
    g.setData(g, "", true); // statics only
    EXPECT_FALSE(Prefs::HasKey("User+Gadget_Level"));
    EXPECT_EQ(Prefs::GetInt("User+Gadget_After"), 6);

    g.setData(g, "", false); // everything
    EXPECT_EQ(Prefs::GetInt("User+Gadget_Level"), 4);
    EXPECT_EQ(Prefs::GetString("User+Gadget_Label"), "bright");

    Gadget fresh;
    // Cleared so that the static-only load can be seen to bring back 6 while Level keeps the 1 of
    // a new instance.
    Gadget::After = 0;
    fresh.load(fresh, "", true);
    EXPECT_EQ(fresh.Level, 1);
    EXPECT_EQ(Gadget::After, 6);
    fresh.load(fresh, "", false);
    EXPECT_EQ(fresh.Level, 4);
    EXPECT_EQ(fresh.Label, "bright");
}

TEST_F(RecordMachinery, DamagedMemberFallsBackToAFreshInstanceValue) {
    Prefs::SetString("User+Gadget_Level", "high");
    Gadget g;
    // 9 is neither the stored value nor the default, so a 1 afterwards can only come from the
    // fallback.
    g.Level = 9;
    g.load(g, "", false);
    EXPECT_EQ(g.Level, 1);
}

TEST_F(RecordMachinery, NumberedCollectionRoundTrip) {
    std::map<int32_t, Gadget> all;
    all[3].Level = 30;
    all[3].Label = "three";
    all[12].Level = 120;
    Gadget::setInstanceDic(all);
    EXPECT_EQ(Prefs::GetString("Gadget"), "3,12");
    // The id goes between the store name and the field name, so instances do not overwrite each
    // other.
    EXPECT_EQ(Prefs::GetInt("User+Gadget_3_Level"), 30);
    EXPECT_EQ(Prefs::GetInt("User+Gadget_12_Level"), 120);

    const std::map<int32_t, Gadget> back = Gadget::loadInstanceDic<Gadget>();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back.at(3).Level, 30);
    EXPECT_EQ(back.at(3).Label, "three");
    EXPECT_EQ(back.at(12).Level, 120);
    EXPECT_EQ(back.at(12).Label, "none");
}

TEST_F(RecordMachinery, NumberedCollectionEdges) {
    std::map<int32_t, Gadget> none;
    Gadget::setInstanceDic(none);
    // An empty collection leaves no id list, so it does not come back empty, as the next load
    // shows.
    EXPECT_FALSE(Prefs::HasKey("Gadget"));

    // No id list at all reads as one instance under id 0.
    const auto absent = Gadget::loadInstanceDic<Gadget>();
    ASSERT_EQ(absent.size(), 1u);
    EXPECT_EQ(absent.count(0), 1u);

    Prefs::SetString("Gadget", "7,7");
    // A repeated id is refused with an exception instead of one instance silently replacing the
    // other.
    EXPECT_THROW(Gadget::loadInstanceDic<Gadget>(), std::invalid_argument);
}

} // namespace datautiltest
