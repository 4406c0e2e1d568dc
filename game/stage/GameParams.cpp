#include "game/stage/GameParams.h"

#include <cmath>
#include "utils/SingletonStatics.h"

namespace {

// Tests start from the state a fresh process has.
void ResetStateStatic() { GameParams::State::Inst = std::make_shared<GameParams::State>(0, -1, "", ""); }
[[maybe_unused]] const bool kRegistered = (Vantor::VTUL::Utils::SingletonStatics::Register(&ResetStateStatic), true);

} // namespace

float GameParams::LvUpCost(int id, int level) {
    switch (id) {
    case 0: return 7.0f * static_cast<float>(level) - 4.0f;
    case 1: return 68.0f * static_cast<float>(level);
    case 2: return 5.0f * std::pow(3.0f, static_cast<float>(level - 1));
    case 3: return 100000.0f;
    default: return 9999.0f;
    }
}

GameParams::State::State(int retryCount, int correct, std::string q, std::string a)
    : RetryCount(retryCount), Score(0), Phase(GameParams::Phase::Title), IsInBonusArea(false), CorrectObject(correct),
      CurrentQuestion(std::move(q)), CurrentAnswer(std::move(a)), InnnerStageID(1), QuestionNum(0) {}

void GameParams::State::Reset(int retryCount, int correct, const std::string& q, const std::string& a) {
    Inst = std::make_shared<State>(retryCount, correct, q, a);
}
