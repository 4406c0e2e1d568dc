// The stage database, layout and cheat-object JSON over arbitrary text: each parser ends in a
// database or an error text, and a database it accepts keeps the promises its readers rely on.
#include <cstdint>
#include <stdexcept>
#include <string>
#include "fuzz/FuzzCheck.h"
#include "game/stage/StageDatabase.h"
#include "game/stage/StageLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    csfuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    using Assets::MainGame::InGame::Stages::StageDatabase;

    std::string error;
    if (auto db = StageDatabase::Parse(text, &error)) {
        FUZZ_CHECK(db->StageCount() > 0);
        // Every listed id must be found again: GetMainStage raises for an id it does not hold.
        for (const auto& stage : db->_stages) {
            (void)db->GetMainStage(stage.id);
            (void)db->GetBonusStage(stage.id);
        }
    } else {
        FUZZ_CHECK(!error.empty());
    }

    error.clear();
    if (auto layouts = StageLayoutDataBase::Parse(text, &error)) {
        FUZZ_CHECK(!layouts->Layouts.empty());
        for (const auto& l : layouts->Layouts) {
            FUZZ_CHECK(static_cast<int>(l.Object.size()) >= l.SlotCount());
            FUZZ_CHECK(l.AnswerPos <= l.SlotCount());
        }
    } else {
        FUZZ_CHECK(!error.empty());
    }

    error.clear();
    if (!CheatObjDataBase::Parse(text, &error)) FUZZ_CHECK(!error.empty());
    return 0;
}
