#include "game/stage/GameParams.h"

#include <cmath>
#include "engine/core/Statics.h"

namespace {

// Tests start from the state a fresh process has.
void ResetStateStatic() { GameParams::State::Inst = std::make_shared<GameParams::State>(0, -1, "", ""); }
[[maybe_unused]] const bool kRegistered = (engine::Statics::Register(&ResetStateStatic), true);

} // namespace

float GameParams::LvUpCost(int id, int level) {
    // Whole-number prices are worked out in integers (64-bit, so no level overflows) and only the
    // result becomes a float; the income price grows by powers of three in single precision.
    const int64_t lv = level;
    switch (id) {
    case static_cast<int>(EnhanceID::NUM): return static_cast<float>(7 * lv - 4);
    case static_cast<int>(EnhanceID::MERGE): return static_cast<float>(68 * lv);
    case static_cast<int>(EnhanceID::INCOME): return 5.0f * std::pow(3.0f, static_cast<float>(lv - 1));
    case static_cast<int>(EnhanceID::NEXT): return 100000.0f;
    default: return 9999.0f;
    }
}

GameParams::State::State(int retryCount, int correct, std::string q, std::string a)
    : RetryCount(retryCount), Score(0), Phase(GameParams::Phase::Title), IsInBonusArea(false), CorrectObject(correct),
      CurrentQuestion(std::move(q)), CurrentAnswer(std::move(a)), InnnerStageID(1), QuestionNum(0) {}

void GameParams::State::Reset(int retryCount, int correct, const std::string& q, const std::string& a) {
    Inst = std::make_shared<State>(retryCount, correct, q, a);
}
