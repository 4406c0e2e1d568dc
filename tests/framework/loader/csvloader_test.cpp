
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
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

void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.name; }

class ReadLineCases : public cstest::EngineTest, public ::testing::WithParamInterface<CsvCase> {};

TEST_P(ReadLineCases, GivesTheRows) {
    const CsvCase& c = GetParam();
    EXPECT_EQ(CSVLoader::ReadLine(c.text), c.rows);
    // The asset form and the framework's forwarder read the same.
    EXPECT_EQ(TQCSVLoader::ReadLine(TQUL::Manager::TextAsset("t", c.text)), c.rows);
}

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
    EXPECT_TRUE(HasLog("warning: papers line 2, field 2: a lone double quote reads as an empty field"));
}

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
        std::error_code ec;
        fs::remove_all(_root, ec);
        EngineTest::TearDown();
    }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(_root / rel, std::ios::binary) << text; }

    fs::path _root;
};

TEST_F(CsvResources, LoadReadsAPackagedFileByPath) {
    Write("MasterData/sample.csv", "id,name\n1,apple\n");
    const Rows expected = {{"id", "name"}, {"1", "apple"}};
    EXPECT_EQ(CSVLoader::Load("MasterData/sample"), expected);
    EXPECT_EQ(TQCSVLoader::Load("MasterData/sample"), expected);
}

TEST_F(CsvResources, MissingResourceThrowsNamingThePath) {
    try {
        CSVLoader::Load("MasterData/nothing_here");
        FAIL() << "no error";
    } catch (const CSVLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("MasterData/nothing_here"), std::string::npos) << e.what();
    }
}

} // namespace csvtest
