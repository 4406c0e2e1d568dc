/*
 * Drives the question screen by switching objects on and off and writing into referenced widgets,
 * each tested before use so that a missing one is skipped. A round starts with InitGauge, which
 * resets the score and question count in GameParams::State; AddGauge then raises that score and
 * animates the gauge towards score over count. Both share one tween handle and kill the old tween
 * first, so two tweens never write the fill at once.
 */
#include "game/stage/UIGaming.h"

#include <stdexcept>
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/stage/GameParams.h"
#include "game/ui/general/LevelView.h"

void UIGaming::Awake() {
    if (auto* q = _question.Get()) {
        // An animator that is already assigned is kept.
        if (!_questionAnim) _questionAnim = engine::Ref<engine::Animator>(q->GetComponent<engine::Animator>());
    }
}

void UIGaming::OnDestroy() {
    if (_gaugeTween) _gaugeTween->Kill();
    // Cleared only while it still points here, so destroying an older screen does not unset a
    // newer one that has run Initialize.
    if (_inst.Get() == this) _inst = {};
}

void UIGaming::Initialize() {
    _inst = engine::Ref<UIGaming>(this);
    GetGameObject()->SetActive(false);
    ActivateAnswerButton(false);
    HideQuestion();
}

void UIGaming::Activate() { GetGameObject()->SetActive(true); }
void UIGaming::Close() { GetGameObject()->SetActive(false); }

void UIGaming::SetQuestion(const std::string& q) {
    if (auto* go = _question.Get()) go->SetActive(true);
    if (auto* t = _txtQuestion.Get()) t->SetText(q);
    if (auto* a = _questionAnim.Get()) a->Play("balloon_appear", 0, 0.0f);
}

void UIGaming::HideQuestion() {
    if (auto* go = _question.Get()) go->SetActive(false);
}

void UIGaming::ShakeQuestion() {
    if (auto* a = _questionAnim.Get()) a->Play("balloon_shake", 0, 0.0f);
}

// An index other than 0 or 1 throws std::out_of_range; a negative one becomes a huge number in the
// cast. Without a button the label stays unchanged too.
void UIGaming::SetAnswerButton(int i, const std::string& ans, std::function<void()> action) {
    engine::Button* b = _btnAnswer.at(static_cast<size_t>(i)).Get();
    if (!b) return;
    // Listeners add up: without this, a click would also run the action set for the previous
    // question.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(action));
    if (auto* t = _txtAnswer.at(static_cast<size_t>(i)).Get()) t->SetText(ans);
}

void UIGaming::ActivateAnswerButton(bool active) {
    for (auto& b : _btnAnswer)
        if (auto* btn = b.Get()) btn->GetGameObject()->SetActive(active);
    if (auto* hud = _hud.Get()) hud->SetActive(active);
}

void UIGaming::InitGauge(int part) {
    // A tween still running would write its own value over the zero set next.
    if (_gaugeTween) _gaugeTween->Kill();
    if (auto* g = _imgGauge.Get()) g->SetFillAmount(0.0f);
    auto& state = *GameParams::State::Inst;
    state.Score = 0;
    state.QuestionNum = part;
    for (size_t j = 0; j < _gaugePart.size(); ++j) {
        engine::GameObject* seg = _gaugePart[j].Get();
        if (!seg) continue;
        seg->SetActive(static_cast<int>(j) < part);
        // Spread the shown segments evenly along their row, one in the middle of each share.
        auto* rt = dynamic_cast<engine::RectTransform*>(seg->GetTransform());
        auto* row = rt ? dynamic_cast<engine::RectTransform*>(rt->Parent()) : nullptr;
        // The test on part also keeps the division valid. A row 400 wide with 4 parts puts the
        // segments at x = 50, 150, 250 and 350.
        if (row && part > 0)
            rt->SetAnchoredPosition({row->Size().x * (static_cast<float>(j) + 0.5f) / static_cast<float>(part), 0.0f});
    }
}

void UIGaming::AddGauge() {
    auto& state = *GameParams::State::Inst;
    // The point counts even when there is no gauge to show it.
    state.Score += 1;
    engine::Image* gauge = _imgGauge.Get();
    if (!gauge || state.QuestionNum <= 0) return;
    const float target = static_cast<float>(state.Score) / static_cast<float>(state.QuestionNum);
    if (_gaugeTween) _gaugeTween->Kill();
    engine::Ref<engine::Image> ref(gauge);
    // Starts from the fill shown now, so a point scored during the last animation causes no jump.
    // With 5 questions, the third point aims at 0.6.
    _gaugeTween = engine::Tween::Float(gauge->FillAmount(), target, 0.5f, [ref](float v) {
        if (auto* g = ref.Get()) g->SetFillAmount(v);
    });
    _gaugeTween->SetLink(GetGameObject());
}

void UIGaming::SetButtonColor(int index, int color) {
    if (auto* img = _imgButton.at(static_cast<size_t>(index)).Get()) img->SetColor(_buttonColor.at(static_cast<size_t>(color)));
}

std::string UIGaming::AnswerText(int i) const {
    auto* t = _txtAnswer.at(static_cast<size_t>(i)).Get();
    return t ? t->GetText() : std::string();
}

std::string UIGaming::QuestionText() const {
    auto* t = _txtQuestion.Get();
    return t ? t->GetText() : std::string();
}

// Also false when the balloon itself is on but a parent, such as a closed screen, is off.
bool UIGaming::QuestionShowing() const {
    auto* q = _question.Get();
    return q && q->ActiveInHierarchy();
}
