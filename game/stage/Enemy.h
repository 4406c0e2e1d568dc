#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "framework/shell/TQBehaviour.h"

namespace engine { class Animator; }
class EnemySight;

// The watcher at the board. During play he faces the board for _backTime, then the class for
// _forwardTime, and so on; a question mark over his head warns for the last fifth of each board
// turn. Every frame of play he checks whether the player is cheating in his sight.
class Enemy : public TQBehaviour {
public:
    enum class AnimState : int { IDLE = 0, BACK = 1, CLAP = 2, ANGER = 3 };

    engine::Ref<EnemySight> Sight;
    float _time = -1.0f; // game clock at the start of the current turn; negative: not started
    unsigned int _turnCount = 0; // odd: facing the board; even: facing the class
    float _hitTime = 0.0f;
    float _backTime = 5.0f;
    float _forwardTime = 15.0f;
    engine::Ref<engine::Animator> _animator; // takes the integer parameter "State"
    engine::Ref<engine::Transform> _caution; // pops up on a catch
    engine::Ref<engine::GameObject> _effQuestion;
    bool _isAnswer = false; // reacting to an answer (CLAP or ANGER)

    // Set on creation; null when there is none.
    static Enemy* Inst() { return _inst.Get(); }

    // A reaction (CLAP, ANGER) restarts a full turn facing the class from now.
    void ChangeAnim(AnimState state);
    // Catches the player cheating in view: the cone turns to its caught colour and, unless the
    // stage has already ended, the stage is lost.
    void Scan();
    // The caution mark pops up; a second later it and the cone disappear.
    engine::Routine Arart();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool QuestionShowing() const;
    void ShowQuestion(bool show);
    static inline engine::Ref<Enemy> _inst;
};
