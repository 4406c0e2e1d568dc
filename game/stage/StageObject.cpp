/*
 * Plays the questions of one stage. Init copies the layouts of the stage's group, and GameStart
 * starts SetLayout, which puts the objects on the desk and fills the two answer buttons. A press
 * goes through OnPress to Answer, which shows the reaction, waits, moves the question number on
 * and then either starts SetLayout again or finishes the stage. The question number and phase live
 * in the shared GameParams state, which must exist before a question is laid out, while IsSetting
 * and _isAnswer keep an answer from running during a layout or another answer.
 */
#include "game/stage/StageObject.h"

#include <stdexcept>
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/routine/Wait.h"
#include "engine/tween/TransformTweens.h"
#include "framework/analytics/EventLog/EventLogger.h"
#include "framework/analytics/LogEvents/LogCorrect.h"
#include "game/audio/AudioManager.h"
#include "game/data/User.h"
#include "game/effects/EffectManager.h"
#include "game/stage/CheatObject.h"
#include "game/stage/Enemy.h"
#include "game/stage/GameParams.h"
#include "utils/util/ExtensionMethods.h"
#include "utils/values/SaturatingAdd.h"
#include "game/stage/MasterData.h"
#include "game/stage/StageHooks.h"
#include "game/stage/StageLayout.h"
#include "game/stage/UIGaming.h"

using engine::Routine;
namespace Wait = engine::Wait;

namespace {

// Expects a leading character and six hex digits, and reads the pairs at 1, 3 and 5: "#FF8000"
// gives about 1.0, 0.5, 0.0 with alpha 1. Text that is too short or does not start a pair with a
// hex digit makes substr or stoi throw.
glm::vec4 HexColor(const std::string& hex) {
    auto byte = [&](size_t at) { return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.0f; };
    return {byte(1), byte(3), byte(5), 1.0f};
}

} // namespace

void StageObjectBase::Init() {
    // A stage without a sky leaves the scene's current colours as they are.
    if (!_sky) return;
    engine::RenderSettings::skyTopColor = _sky->top;
    engine::RenderSettings::skyBottomColor = _sky->bottom;
}

int StageObject::LayoutGroupFor(int stageId, int lastGroupId) {
    if (lastGroupId < 1)
        throw std::invalid_argument("StageObject: the last layout group id is " + std::to_string(lastGroupId) + "; groups count from 1");
    // A stage number below 1 still lands on a group rather than on a negative remainder.
    const int g = ((stageId % lastGroupId) + lastGroupId) % lastGroupId;
    // Remainder 0 stands for the last group. With three groups, stage 3 plays group 3, stage 4
    // plays group 1, stage 0 plays group 3 and stage -1 plays group 2.
    return g == 0 ? lastGroupId : g;
}

int StageObject::PaperRowFor(int innerId, int questionId, int paperCount) {
    if (paperCount < 1) throw std::invalid_argument("StageObject: the question paper is empty");
    // In 64 bits: a long-running count near the top of int must not overflow here.
    int64_t k = static_cast<int64_t>(innerId) + questionId - 1;
    // innerId counts from 1 and rows from 0, hence the -1 above. With 10 rows, question 3 after 9
    // asked gives 11 and wraps to row 1. The second remainder brings a negative k back into range.
    if (k >= paperCount || k < 0) k = ((k % paperCount) + paperCount) % paperCount;
    return static_cast<int>(k);
}

// The ratio picks the praise, with both limits inclusive: 7 of 10 is "Excellent!", 5 of 10 "Good",
// 4 of 10 "Nice!". A questionNum of 0 counts as ratio 0, which avoids the division.
const char* StageObject::AnswerWord(bool correct, int score, int questionNum) {
    if (!correct) return "Miss!";
    const float r = questionNum > 0 ? static_cast<float>(score) / static_cast<float>(questionNum) : 0.0f;
    if (r >= 0.7f) return "Excellent!";
    if (r >= 0.5f) return "Good";
    return "Nice!";
}

void StageObject::Init() {
    StageObjectBase::Init();
    const StageLayoutDataBase* data = StageHooks::StageLayouts();
    if (!data || data->Layouts.empty()) throw std::runtime_error("StageObject: the layout database is empty");
    const auto& all = data->Layouts;
    const int group = LayoutGroupFor(User::Data::StageID, all.back().ID);
    // Emptied first so that a repeated Init does not add a second set. The layouts may stay in
    // database order, because SetLayout finds them by InnerID.
    _layouts.clear();
    for (const auto& e : all)
        if (e.ID == group) _layouts.push_back(e);
    _isAnswer = false;
    UIGaming* ui = UIGaming::Inst();
    if (ui) {
        ui->InitGauge(static_cast<int>(_layouts.size()));
        ui->SetButtonColor(0, 0);
        ui->SetButtonColor(1, 0);
    }
    if (auto* m = _message.Get()) m->SetActive(false);
}

