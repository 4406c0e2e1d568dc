/*
 * Fills in a question and its answer, then reveals the answer over time; Init must come before
 * Scoring, since it narrows the mask and hides the mark that Scoring brings back.
 */
#include "game/stage/AnswerSheet.h"

#include "engine/core/GameObject.h"
#include "engine/routine/Wait.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"

void AnswerSheet::Init(const std::string& q, const std::string& a) {
    if (auto* m = _maskPivot.Get()) m->SetLocalScale({0.01f, 1.0f, 1.0f});
    if (auto* t = _txtQuestion.Get()) t->SetText(q);
    if (auto* t = _txtAnswer.Get()) t->SetText(a);
    if (auto* c = _correct.Get()) c->SetActive(false);
}

void AnswerSheet::Scoring() { StartCoroutine(ScoringRoutine()); }

engine::Routine AnswerSheet::ScoringRoutine() {
    if (auto* m = _maskPivot.Get()) engine::DOScaleX(m, 1.0f, 1.0f)->SetLink(GetGameObject());
    // The wipe takes 1 s, so the mark follows half a second after it ends.
    co_await engine::Wait::Seconds(1.5f);
    if (auto* c = _correct.Get()) c->SetActive(true);
}
