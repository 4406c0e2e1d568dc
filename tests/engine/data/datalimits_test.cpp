/*
 * Checks that DataLimits turns down JSON, CBOR and files that are malformed, nested too deep or
 * too large, and that it gives the reason in the error string. Input exactly at a limit must still
 * pass, so the tests probe both sides of the depth and size bounds. JSON and CBOR are tested from
 * memory; the file tests write into a temporary directory made for each test.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "engine/data/DataLimits.h"
#include "support/HostileData.h"
#include "support/TempDir.h"

using engine::DataLimits;
namespace fs = std::filesystem;

namespace {

class HostileText : public ::testing::TestWithParam<cstest::HostileInput> {};

TEST_P(HostileText, IsRefusedWithItsReasonByBothDocumentKinds) {
    std::string error;
    EXPECT_FALSE(DataLimits::ParseJson<nlohmann::json>(GetParam().text, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    // Cleared so that the reason found next comes from the second parse and is not left over from
    // the first.
    error.clear();
    EXPECT_FALSE(DataLimits::ParseJson<nlohmann::ordered_json>(GetParam().text, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_THROW((void)DataLimits::ParseJsonOrThrow(GetParam().text), std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(Json, HostileText, ::testing::ValuesIn(cstest::HostileJson()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataLimits, DepthIsCountedOverObjectsAndArraysUpToTheLimit) {
    std::string error;
    // Exactly MAX_DEPTH levels must still parse; only one more is refused.
    const auto atLimit = DataLimits::ParseJson<nlohmann::json>(cstest::NestedObjects(DataLimits::MAX_DEPTH), error);
    ASSERT_TRUE(atLimit) << error;
    // Brackets inside strings are text, not nesting.
    const std::string inString = "[\"" + std::string(500, '[') + "\"]";
    const auto text = DataLimits::ParseJson<nlohmann::json>(inString, error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ((*text)[0].get<std::string>().size(), 500u);
    // The 25 objects go in after the 40 opening brackets, making 65 levels against a limit of 64.
    // Neither kind passes the limit alone, so counting objects and arrays separately would let
    // this through.
    const std::string mixed = cstest::Nested('[', ']', 40).insert(40, cstest::NestedObjects(25));
    EXPECT_FALSE(DataLimits::ParseJson<nlohmann::json>(mixed, error));
    EXPECT_NE(error.find("nests deeper"), std::string::npos) << error;
}

TEST(DataLimits, ReadsBackWhatItParses) {
    std::string error;
    const auto doc = DataLimits::ParseJson<nlohmann::ordered_json>(R"({"b": [1, 2.5, "x"], "a": null})", error);
    ASSERT_TRUE(doc) << error;
    // A plain nlohmann::json sorts its keys and would give "a" first.
    EXPECT_EQ(doc->begin().key(), "b") << "an ordered document keeps the file's order";
    EXPECT_EQ((*doc)["b"][1], 2.5);
}

struct CborCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason; // nullptr: accepted
};
// Without this gtest would print the members or raw bytes of a failing case, and one case holds a
// hundred thousand of them.
void PrintTo(const CborCase& c, std::ostream* os) { *os << c.name; }

std::vector<CborCase> CborCases() {
    // In CBOR 0x81 opens an array of one element, so each byte adds a level; the closing 0x01 is
    // the integer in the innermost one. A parser that recursed without a limit could run out of
    // stack on this.
    std::vector<uint8_t> deep(100000, 0x81); // arrays of one element, each holding the next
    deep.push_back(0x01);
    std::vector<uint8_t> justDeepEnough(DataLimits::MAX_DEPTH, 0x81);
    justDeepEnough.push_back(0x01);
    // The truncated case announces a map of two entries and ends before the second is complete.
    // The huge one announces an array of 2^63 - 1 elements and holds none, so the length must not
    // be believed before the elements are there.
    return {
        {"MapOfOneEntry", {0xa1, 0x61, 'k', 0x02}, nullptr},
        {"NestedJustToTheLimit", justDeepEnough, nullptr},
        {"NestedAHundredThousandDeep", deep, "nests deeper than 64"},
        {"Truncated", {0xa2, 0x01, 0x02, 0x03}, "parse error"},
        {"HugeDeclaredLength", {0x9b, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, "parse error"},
        {"BinaryGarbage", {0xff, 0xfe, 0x00, 0x89}, "parse error"},
    };
}

class CborInput : public ::testing::TestWithParam<CborCase> {};

TEST_P(CborInput, IsParsedOrRefusedWithItsReason) {
    const CborCase& c = GetParam();
    std::string error;
    const auto doc = DataLimits::ParseCbor<nlohmann::json>(std::string(c.bytes.begin(), c.bytes.end()), error);
    if (!c.reason) {
        EXPECT_TRUE(doc) << error;
        // An accepted document has no reason to look for, and c.reason is null here.
        return;
    }
    EXPECT_FALSE(doc);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cbor, CborInput, ::testing::ValuesIn(CborCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class DataFile : public ::testing::Test {
protected:
    void SetUp() override { dir = cstest::TempDir("datalimits"); }
    // Runs after a failed assertion too, so no files stay behind.
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(DataFile, ReadsAFileWithinTheLimit) {
    // The unnamed stream closes at the end of this statement, which puts the bytes in the file
    // before it is read.
    std::ofstream(dir / "a.json", std::ios::binary) << "{\"x\": 1}";
    std::string text, error;
    EXPECT_EQ(DataLimits::ReadFile((dir / "a.json").string(), text, error), DataLimits::ReadStatus::Read);
    EXPECT_EQ(text, "{\"x\": 1}");
}

TEST_F(DataFile, TellsAMissingFileFromOneItRefuses) {
    std::ofstream(dir / "big.json").close();
    // One byte over the limit, the smallest size that has to be refused.
    fs::resize_file(dir / "big.json", DataLimits::MAX_BYTES + 1); // sparse: costs no disk
    fs::create_directory(dir / "folder.json");
    // An empty reason is found in whatever the error holds, so the missing file is judged by its
    // status and its emptied text.
    struct Case {
        const char* file;
        DataLimits::ReadStatus status;
        const char* reason;
    } cases[] = {
        {"absent.json", DataLimits::ReadStatus::Missing, ""},
        {"big.json", DataLimits::ReadStatus::Refused, "more than the 4194304"},
        {"folder.json", DataLimits::ReadStatus::Refused, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The old content must be gone after a failed read, so a caller cannot take it for the
        // file's.
        std::string text = "left over", error;
        EXPECT_EQ(DataLimits::ReadFile((dir / c.file).string(), text, error), c.status);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(text.empty());
    }
}

TEST_F(DataFile, TheLimitIsInclusive) {
    std::ofstream(dir / "edge.csv", std::ios::binary) << std::string(1000, 'x');
    std::string text, error;
    // The last argument replaces the default limit. A file of 1000 bytes passes at 1000 and is
    // refused at 999, with both numbers in the message.
    EXPECT_EQ(DataLimits::ReadFile((dir / "edge.csv").string(), text, error, 1000), DataLimits::ReadStatus::Read);
    EXPECT_EQ(text.size(), 1000u);
    EXPECT_EQ(DataLimits::ReadFile((dir / "edge.csv").string(), text, error, 999), DataLimits::ReadStatus::Refused);
    EXPECT_NE(error.find("1000 bytes, more than the 999"), std::string::npos) << error;
}

} // namespace
