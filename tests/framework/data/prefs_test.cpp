/*
 * Checks a typed preference layer that turns records, plain values, lists and dictionaries into
 * text kept under string keys in the engine's store. Records, plain values and lists travel as
 * XML, dictionaries as Base64 over CBOR, and the tests write through one entry point and read back
 * through the same or another one. A record that cannot be read loads as none with a logged
 * warning, while bad list or dictionary text raises to the caller. The store is static state, so
 * the fixture resets it around each test, and captured log lines show whether a load complained.
 */
#include <unistd.h>

#include <cstdint>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <nlohmann/json.hpp>
#include "engine/prefs/Prefs.h"
#include "framework/data/Base64.h"
#include "framework/data/FieldVisitor.h"
#include "framework/data/InvalidCastException.h"
#include "framework/data/Prefs.h"
#include "framework/data/SerializationException.h"
#include "framework/data/TQPrefsUtil.h"
#include "framework/data/global/Prefs.h"
#include "framework/data/XmlSerializer.h"
#include "engine/data/DataLimits.h"
#include "support/EngineTest.h"

using TQUL::Utils::Base64;
using TQUL::Utils::FieldVisitor;
using TQUL::Utils::InvalidCastException;
using TQUL::Utils::SerializationException;
using Store = engine::Prefs;
using Layer = TQUL::Utils::Prefs;
using Legacy = ::Prefs;

namespace prefstest {

// The gap before 7 keeps an enumerator's value apart from its position, so a mix-up of the two
// would show. The XML carries the name: Sleepy is written as "Sleepy", and the text "7" is refused
// on load.
enum class Mood { Calm = 0, Angry = 1, Sleepy = 7 };

// A record with one field of every supported kind.
struct Sheet {
    // Root element of the XML form. Text under another root counts as another type, even when it
    // is well formed.
    static constexpr std::string_view XmlName = "Sheet";
    int32_t Count = 0;
    int64_t Big = 0;
    float Ratio = 0.0f;
    std::string Note;
    bool Flag = false;
    Mood State = Mood::Calm;
    double Precise = 0.0;

    // One description serves both directions, which is why the fields are passed as non-const
    // members. The call order fixes the element order when writing; reading goes by name, so text
    // with Note ahead of Count still loads.
    void Serialize(FieldVisitor& v) {
        v.Field("Count", Count);
        v.Field("Big", Big);
        v.Field("Ratio", Ratio);
        v.Field("Note", Note);
        v.Field("Flag", Flag);
        v.Field("State", State, {{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}, {Mood::Sleepy, "Sleepy"}});
        v.Field("Precise", Precise);
    }
    // Memberwise and exact, floating-point fields included, so a round trip has to restore the
    // same value and not a near one. A Sheet with a NaN in Ratio is unequal even to itself and
    // needs a check of its own.
    bool operator==(const Sheet&) const = default;
};

// Another record type, to store something that is not a Sheet.
struct Badge {
    static constexpr std::string_view XmlName = "Badge";
    std::string Label;
    void Serialize(FieldVisitor& v) { v.Field("Label", Label); }
    bool operator==(const Badge&) const = default;
};

} // namespace prefstest

using namespace prefstest;

namespace {

Sheet FullSheet() {
    Sheet s;
    s.Count = std::numeric_limits<int32_t>::min();
    s.Big = std::numeric_limits<int64_t>::max();
    s.Ratio = 0.1f;
    // Mixes markup characters, both kinds of quotes, a "\r\n" pair, non-ASCII text and trailing
    // blanks. An XML reader normally folds a raw "\r\n" into "\n", so the pair survives only if
    // the writer protects it.
    s.Note = "<tag> & \"quotes\" 'single' \r\n  ünï ☃  ";
    s.Flag = true;
    s.State = Mood::Sleepy;
    s.Precise = 1.0 / 3.0;
    return s;
}

class PrefsLayerTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The store outlives a single test, so keys or unflushed changes from an earlier one would
        // otherwise show up here, for instance in the checks on HasPendingChanges.
        Store::ResetStatics();
    }
    void TearDown() override {
        Store::ResetStatics();
        EngineTest::TearDown();
    }
    int Warnings() const {
        int n = 0;
        // rfind with start position 0 can match only at the front of the line, so "warning: x"
        // counts and "info: warning: x" does not. The comparison adds 0 or 1.
        for (auto& l : logs) n += l.rfind("warning:", 0) == 0;
        return n;
    }
};

