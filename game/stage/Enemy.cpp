/*
 * Runs the watcher as a clock: the parity of _turnCount gives his facing, _time the start of the
 * turn, and Update compares the turn's age with its length. Each play frame first moves the turn
 * on, then scans, so a catch is judged on the turn just entered. Scan asks the sight and the
 * player, and reports a loss through StageHooks.
 */
#include "game/stage/Enemy.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "game/stage/EnemySight.h"
#include "game/stage/GameParams.h"
#include "game/stage/Player.h"
#include "game/stage/StageHooks.h"
#include "game/stage/WatcherTiming.h"

namespace {
float Now() { return static_cast<float>(engine::Time::TimeSinceStart()); }
} // namespace

void Enemy::Awake() { _inst = this; }

void Enemy::Start() {
    // He stands facing the board until play begins.
    ChangeAnim(AnimState::BACK);
    // Odd, so play opens with a board turn; _time stays negative until the first PLAY frame starts
    // the clock.
    _turnCount = 1;
}

float Enemy::TellFrom(float length) const {
    const float lead = std::max(_tellTime, MIN_TELL_LEAD);
    // A 5 s turn with the default lead warns from 4 s; a _tellTime of 0.5 is raised to 0.8 and
    // warns from 4.2 s. A turn shorter than the lead warns at once.
    return std::max(0.0f, length - lead);
}

bool Enemy::InGrace() const { return _turnCount % 2 == 0 && _time >= 0.0f && Now() - _time < _graceTime; }

bool Enemy::QuestionShowing() const {
    const engine::GameObject* q = _effQuestion.Get();
    return q && q->ActiveSelf();
}

void Enemy::ShowQuestion(bool show) {
    if (engine::GameObject* q = _effQuestion.Get()) q->SetActive(show);
}

void Enemy::ApplyTiming(const WatcherTiming& timing) {
    _backTime = timing.boardTime;
    _forwardTime = timing.classTime;
    _tellTime = timing.tellTime;
    _backSpread = timing.spread;
    _feintChance = timing.feintChance;
}

void Enemy::BeginBoardTurn() {
    // Draw only what varies, so a fixed timing leaves the shared generator alone.
    _boardJitter = _backSpread > 0.0f ? engine::Random::Range(-_backSpread, _backSpread) : 0.0f;
    _feint = _feintChance > 0.0f && engine::Random::Value() < _feintChance;
}

void Enemy::Update() {
    const GameParams::Phase phase = GameParams::State::Inst->Phase;
    if (phase == GameParams::Phase::RESULT && QuestionShowing()) ShowQuestion(false);
    if (phase != GameParams::Phase::PLAY) return;

    const float now = Now();
    if (_time < 0.0f) {
        _time = now;
        if (_turnCount % 2 == 1) BeginBoardTurn();
    }
    const float t = now - _time;
    if (_turnCount % 2 == 1) {
        const float length = BoardTurnLength();
        if (t >= TellFrom(length) && !QuestionShowing() && !_isAnswer) ShowQuestion(true);
        if (t >= length) {
            if (_feint) {
                // He thinks better of it: the warning goes and another board turn begins.
                ShowQuestion(false);
            } else {
                ChangeAnim(AnimState::IDLE);
                ++_turnCount;
            }
            _time = now;
            // A feint leaves the count odd, so the next board turn needs its own draw here.
            if (_turnCount % 2 == 1) BeginBoardTurn();
        }
    } else {
        if (t >= _forwardTime * 0.1f && QuestionShowing()) ShowQuestion(false);
        if (t >= _forwardTime) {
            ChangeAnim(AnimState::BACK);
            ++_turnCount;
            _time = now;
            BeginBoardTurn();
        }
    }
    // Runs in board turns too: the sight's direction spares the player then, not the turn count.
    Scan();
}

void Enemy::ChangeAnim(AnimState state) {
    if (state == AnimState::CLAP || state == AnimState::ANGER) {
        _isAnswer = true;
        // Zero is even, so a reaction counts as a fresh class turn, grace included; when it runs
        // out, Update turns him back to the board.
        _turnCount = 0;
        _time = Now();
        ShowQuestion(false);
    } else {
        _isAnswer = false;
    }
    if (auto* a = _animator.Get()) a->SetInteger("State", static_cast<int>(state));
}

void Enemy::Scan() {
    EnemySight* sight = Sight.Get();
    Player* player = Player::Inst();
    if (!sight || !player) return;
    if (!sight->IsInFov(player->GetTransform()->Position()) || !player->IsInCheating()) return;
    if (InGrace()) return;
    sight->SetColor(true);
    if (GameParams::State::Inst->Phase == GameParams::Phase::RESULT) return;
    ShowQuestion(false);
    StartCoroutine(Arart());
    StageHooks::CloseQuestion();
    StageHooks::GameFinish(false);
}

engine::Routine Enemy::Arart() {
    if (engine::Transform* caution = _caution.Get()) {
        // Both tweens carry on after the routine has ended, since it waits for neither.
        engine::DOLocalMoveY(caution, 0.0f, 0.3f)->SetEase(engine::Ease::OutBack);
        engine::DOScale(caution, 2.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    }
    co_return;
}
