#pragma once
#include <optional>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/stage/StageLayout.h"

namespace engine {
class GameObject;
class Transform;
}

// The sky a stage gives the scene: the two colours of its gradient.
struct SkyMaterial {
    glm::vec4 top{0.36f, 0.58f, 0.86f, 1.0f};
    glm::vec4 bottom{0.82f, 0.89f, 0.96f, 1.0f};
};

// Where the answer word floats from, relative to the watcher on the screen canvas, and how long
// it lives.
struct EffectPosition {
    float x = 0.0f;
    float y = 0.0f;
    float LifeTime = 1.0f;
};

class StageObjectBase : public engine::Behaviour {
public:
    std::optional<SkyMaterial> _sky;
    // Gives the scene this stage's sky, when it has one.
    virtual void Init();
};

// One stage: its question layouts, the desk slots the cheat objects go into, the lift points
// they are pulled to, and the two routines of a question (lay it out; answer it).
class StageObject : public StageObjectBase {
public:
    EffectPosition _effectPos;
    // Slot groups: [0] for two objects, [1] for three; a group's children are its slots.
    std::vector<engine::Ref<engine::Transform>> _cheatObjectPos;
    std::vector<StageLayoutElement> _layouts;
    std::vector<engine::Ref<engine::Transform>> LiftPosList;
    bool _isAnswer = false;
    std::vector<engine::Ref<engine::GameObject>> _cheatObjList;
    bool IsSetting = false;
    std::string _smokeEff; // prefab of the puff where an object appears; empty: none
    engine::Ref<engine::GameObject> _message;

    // Sky, layout group of the player's stage number, gauge and buttons.
    void Init() override;
    // Answer buttons on, the first question laid out.
    void GameStart();
    engine::Routine SetLayout();
    engine::Routine Answer(int i, bool correct);

    // The cheat objects of the question on the desk (for the bot and tests).
    const std::vector<engine::Ref<engine::GameObject>>& CheatObjects() const { return _cheatObjList; }
    // Which button carries the right answer for the question on show.
    int AnswerButton() const { return _ans; }

    // The layout group a stage number plays: 1 ... last id of the database, cycling. A last id
    // below 1 cannot number any group: std::invalid_argument.
    static int LayoutGroupFor(int stageId, int lastGroupId);
    // The paper row for question `innerId` of a stage when `questionId` questions have been asked;
    // always a row of the paper, however large the count.
    static int PaperRowFor(int innerId, int questionId, int paperCount);
    // The word floated after an answer.
    static const char* AnswerWord(bool correct, int score, int questionNum);

private:
    void OnPress(int b);
    int _ans = 0;
};