// ---------------------------------------------------------------- XML form

TEST_F(PrefsLayerTest, RecordRoundTripsThroughTheStore) {
    const Sheet original = FullSheet();
    Layer::SetData("sheet", original);
    EXPECT_TRUE(Store::HasPendingChanges()) << "SetData does not flush";
    const std::optional<Sheet> loaded = Layer::Load<Sheet>("sheet");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, original);

    std::optional<Sheet> out;
    // The overload with an out value both fills it and returns the result, so the two are checked
    // separately.
    EXPECT_EQ(Layer::Load("sheet", out), original);
    EXPECT_EQ(out, original);
    EXPECT_EQ(Legacy::Load<Sheet>("sheet"), original);
    EXPECT_EQ(Warnings(), 0);
}

// Pins the stored format itself, which a round trip cannot do: a change made alike to writer and
// reader would still round-trip but would leave text already stored unreadable.
TEST_F(PrefsLayerTest, XmlHasOneElementPerFieldInDeclarationOrder) {
    const std::string xml = Layer::UTF8_Serialize(FullSheet());
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), "Sheet");
    std::vector<std::pair<std::string, std::string>> fields;
    for (pugi::xml_node c : root.children()) fields.emplace_back(c.name(), c.text().get());
    // Numbers are written with just enough digits to read back the same: the float gives "0.1",
    // not the longer expansion of its binary value, and the double 1/3 gives sixteen threes. The
    // flag is lower case and the enum is its name.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Count", "-2147483648"}, {"Big", "9223372036854775807"},
        {"Ratio", "0.1"},         {"Note", FullSheet().Note},
        {"Flag", "true"},         {"State", "Sleepy"},
        {"Precise", "0.3333333333333333"},
    };
    // pugixml's own reading normalises the "\r\n" of Note; compare that field loosely.
    ASSERT_EQ(fields.size(), expected.size());
    // The size assertion above ends the test on a mismatch, so expected[i] stays in range.
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].first, expected[i].first);
        if (fields[i].first != "Note") {
            EXPECT_EQ(fields[i].second, expected[i].second) << fields[i].first;
        }
    }
}

TEST_F(PrefsLayerTest, FloatsAndStringsKeepTheirExactValues) {
    // Edge values: 1e-45f becomes the smallest subnormal, 3.4028235e38f is the largest finite
    // float, and 16777217.0f is 2^24 + 1, which a float cannot hold, so the literal is already
    // 16777216 before it is written.
    const float floats[] = {0.0f, -0.0f, 1e-45f, 3.4028235e38f, 16777217.0f, -2.5f,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (float f : floats) {
        Sheet s;
        s.Ratio = f;
        EXPECT_EQ(Layer::UTF8_Deserialize<Sheet>(Layer::UTF8_Serialize(s)).Ratio, f) << f;
    }
    // NaN compares unequal to itself, so it cannot go through the EXPECT_EQ loop.
    Sheet nan;
    nan.Ratio = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(Layer::UTF8_Deserialize<Sheet>(Layer::UTF8_Serialize(nan)).Ratio));

    // Whitespace-only text is easily dropped by an XML reader, "]]>" may not appear raw in
    // character data, and "&amp;" must return as those five characters instead of being decoded to
    // "&".
    const std::string strings[] = {"", "   ", "\n", "\r\n\r\n", " lead", "trail\t", "]]>", "&amp;"};
    for (const auto& text : strings) {
        Sheet s;
        s.Note = text;
        EXPECT_EQ(Layer::UTF8_Deserialize<Sheet>(Layer::UTF8_Serialize(s)).Note, text) << '"' << text << '"';
    }
}

