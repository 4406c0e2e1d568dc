#pragma once
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine { class GameObject; class Text; }

// An answer-sheet display: the answer is wiped in under a mask, then a mark shows it was written.
class AnswerSheet : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> _maskPivot;
    engine::Ref<engine::Text> _txtQuestion;
    engine::Ref<engine::Text> _txtAnswer;
    engine::Ref<engine::GameObject> _correct;

    void Init(const std::string& q, const std::string& a);
    void Scoring();

private:
    engine::Routine ScoringRoutine();
};
