#pragma once
#include <vector>
#include "game/stage/MstPaper.h"

// The question papers, read once per process from the CSV resource PAPER_PATH: one question per
// line (no header), columns question, answer, wrong answer; further columns are ignored. Stages
// walk through the list by the player's running question count, wrapping at its end.
class MasterData {
public:
    static constexpr const char* PAPER_PATH = "MasterData/mst_paper_test";

    static std::vector<MstPaper> QA_LIST;
    static bool _isLoaded;

    // Loads the papers unless they are loaded already. A row with fewer than three columns, or with
    // an empty one, is skipped with a warning naming its line. A missing file, or one without a
    // single usable row, throws TQUL::Loader::CSVLoadError naming the file; QA_LIST is then left as
    // it was, so a later call can try again without doubling rows.
    static void LoadData();

    static void ResetStatics();
};
