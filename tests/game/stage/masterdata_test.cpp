
#include <filesystem>
#include <fstream>
#include <string>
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
        ASSERT_FALSE(_root.empty());
        fs::create_directories(_root / "MasterData");
        engine::Resources::SetRoot(_root.string());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(_root, ec);
        EngineTest::TearDown();
    }
    void WritePapers(const std::string& text) {
        std::ofstream(_root / "MasterData" / "mst_paper_test.csv", std::ios::binary) << text;
    }

    fs::path _root;
};

TEST_F(Papers, EveryLineIsAQuestionInFileOrder) {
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

    MasterData::ResetStatics();
    EXPECT_TRUE(MasterData::QA_LIST.empty());
    MasterData::LoadData();
    EXPECT_EQ(MasterData::QA_LIST.size(), 2u);
}

TEST_F(Papers, ShortRowFailsNamingItsLineAndKeepsNothing) {
    WritePapers("a?,b,c\nbroken,row\nd?,e,f\n");
    try {
        MasterData::LoadData();
        FAIL() << "no error";
    } catch (const TQUL::Loader::CSVLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(MasterData::_isLoaded);
    EXPECT_TRUE(MasterData::QA_LIST.empty());

    // Once the file is mended, a later call loads it whole, with no rows doubled.
    WritePapers("a?,b,c\nd?,e,f\n");
    MasterData::LoadData();
    EXPECT_EQ(MasterData::QA_LIST.size(), 2u);
}

TEST_F(Papers, MissingFileFails) {
    EXPECT_THROW(MasterData::LoadData(), TQUL::Loader::CSVLoadError);
    EXPECT_FALSE(MasterData::_isLoaded);
}

} // namespace masterdatatest