void StageObject::GameStart() {
    if (UIGaming* ui = UIGaming::Inst()) ui->ActivateAnswerButton(true);
    StartCoroutine(SetLayout());
    if (auto* m = _message.Get()) m->SetActive(true);
}

// Clears the desk, picks the question and lays out its objects without a pause, then fills the
// buttons a frame later. IsSetting stays true from the first line until half a second after that,
// and Answer refuses to run in the meantime. Missing data ends the routine with an exception that
// says what is lacking.
Routine StageObject::SetLayout() {
    IsSetting = true;
    for (auto& obj : _cheatObjList)
        if (auto* go = obj.Get()) engine::Object::Destroy(go);
    _cheatObjList.clear();

    auto& state = *GameParams::State::Inst;
    const StageLayoutElement* element = nullptr;
    for (const auto& e : _layouts)
        if (e.InnerID == state.InnnerStageID) {
            element = &e;
            break;
        }
    if (!element) throw std::runtime_error("StageObject: no layout for question " + std::to_string(state.InnnerStageID));

    const auto& papers = MasterData::QA_LIST;
    if (papers.empty()) throw std::runtime_error("StageObject: the question paper is empty");
    // This refers to the row inside QA_LIST and is read again after the wait below, so the list
    // must not be changed in between.
    const MstPaper& paper =
        papers[static_cast<size_t>(PaperRowFor(element->InnerID, User::Data::QuestionID, static_cast<int>(papers.size())))];
    state.CurrentQuestion = paper.Question();
    state.CurrentAnswer = paper.Answer();

    const int slots = element->SlotCount();
    int p = element->AnswerPos;
    if (p < 0) p = engine::Random::Range(1, slots + 1);
    // AnswerPos counts slots from 1 and CorrectObject from 0. Position 2 gives 1, and position 0
    // gives -1, which matches no slot.
    state.CorrectObject = p - 1;

    const size_t groupIndex = element->Layout == LayoutType::Two ? 0 : 1;
    if (groupIndex >= _cheatObjectPos.size() || !_cheatObjectPos[groupIndex])
        throw std::runtime_error("StageObject: no slot group for this layout");
    engine::Transform* group = _cheatObjectPos[groupIndex].Get();
    const CheatObjDataBase* cheatObjects = StageHooks::CheatObjects();
    if (!cheatObjects) throw std::runtime_error("StageObject: no cheat-object templates");
    const auto& templates = cheatObjects->CheatObjectList;
    const std::vector<engine::Transform*> slotList = ExtensionMethods::GetChildren(group);
    // The shorter of the two counts decides, so a slot group with fewer children than the layout
    // needs just shows fewer objects.
    for (int i = 0; i < slots && i < static_cast<int>(slotList.size()); ++i) {
        engine::Transform* slot = slotList[static_cast<size_t>(i)];
        const CheatObjElement& content = element->Object.at(static_cast<size_t>(i));
        if (content.ObjID < 0 || content.ObjID >= static_cast<int>(templates.size()))
            throw std::out_of_range("StageObject: cheat object " + std::to_string(content.ObjID) + " does not exist");
        engine::GameObject* obj = engine::Prefab::Instantiate(templates[static_cast<size_t>(content.ObjID)], slot);
        if (!obj) throw std::runtime_error("StageObject: cheat object template \"" + templates[static_cast<size_t>(content.ObjID)] + "\" is not registered");
        // The slot index counts from 0 and p from 1. The answer slot gets mark 0 in place of its
        // configured mark: with p at 2, the object at i = 1 shows the answer look and the others
        // keep theirs.
        if (auto* cheat = obj->GetComponent<CheatObject>())
            cheat->Initialize(i, p == i + 1 ? 0 : static_cast<int>(content.Mark));
        _cheatObjList.emplace_back(obj);
        if (!_smokeEff.empty()) engine::Prefab::Instantiate(_smokeEff, slot);
        // The object starts almost invisible and springs to full size in half a second, about as
        // long as the pause that ends the layout.
        obj->GetTransform()->SetLocalScale(glm::vec3(0.01f));
        engine::DOScale(obj->GetTransform(), 1.0f, 0.5f)->SetEase(engine::Ease::OutElastic)->SetLink(obj);
    }

    UIGaming* ui = UIGaming::Inst();
    if (ui) ui->HideQuestion();
    co_await Wait::NextFrame();

    // Decides which button gets the right answer; the other gets the paper's wrong one. OnPress
    // compares against this value, so it must stay unchanged while the question is on show.
    _ans = engine::Random::Range(0, 2);
    if (ui) {
        // The callbacks hold a bare `this`, so the buttons must not call them once this stage
        // object is gone.
        ui->SetAnswerButton(0, _ans == 0 ? paper.Answer() : paper.Miss(), [this] { OnPress(0); });
        ui->SetAnswerButton(1, _ans == 1 ? paper.Answer() : paper.Miss(), [this] { OnPress(1); });
        ui->SetQuestion(paper.Question());
    }
    co_await Wait::Seconds(0.5f);
    IsSetting = false;
}