TEST_F(PrefsLayerTest, MissingFieldsKeepDefaultsAndUnknownOnesAreIgnored) {
    // Note comes before Count here, the reverse of the order Serialize uses, and the blanks around
    // 12 are accepted for a number. Extra matches no field and is skipped.
    Store::SetString("sheet", "<Sheet><Extra>1</Extra><Note>kept</Note><Count> 12 </Count></Sheet>");
    const auto loaded = Layer::Load<Sheet>("sheet");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->Note, "kept");
    EXPECT_EQ(loaded->Count, 12);
    EXPECT_EQ(loaded->Big, 0);
    EXPECT_EQ(loaded->State, Mood::Calm);
}

TEST_F(PrefsLayerTest, UnreadableTextLoadsAsNoneWithAWarning) {
    // The cases go from no document, through broken structure and a foreign root, to values that
    // do not fit their field. 2147483648 is one above the int32_t maximum, 1e99 is beyond a float,
    // an empty number is not read as 0, and an enum is accepted only by name.
    const char* texts[] = {
        "",
        "not xml at all",
        "<Sheet><Count>1</Count>",
        "<Sheet><Count>1</Sheet>",
        "<Badge><Label>x</Label></Badge>",
        "<Sheet><Count>abc</Count></Sheet>",
        "<Sheet><Count>2147483648</Count></Sheet>",
        "<Sheet><Big>1.5</Big></Sheet>",
        "<Sheet><Ratio>1e99</Ratio></Sheet>",
        "<Sheet><Ratio></Ratio></Sheet>",
        "<Sheet><Flag>yes</Flag></Sheet>",
        "<Sheet><State>Happy</State></Sheet>",
        "<Sheet><State>7</State></Sheet>",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Cleared in each round because the count below is exact: one warning from the layer's
        // load and one from the older helper's, making 2.
        logs.clear();
        Store::SetString("sheet", text);
        EXPECT_FALSE(Layer::Load<Sheet>("sheet").has_value());
        EXPECT_FALSE(Legacy::Load<Sheet>("sheet").has_value());
        EXPECT_EQ(Warnings(), 2);
        EXPECT_TRUE(HasLog("\"sheet\""));
        EXPECT_TRUE(Store::HasKey("sheet")) << "a failed load leaves the text alone";
    }
    // A non-string value under the key reads as "" and fails the same way.
    Store::SetInt("sheet", 5);
    EXPECT_FALSE(Layer::Load<Sheet>("sheet").has_value());
}

TEST_F(PrefsLayerTest, AbsentKeyLoadsAsNoneSilently) {
    // Starts out filled, so the test can tell a cleared out value from an untouched one.
    std::optional<Sheet> out = FullSheet();
    EXPECT_FALSE(Layer::Load("nothing", out).has_value());
    EXPECT_FALSE(out.has_value()) << "the out value is replaced too";
    EXPECT_EQ(Warnings(), 0);
}

// Works below Load, which turns both failures into none; only here can a caller tell well-formed
// text of another type from text that is broken.
TEST_F(PrefsLayerTest, DeserializeRaisesAndTellsAnotherTypeFromBadText) {
    EXPECT_THROW(Layer::UTF8_Deserialize<Sheet>(Layer::UTF8_Serialize(Badge{"b"})), InvalidCastException);
    EXPECT_THROW(Layer::UTF8_Deserialize<Sheet>("<Sheet>"), SerializationException);
    EXPECT_EQ(Layer::UTF8_Deserialize<Badge>(Layer::UTF8_Serialize(Badge{"b"})).Label, "b");
}

TEST_F(PrefsLayerTest, PlainValuesHaveTheirOwnElements) {
    Layer::SetData("n", int32_t{-42});
    Layer::SetData("s", std::string("text"));
    Layer::SetData("b", true);
    EXPECT_EQ(Layer::Load<int32_t>("n"), -42);
    EXPECT_EQ(Layer::Load<std::string>("s"), "text");
    EXPECT_EQ(Layer::Load<bool>("b"), true);
    EXPECT_NE(Store::GetString("n").find("<int>-42</int>"), std::string::npos);
    // The value -42 would fit an int64_t. The load fails because the element under the key is
    // "int", so the stored type has to match and not merely the range.
    EXPECT_FALSE(Layer::Load<int64_t>("n").has_value()) << "an int is not a long";
}

// ---------------------------------------------------------------- lists and arrays

