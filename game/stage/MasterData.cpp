#include "game/stage/MasterData.h"

#include <string>
#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "framework/loader/CSVLoader.h"
#include "engine/core/Statics.h"

std::vector<MstPaper> MasterData::QA_LIST;
bool MasterData::_isLoaded = false;

namespace {
const bool kRegistered = (engine::Statics::Register(&MasterData::ResetStatics), true);
} // namespace

void MasterData::LoadData() {
    if (_isLoaded) return;
    using TQUL::Loader::CSVLoader;
    const std::vector<CSVLoader::Row> rows = CSVLoader::Load(PAPER_PATH);
    const std::string file = engine::Resources::FileName(PAPER_PATH);

    // A row that cannot make a question is left out and named; the rest of the paper still plays.
    // Nothing is kept unless some row is usable, so a failed load leaves no half paper behind.
    std::vector<MstPaper> papers;
    papers.reserve(rows.size());
    std::vector<size_t> short_, blank;
    for (size_t i = 0; i < rows.size(); ++i) {
        const CSVLoader::Row& row = rows[i];
        if (row.size() < 3) short_.push_back(i + 1);
        else if (row[0].empty() || row[1].empty() || row[2].empty()) blank.push_back(i + 1);
        else papers.emplace_back(row[0], row[1], row[2]);
    }
    // One warning per kind of damage, however many rows it hits.
    auto warn = [&](const std::vector<size_t>& lines, const std::string& why) {
        if (lines.empty()) return;
        std::string list;
        for (size_t k = 0; k < lines.size() && k < 10; ++k) list += (k ? ", " : "") + std::to_string(lines[k]);
        if (lines.size() > 10) list += " and " + std::to_string(lines.size() - 10) + " more";
        engine::Debug::LogWarning(file + (lines.size() == 1 ? " line " : " lines ") + list + ": " + why +
                                  (lines.size() == 1 ? "; the row is skipped" : "; the rows are skipped"));
    };
    warn(short_, "fewer than the 3 columns question, answer, wrong answer");
    warn(blank, "the question, the answer or the wrong answer is empty");
    if (papers.empty())
        throw TQUL::Loader::CSVLoadError(file + ": " + (rows.empty() ? std::string("the file is empty") : "no row has a question, an answer and a wrong answer") +
                                         "; there is no question to ask");
    QA_LIST.insert(QA_LIST.end(), std::make_move_iterator(papers.begin()), std::make_move_iterator(papers.end()));
    _isLoaded = true;
}

void MasterData::ResetStatics() {
    QA_LIST.clear();
    _isLoaded = false;
}