void StageObject::OnPress(int b) {
    const bool correct = b == _ans;
    AudioManager::PlaySE(AudioManager::SE::BtnPush);
    if (auto* logger = StageHooks::EventLogger())
        logger->SendLog(TQUL::Scripts::Log::EventLog::SendDay::Day0,
                        Assets::MainGame::LogEvents::LogCorrect(correct, User::Data::StageID));
    if (UIGaming* ui = UIGaming::Inst()) {
        ui->SetButtonColor(_ans, 1);
        // The buttons are 0 and 1, so 1 - _ans is the other one. The colours mark the right and
        // the wrong button whichever was pressed.
        ui->SetButtonColor(1 - _ans, 2);
    }
    StartCoroutine(Answer(b, correct));
}

Routine StageObject::Answer(int i, bool correct) {
    // The first flag refuses a second press while an answer is under way, the other a press during
    // layout. Leaving before the flag is set keeps this call from disturbing the answer already
    // running.
    if (_isAnswer || IsSetting) co_return;
    _isAnswer = true;
    auto& state = *GameParams::State::Inst;
    Enemy* enemy = Enemy::Inst();
    glm::vec3 s{0.0f};
    engine::Camera* cam = StageHooks::MainCamera();
    // Falls back to the engine's main camera when no hook supplies one. With no watcher or no
    // camera at all, s stays at zero and the word is placed from there.
    if (!cam) cam = engine::Camera::Main();
    if (enemy && cam) s = cam->WorldToScreenPoint(enemy->GetTransform()->Position());

    UIGaming* ui = UIGaming::Inst();
    std::string colour;
    if (correct) {
        AudioManager::PlaySE(AudioManager::SE::Coin);
        StageHooks::Vibrate(10, 1519);
        if (ui) ui->AddGauge();
        if (enemy) enemy->ChangeAnim(Enemy::AnimState::CLAP);
        colour = GameParams::EffColor::Correct;
    } else {
        AudioManager::PlaySE(AudioManager::SE::RakeStamp);
        StageHooks::Vibrate(20, 1519);
        if (ui) ui->ShakeQuestion();
        if (enemy) enemy->ChangeAnim(Enemy::AnimState::ANGER);
        colour = GameParams::EffColor::Wrong;
    }
    const char* word = AnswerWord(correct, state.Score, state.QuestionNum);
    if (auto* effects = EffectManager::Inst()) {
        const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
        // Moves the origin from the screen's corner to its centre and adds the stage's offset. On
        // a width of 1080 with the watcher at x 700 and an offset of 20, the word starts at 700 -
        // (540 - 20) = 180.
        const glm::vec3 start{s.x - (w * 0.5f - _effectPos.x), s.y - (h * 0.5f - _effectPos.y), s.z};
        effects->CreateFlyText(word, start, HexColor(colour), _effectPos.LifeTime);
    }
    co_await Wait::Seconds(1.0f);

    // Looked up again because the watcher found before the wait may be gone by now.
    if (Enemy* e = Enemy::Inst()) e->ChangeAnim(Enemy::AnimState::IDLE);
    // Caught during that second: the stage is over and this answer no longer moves the paper on.
    auto& now = *GameParams::State::Inst;
    if (now.Phase != GameParams::Phase::PLAY) {
        // Without this, later answers on this object would be refused until the next Init.
        _isAnswer = false;
        co_return;
    }
    now.InnnerStageID += 1;
    // Question numbers start at 1, so with three layouts the stage is over when the number reaches
    // 4.
    if (static_cast<int>(_layouts.size()) < now.InnnerStageID) {
        // The count grows only when a whole stage is done, so the next stage's paper rows carry on
        // behind this one's. After 5 questions, question 1 lands on row 1 + 5 - 1 = 5. The
        // saturating sum stops at the limit instead of overflowing, and the new count is saved
        // before the finish is announced.
        User::Data::QuestionID = Vantor::VTUL::Utils::SaturatingAdd(User::Data::QuestionID, static_cast<int32_t>(_layouts.size()));
        User::Data::StaticSave("");
        StageHooks::GameFinish(true);
    } else {
        // A due interstitial opens here, between two questions, never under a finger about to
        // answer. The state may be replaced meanwhile (a catch), so it is read afresh.
        if (StageHooks::QuestionBreakDue()) co_await StageHooks::QuestionBreak();
        // The phase is checked a second time because the stage can end during the break, and then
        // no new question may be laid out.
        if (GameParams::State::Inst->Phase == GameParams::Phase::PLAY) StartCoroutine(SetLayout());
    }
    if ((ui = UIGaming::Inst())) {
        ui->SetButtonColor(0, 0);
        ui->SetButtonColor(1, 0);
    }
    // Held through the break as well, so a press while it runs is refused.
    _isAnswer = false;
    (void)i;
}