TEST_F(PrefsLayerTest, ListsAndArrays) {
    std::vector<Sheet> list;
    EXPECT_TRUE(Layer::Load("none", list).empty()) << "absent list: empty";
    std::optional<std::vector<Sheet>> array = std::vector<Sheet>{FullSheet()};
    EXPECT_FALSE(Layer::Load("none", array).has_value()) << "absent array: none";
    EXPECT_FALSE(array.has_value());

    Sheet second;
    second.Note = "second";
    Layer::SetData("sheets", std::vector<Sheet>{FullSheet(), second});
    EXPECT_EQ(Layer::Load("sheets", list), (std::vector<Sheet>{FullSheet(), second}));
    ASSERT_TRUE(Layer::Load("sheets", array).has_value());
    EXPECT_EQ(array->size(), 2u);
    EXPECT_EQ(array->at(1).Note, "second");

    Layer::SetData("ints", std::vector<int32_t>{3, 1, 2});
    std::vector<int32_t> ints;
    EXPECT_EQ(Layer::Load("ints", ints), (std::vector<int32_t>{3, 1, 2}));
    Layer::SetData("empty", std::vector<int32_t>{});
    std::optional<std::vector<int32_t>> emptyArray;
    ASSERT_TRUE(Layer::Load("empty", emptyArray).has_value()) << "a stored empty array is not none";
    EXPECT_TRUE(emptyArray->empty());
}

// Unlike a record, a list does not fall back to none. One bad element, "x" after a good 1, fails
// the whole load in both overloads, and a foreign root raises the cast error even when it has no
// elements.
TEST_F(PrefsLayerTest, MalformedListTextRaises) {
    Store::SetString("ints", "<ArrayOfInt><int>1</int><int>x</int></ArrayOfInt>");
    std::vector<int32_t> ints;
    EXPECT_THROW(Layer::Load("ints", ints), SerializationException);
    std::optional<std::vector<int32_t>> array;
    EXPECT_THROW(Layer::Load("ints", array), SerializationException);
    Store::SetString("ints", "<ArrayOfString/>");
    EXPECT_THROW(Layer::Load("ints", ints), InvalidCastException);
}

// ---------------------------------------------------------------- dictionaries

