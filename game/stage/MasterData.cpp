#include "game/stage/MasterData.h"

#include <string>
#include "framework/loader/CSVLoader.h"
#include "utils/SingletonStatics.h"

std::vector<MstPaper> MasterData::QA_LIST;
bool MasterData::_isLoaded = false;

namespace {
const bool kRegistered = (Vantor::VTUL::Utils::SingletonStatics::Register(&MasterData::ResetStatics), true);
} // namespace

void MasterData::LoadData() {
    if (_isLoaded) return;
    using TQUL::Loader::CSVLoader;
    const std::vector<CSVLoader::Row> rows = CSVLoader::Load(PAPER_PATH);

    // Every row is checked before any is kept: a bad file must not leave half a paper behind.
    std::vector<MstPaper> papers;
    papers.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const CSVLoader::Row& row = rows[i];
        if (row.size() < 3)
            throw TQUL::Loader::CSVLoadError(std::string(PAPER_PATH) + " line " + std::to_string(i + 1) + ": expected 3 columns (question, answer, wrong answer), found " + std::to_string(row.size()));
        papers.emplace_back(row[0], row[1], row[2]);
    }
    QA_LIST.insert(QA_LIST.end(), std::make_move_iterator(papers.begin()), std::make_move_iterator(papers.end()));
    _isLoaded = true;
}

void MasterData::ResetStatics() {
    QA_LIST.clear();
    _isLoaded = false;
}
