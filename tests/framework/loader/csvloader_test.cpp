
/*
 * Pins down how CSV text becomes rows of string fields, and what happens to text that is odd, too
 * large or absent. Table-driven cases feed literal text to ReadLine, while CsvResources writes
 * real files under a temporary resources root and reads them through Load. TQCSVLoader is held to
 * the same results as CSVLoader, so a change to one has to keep both in step.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/data/DataLimits.h"
#include "engine/resources/Resources.h"
#include "framework/loader/CSVLoader.h"
#include "framework/loader/TQCSVLoader.h"
#include "framework/shell/TextAsset.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using TQUL::Loader::CSVLoader;
using TQUL::Loader::CSVLoadError;
using TQUL::Loader::TQCSVLoader;
using Rows = std::vector<CSVLoader::Row>;

namespace csvtest {

struct CsvCase {
    std::string name;
    std::string text;
    Rows rows;
};

// Prints just the name, which PrintToStringParamName then turns into the test name, so names must
// be unique and free of spaces and punctuation.
void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.name; }

class ReadLineCases : public cstest::EngineTest, public ::testing::WithParamInterface<CsvCase> {};

TEST_P(ReadLineCases, GivesTheRows) {
    const CsvCase& c = GetParam();
    EXPECT_EQ(CSVLoader::ReadLine(c.text), c.rows);
    // The asset form and the framework's forwarder read the same.
    EXPECT_EQ(TQCSVLoader::ReadLine(TQUL::Manager::TextAsset("t", c.text)), c.rows);
}

// Text is split at commas before quotes are looked at: "hello, world" in quotes becomes two
// fields, each losing the quote at its own outer end. One surrounding pair is removed and doubled
// quotes inside collapse, so """x""" reads as "x" with one pair left. A final line break closes
// the last row without opening another, while an empty line gives a row with one empty field.
INSTANTIATE_TEST_SUITE_P(
    Csv, ReadLineCases,
    ::testing::Values(
        CsvCase{"PlainFields", "a,b,c", {{"a", "b", "c"}}},
        CsvCase{"EmptyText", "", {}},
        CsvCase{"TrailingBreakAddsNoRow", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        CsvCase{"EveryLineEnding", "a\r\nb\rc\nd", {{"a"}, {"b"}, {"c"}, {"d"}}},
        CsvCase{"EmptyLineInTheMiddle", "a\n\nb", {{"a"}, {""}, {"b"}}},
        CsvCase{"TwoBreaksAtTheEnd", "a\n\n", {{"a"}, {""}}},
        CsvCase{"EmptyFields", ",x,", {{"", "x", ""}}},
        CsvCase{"BackslashNIsALineBreak", "x\\ny", {{"x\ny"}}},
        CsvCase{"SurroundingQuotesGo", "\"quoted\",\"\"", {{"quoted", ""}}},
        CsvCase{"DoubledQuotesCollapse", "\"a\"\"b\"", {{"a\"b"}}},
        CsvCase{"QuotesDoNotProtectCommas", "1,\"hello, world\",3", {{"1", "hello", " world", "3"}}},
        CsvCase{"OnlyOnePairOfQuotesGoes", "\"\"\"x\"\"\"", {{"\"x\""}}},
        CsvCase{"QuoteInsideStays", "it\"s", {{"it\"s"}}},
        CsvCase{"LoneQuoteReadsEmpty", "a,\",b", {{"a", "", "b"}}},
        CsvCase{"ByteOrderMarkDropped", "\xEF\xBB\xBFq,a", {{"q", "a"}}},
        CsvCase{"CrLfKeepsNoCarriageReturn", "q,a,m\r\n", {{"q", "a", "m"}}}),
    ::testing::PrintToStringParamName());

class CsvWarnings : public cstest::EngineTest {};

TEST_F(CsvWarnings, LoneQuoteIsReportedWithItsPlace) {
    CSVLoader::ReadLine("ok\nx,\"", "papers");
    // Lines and fields are counted from one, and the second argument of ReadLine is the name that
    // the warning carries.
    EXPECT_TRUE(HasLog("warning: papers line 2, field 2: a lone double quote reads as an empty field"));
}

struct HostileCsv {
    const char* name;
    std::string text;
    // Part of the expected message when the text must be refused. In that case the row count is
    // not looked at.
    const char* reason; // nullptr: read, into `rows` rows
    size_t rows;
};
void PrintTo(const HostileCsv& c, std::ostream* os) { *os << c.name; }

class HostileCsvText : public cstest::EngineTest, public ::testing::WithParamInterface<HostileCsv> {};

// CSV has no nesting, so only size can be refused; the rest must read as plain fields.
TEST_P(HostileCsvText, IsReadOrRefusedNamingTheText) {
    const HostileCsv& c = GetParam();
    if (!c.reason) {
        EXPECT_EQ(CSVLoader::ReadLine(c.text, "papers").size(), c.rows);
        return;
    }
    try {
        CSVLoader::ReadLine(c.text, "papers");
        ADD_FAILURE() << "read";
    } catch (const CSVLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("papers"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
}

// The limit is inclusive: MAX_BYTES characters are read and one more is refused. The binary case
// passes its length of 12 because it contains a zero byte, where a plain C string would end. Its
// CR LF pair counts as one break and the later LF as another, which gives three rows.
INSTANTIATE_TEST_SUITE_P(
    Csv, HostileCsvText,
    ::testing::Values(HostileCsv{"Oversized", std::string(engine::DataLimits::MAX_BYTES + 1, 'x'), "more than the", 0},
                      HostileCsv{"AtTheLimit", std::string(engine::DataLimits::MAX_BYTES, 'x'), nullptr, 1},
                      HostileCsv{"BracketsAHundredThousandDeep", std::string(100000, '[') + std::string(100000, ']'), nullptr, 1},
                      HostileCsv{"TruncatedQuote", "q,a\n1,\"open", nullptr, 2},
                      HostileCsv{"BinaryGarbage", std::string("\x89PNG\r\n\x1a\n\x00\xff\xfe\x01", 12), nullptr, 3}),
    [](const auto& info) { return std::string(info.param.name); });

class CsvResources : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _root = cstest::TempDir("csv");
        ASSERT_FALSE(_root.empty());
        fs::create_directories(_root / "MasterData");
        engine::Resources::SetRoot(_root.string());
    }
    void TearDown() override {
        // The error code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(_root, ec);
        EngineTest::TearDown();
    }
    // Binary mode keeps line endings exactly as given. The folder must already exist, as the
    // stream does not create it.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(_root / rel, std::ios::binary) << text; }

    fs::path _root;
};

TEST_F(CsvResources, LoadReadsAPackagedFileByPath) {
    Write("MasterData/sample.csv", "id,name\n1,apple\n");
    const Rows expected = {{"id", "name"}, {"1", "apple"}};
    // The path is relative to the resources root and leaves out the .csv extension.
    EXPECT_EQ(CSVLoader::Load("MasterData/sample"), expected);
    EXPECT_EQ(TQCSVLoader::Load("MasterData/sample"), expected);
}

TEST_F(CsvResources, MissingResourceThrowsNamingThePath) {
    try {
        CSVLoader::Load("MasterData/nothing_here");
        // Reached when nothing was thrown; without it a silent empty result would pass the test.
        FAIL() << "no error";
    } catch (const CSVLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("MasterData/nothing_here"), std::string::npos) << e.what();
    }
}


TEST_F(CsvResources, AnOversizedPackagedFileIsRefusedWithItsReason) {
    {
        // The inner scope closes the stream, so the whole file is on disk before Load opens it.
        std::ofstream out(_root / "MasterData/huge.csv", std::ios::binary);
        out << std::string(engine::DataLimits::MAX_BYTES + 1, 'x');
    }
    EXPECT_THROW(CSVLoader::Load("MasterData/huge"), CSVLoadError);
    // The path and the size reason are looked for in the log, since the thrown error is checked by
    // type alone.
    EXPECT_TRUE(HasLog("MasterData/huge")) << ::testing::PrintToString(logs);
    EXPECT_TRUE(HasLog("more than the")) << ::testing::PrintToString(logs);
}

} // namespace csvtest