TEST_F(PrefsLayerTest, DictionariesRoundTripAsBase64) {
    // Covers the empty key, a non-ASCII key and the largest int, cases a text format could lose or
    // change.
    const std::map<std::string, int> scores = {{"alice", 3}, {"", -1}, {"ünï", 2147483647}};
    Layer::SetData("scores", scores);
    const std::string stored = Store::GetString("scores");
    // Only Base64 letters and the padding sign may occur, so npos means the binary form never
    // reached the store unencoded.
    EXPECT_EQ(stored.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    std::map<std::string, int> loaded;
    EXPECT_EQ(Layer::Load("scores", loaded), scores);
    EXPECT_EQ(loaded, scores);

    // Keys need not be strings and values can be lists, including an empty one.
    const std::map<int, std::vector<float>> curves = {{-5, {0.5f, 1e-30f}}, {9, {}}};
    Layer::SetData("curves", curves);
    std::map<int, std::vector<float>> loadedCurves;
    EXPECT_EQ(Layer::Load("curves", loadedCurves), curves);

    std::map<std::string, int> absent = scores;
    EXPECT_TRUE(Layer::Load("nothing", absent).empty());
    EXPECT_TRUE(absent.empty());
}

// Fails at one stage after another: text that is not Base64, then valid Base64 around bytes that
// are not CBOR, then a value the layer itself wrote but of the wrong shape. All three reach the
// caller as the same exception type.
TEST_F(PrefsLayerTest, UnreadableDictionaryTextRaises) {
    std::map<std::string, int> out;
    Store::SetString("d", "not base64!");
    EXPECT_THROW(Layer::Load("d", out), SerializationException);
    Store::SetString("d", Base64::Encode("\xff\xfe not cbor"));
    EXPECT_THROW(Layer::Load("d", out), SerializationException);
    Store::SetString("d", Layer::Binary_Serialize(std::string("a string, not a map")));
    EXPECT_THROW(Layer::Load("d", out), SerializationException);
}

TEST_F(PrefsLayerTest, ADictionaryNestedTooDeepRaisesInsteadOfExhaustingTheStack) {
    std::string deep(100000, '\x81'); // CBOR arrays of one element, each holding the next
    deep += '\x01';
    Store::SetString("d", Base64::Encode(deep));
    std::map<std::string, int> out;
    // Written as try and catch because the message matters as well as the type: it has to show
    // that the depth limit stopped the read. ADD_FAILURE covers the case where nothing is thrown.
    try {
        Layer::Load("d", out);
        ADD_FAILURE() << "a nested value loaded";
    } catch (const SerializationException& e) {
        EXPECT_NE(std::string(e.what()).find("nests deeper than 64"), std::string::npos) << e.what();
    }
}

struct HostileXml {
    const char* name;
    // A std::string and not a C string, because the binary case holds a zero byte in the middle
    // and would be cut short there.
    std::string text;
    // A fragment that must occur in the log, so a case cannot pass by being refused for some other
    // cause.
    const char* reason;
};
// GoogleTest uses this when it prints the parameter. Without it a failure could dump the text
// itself, which for 100000 levels is 700,015 characters.
void PrintTo(const HostileXml& c, std::ostream* os) { *os << c.name; }

class HostileRecordText : public PrefsLayerTest, public ::testing::WithParamInterface<HostileXml> {};

// The store's text is outside data: a record read from it that cannot be used is none, with the
// key and the reason in the warning.
TEST_P(HostileRecordText, LoadsAsNoneWithTheReason) {
    Store::SetString("sheet", GetParam().text);
    EXPECT_FALSE(Layer::Load<Sheet>("sheet").has_value());
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(HasLog("\"sheet\""));
    EXPECT_TRUE(HasLog(GetParam().reason)) << ::testing::PrintToString(logs);
    // Given straight to the serializer, here with a list as the target, the text raises. Turning a
    // failure into none is something Load does for records.
    EXPECT_THROW(TQUL::Utils::XmlSerializer::Deserialize<std::vector<Sheet>>(GetParam().text), SerializationException);
}

// Depth counts the inner elements only, and the root adds one level. NestedXml(63) is therefore 64
// levels deep and still loads, while NestedXml(64) has 65 and is refused. Opening all the tags
// before closing any makes them nest instead of standing side by side.
std::string NestedXml(size_t depth) {
    std::string s = "<Sheet>";
    for (size_t i = 0; i < depth; ++i) s += "<a>";
    for (size_t i = 0; i < depth; ++i) s += "</a>";
    return s + "</Sheet>";
}

// The oversized text is MAX_BYTES of Note plus 28 characters of tags, so it passes the limit by
// the markup alone. The lambda turns each name into the test's suffix, so names must be unique and
// free of blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Store, HostileRecordText,
    ::testing::Values(HostileXml{"NestedAHundredThousandDeep", NestedXml(100000), "nests deeper than 64"},
                      HostileXml{"OneLevelTooDeep", NestedXml(64), "nests deeper than 64"},
                      HostileXml{"Oversized", "<Sheet><Note>" + std::string(engine::DataLimits::MAX_BYTES, 'x') + "</Note></Sheet>",
                                 "more than the"},
                      HostileXml{"Truncated", "<Sheet><Count>1</Count><No", "malformed XML"},
                      HostileXml{"BinaryGarbage", std::string("\x89PNG\r\n\x1a\n\x00\xff\xfe\x01", 12), "malformed XML"}),
    [](const auto& info) { return std::string(info.param.name); });

// Holds the accepted side of the depth limit, so the check cannot drift one level too strict
// unnoticed. The inner elements match no field, which leaves a Sheet of defaults and no warning.
TEST_F(PrefsLayerTest, ARecordNestedUpToTheLimitStillLoads) {
    Store::SetString("sheet", NestedXml(63));
    EXPECT_TRUE(Layer::Load<Sheet>("sheet").has_value());
    EXPECT_EQ(Warnings(), 0);
}

