
/*
 * Feeds small question papers to the CSV loader and checks which rows become questions, when the
 * file is read again, and what a failed load leaves behind. The fixture points the resource root
 * at a temporary directory; a test writes the paper there, calls LoadData and inspects the static
 * QA_LIST and _isLoaded. Those statics outlive the call, so after a successful load a new paper is
 * seen only once ResetStatics has run.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/resources/Resources.h"
#include "framework/loader/CSVLoader.h"
#include "game/stage/MasterData.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace masterdatatest {

class Papers : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _root = cstest::TempDir("papers");
        // An empty path would make "MasterData" relative to the working directory, so set-up stops
        // before creating anything.
        ASSERT_FALSE(_root.empty());
        fs::create_directories(_root / "MasterData");
        engine::Resources::SetRoot(_root.string());
    }
    void TearDown() override {
        // With an error code, remove_all reports a failed removal without throwing, so the base
        // tear-down still runs.
        std::error_code ec;
        fs::remove_all(_root, ec);
        EngineTest::TearDown();
    }
    void WritePapers(const std::string& text) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // LoadData opens the file. Opening truncates, so a second call replaces the paper.
        std::ofstream(_root / "MasterData" / "mst_paper_test.csv", std::ios::binary) << text;
    }

    fs::path _root;
};

TEST_F(Papers, EveryLineIsAQuestionInFileOrder) {
    // There is no header row, so the first line already counts as a question; the fourth column of
    // the second line is ignored.
    WritePapers("2+2?,4,5\nCapital of Peru?,Lima,Quito,extra column\n");
    EXPECT_FALSE(MasterData::_isLoaded);
    MasterData::LoadData();
    ASSERT_TRUE(MasterData::_isLoaded);
    ASSERT_EQ(MasterData::QA_LIST.size(), 2u);
    EXPECT_EQ(MasterData::QA_LIST[0].Question(), "2+2?");
    EXPECT_EQ(MasterData::QA_LIST[0].Answer(), "4");
    EXPECT_EQ(MasterData::QA_LIST[0].Miss(), "5");
    EXPECT_EQ(MasterData::QA_LIST[1].Question(), "Capital of Peru?");
    EXPECT_EQ(MasterData::QA_LIST[1].Answer(), "Lima");
    EXPECT_EQ(MasterData::QA_LIST[1].Miss(), "Quito");
}

TEST_F(Papers, LoadsOncePerProcess) {
    WritePapers("a?,b,c\n");
    MasterData::LoadData();
    // Every stage start asks again; the file is not read a second time.
    WritePapers("x?,y,z\nu?,v,w\n");
    MasterData::LoadData();
    ASSERT_EQ(MasterData::QA_LIST.size(), 1u);
    EXPECT_EQ(MasterData::QA_LIST[0].Question(), "a?");

    // Resetting clears the list and lets the next call read again, so the size goes from 1 to 0 to
    // 2.
    MasterData::ResetStatics();
    EXPECT_TRUE(MasterData::QA_LIST.empty());
    MasterData::LoadData();
    EXPECT_EQ(MasterData::QA_LIST.size(), 2u);
}

// A row that cannot make a question is skipped with a warning naming the file and its line; a file
// with no usable row fails naming the file and the reason, and keeps nothing.
TEST_F(Papers, DamagedRowsAreSkippedAndAPaperWithoutQuestionsFails) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> questions; // kept, in order; empty: the load fails
        const char* message;                // in the warning, or in the error
    };
    const Case cases[] = {
        {"short row", "a?,b,c\nbroken,row\nd?,e,f\n", {"a?", "d?"}, "mst_paper_test.csv line 2: fewer than the 3 columns"},
        {"empty field", "a?,,c\nd?,e,f\n", {"d?"}, "mst_paper_test.csv line 1: the question, the answer or the wrong answer is empty"},
        {"blank line between", "a?,b,c\n\nd?,e,f\n", {"a?", "d?"}, "line 2"},
        {"several short rows", "a\nb\nc?,d,e\n", {"c?"}, "lines 1, 2:"},
        {"empty file", "", {}, "mst_paper_test.csv: the file is empty"},
        {"one column", "a\nb\nc\n", {}, "mst_paper_test.csv: no row has a question, an answer and a wrong answer"},
        {"only blank lines", "\n\n", {}, "no row has"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MasterData::ResetStatics();
        // Without this, warnings from the case before would be counted in this one.
        logs.clear();
        WritePapers(c.text);
        if (c.questions.empty()) {
            // Caught by hand because the message is examined too, which EXPECT_THROW cannot do.
            try {
                MasterData::LoadData();
                ADD_FAILURE() << "no error";
            } catch (const TQUL::Loader::CSVLoadError& e) {
                EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            }
            EXPECT_FALSE(MasterData::_isLoaded);
            EXPECT_TRUE(MasterData::QA_LIST.empty());
            continue;
        }
        MasterData::LoadData();
        std::vector<std::string> questions;
        for (const auto& p : MasterData::QA_LIST) questions.push_back(p.Question());
        EXPECT_EQ(questions, c.questions);
        EXPECT_TRUE(HasLog(c.message));
        int warnings = 0;
        // rfind from position 0 is a prefix test, and its bool adds 0 or 1 to the count.
        for (const auto& l : logs) warnings += l.rfind("warning: ", 0) == 0;
        EXPECT_EQ(warnings, 1);
    }

    // Once the file is mended, a later call loads it whole, with no rows doubled.
    MasterData::ResetStatics();
    WritePapers("");
    // There is no reset between this failure and the next call: a failed load leaves _isLoaded
    // false, and that alone lets the mended file be read.
    EXPECT_THROW(MasterData::LoadData(), TQUL::Loader::CSVLoadError);
    WritePapers("a?,b,c\nd?,e,f\n");
    MasterData::LoadData();
    EXPECT_EQ(MasterData::QA_LIST.size(), 2u);
}

// The fixture creates the MasterData directory but no paper in it.
TEST_F(Papers, MissingFileFails) {
    EXPECT_THROW(MasterData::LoadData(), TQUL::Loader::CSVLoadError);
    EXPECT_FALSE(MasterData::_isLoaded);
}

} // namespace masterdatatest
