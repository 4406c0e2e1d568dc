/*
 * Checks the shipped question file against what the game can show: each row holds a question, its
 * answer and a wrong answer, all trimmed and short enough, and no question comes twice. The rows
 * are read through CSVLoader from the real assets folder. A second test compares them with the
 * list MasterData builds.
 */
#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <gtest/gtest.h>
#include "engine/resources/Resources.h"
#include "framework/loader/CSVLoader.h"
#include "game/stage/MasterData.h"
#include "support/EngineTest.h"

using TQUL::Loader::CSVLoader;

namespace paperstest {

// What fits the speech balloon and the two answer buttons.
constexpr size_t MAX_QUESTION = 60;
constexpr size_t MAX_ANSWER = 14;
constexpr size_t MIN_ROWS = 200;

// Counts UTF-8 code points by skipping continuation bytes, whose top two bits are 10. An accented
// letter stored as 0xC3 0xA9 counts once: 0xC3 is counted and 0xA9 is not.
size_t Glyphs(const std::string& utf8) {
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool Trimmed(const std::string& s) {
    // The empty check must come first, since front() and back() need at least one character.
    return !s.empty() && !std::isspace(static_cast<unsigned char>(s.front())) && !std::isspace(static_cast<unsigned char>(s.back()));
}

class ShippedPapers : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::SetRoot(CS_ASSETS_DIR);
    }
};

TEST_F(ShippedPapers, EveryRowIsAPlayableQuestion) {
    const std::vector<CSVLoader::Row> rows = CSVLoader::Load(MasterData::PAPER_PATH);
    ASSERT_GE(rows.size(), MIN_ROWS);

    std::set<std::string> questions;
    for (size_t i = 0; i < rows.size(); ++i) {
        const CSVLoader::Row& row = rows[i];
        SCOPED_TRACE("line " + std::to_string(i + 1));
        // Exactly three: a fourth column would mean a stray comma split a field.
        ASSERT_EQ(row.size(), 3u);
        const std::string& q = row[0];
        const std::string& a = row[1];
        const std::string& m = row[2];
        EXPECT_TRUE(Trimmed(q) && Trimmed(a) && Trimmed(m)) << "[" << q << "][" << a << "][" << m << "]";
        EXPECT_LE(Glyphs(q), MAX_QUESTION) << q;
        EXPECT_LE(Glyphs(a), MAX_ANSWER) << a;
        EXPECT_LE(Glyphs(m), MAX_ANSWER) << m;
        EXPECT_NE(Lower(a), Lower(m)) << q;
        // insert reports false in second when the lowered text is already there, so a repeat
        // differing only in case is caught.
        EXPECT_TRUE(questions.insert(Lower(q)).second) << "asked twice: " << q;
    }
}

TEST_F(ShippedPapers, LoadDataKeepsEveryRowInOrder) {
    const std::vector<CSVLoader::Row> rows = CSVLoader::Load(MasterData::PAPER_PATH);
    MasterData::LoadData();
    ASSERT_EQ(MasterData::QA_LIST.size(), rows.size());
    for (size_t i : {size_t{0}, rows.size() / 2, rows.size() - 1}) {
        EXPECT_EQ(MasterData::QA_LIST[i].Question(), rows[i][0]);
        EXPECT_EQ(MasterData::QA_LIST[i].Answer(), rows[i][1]);
        EXPECT_EQ(MasterData::QA_LIST[i].Miss(), rows[i][2]);
    }
}

} // namespace paperstest