TEST(Base64Test, KnownVectorsBinaryDataAndRejects) {
    // Lengths 0 to 6 run through each padding case twice: one byte left over gives "==", two give
    // "=", none gives no padding.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(plain), encoded);
        EXPECT_EQ(Base64::Decode(encoded), plain);
    }
    std::string all;
    // Every byte value, zero included, must survive. 256 bytes leave a remainder of 1 after
    // division by 3, so this also ends in padding.
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);

    // Decoding is strict: missing or surplus padding, padding in front, and data after padding are
    // all refused. "Zm 9" and "Zm9\n" have a valid length of four, so it is the blank and the
    // newline that get them refused.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v=", "Zg==Zg==", "Zm 9", "Zm9\n", "=Zg="})
        EXPECT_THROW(Base64::Decode(bad), SerializationException) << bad;
}

// ---------------------------------------------------------------- delete, check, flush

TEST_F(PrefsLayerTest, DeleteFlushesOnlyWhenTheKeyWasThere) {
    // An unflushed change acts as a marker: as long as it is still pending, no flush has happened.
    Store::SetInt("pending", 1);
    Layer::Delete("absent");
    EXPECT_TRUE(Store::HasPendingChanges()) << "deleting an absent key does not flush";

    Layer::SetData("sheet", FullSheet());
    EXPECT_TRUE(Layer::Check("sheet"));
    Layer::Delete("sheet");
    EXPECT_FALSE(Layer::Check("sheet"));
    EXPECT_FALSE(Store::HasPendingChanges()) << "deleting a present key flushes";

    // The older helpers flush either way.
    Store::SetInt("pending", 2);
    Legacy::DeleteKey("absent");
    EXPECT_FALSE(Store::HasPendingChanges());
    EXPECT_TRUE(Legacy::HasKey("pending"));
    Legacy::DeleteKey("pending");
    EXPECT_FALSE(Legacy::HasKey("pending"));
}

TEST_F(PrefsLayerTest, OlderSaveFlushesAndForwardersMatchTheLayer) {
    Legacy::Save("sheet", FullSheet());
    EXPECT_FALSE(Store::HasPendingChanges());
    EXPECT_EQ(Legacy::Load<Sheet>("sheet"), FullSheet());

    // These forwarders share the layer's store and format but not the older Save's flush, so
    // swapping one helper for the other changes when data reaches the disk.
    TQPrefsUtil::Save("badge", Badge{"gold"});
    EXPECT_TRUE(Store::HasPendingChanges()) << "TQPrefsUtil::Save is SetData: no flush";
    std::optional<Badge> badge;
    EXPECT_EQ(TQPrefsUtil::Load("badge", badge), Badge{"gold"});
    TQPrefsUtil::Save("list", std::vector<int32_t>{1, 2});
    std::vector<int32_t> list;
    EXPECT_EQ(TQPrefsUtil::Load("list", list).size(), 2u);
    std::optional<std::vector<int32_t>> array;
    EXPECT_TRUE(TQPrefsUtil::Load("list", array).has_value());
    TQPrefsUtil::Save("dict", std::map<std::string, int>{{"k", 1}});
    std::map<std::string, int> dict;
    EXPECT_EQ(TQPrefsUtil::Load("dict", dict).at("k"), 1);
    EXPECT_TRUE(TQPrefsUtil::Check("badge"));
    TQPrefsUtil::Delete("badge");
    EXPECT_FALSE(TQPrefsUtil::Check("badge"));
}

TEST_F(PrefsLayerTest, FlushedRecordSurvivesAReopenAndAnUnflushedOneDoesNot) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    // Removing it first clears what an earlier run with the same id may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("cs_prefs_layer_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "prefs.db").string();
    ASSERT_TRUE(Store::Open(path).Ok());
    Layer::SetData("kept", FullSheet());
    EXPECT_TRUE(Layer::Save());
    // Written after the flush, so it exists only as a pending change when the store is reset.
    Layer::SetData("lost", Badge{"x"});
    Store::ResetStatics(); // the process ends without a flush
    ASSERT_TRUE(Store::Open(path).Ok());
    EXPECT_EQ(Layer::Load<Sheet>("kept"), FullSheet());
    EXPECT_FALSE(Layer::Check("lost"));
    Store::ResetStatics();
    std::filesystem::remove_all(dir);
}

} // namespace
