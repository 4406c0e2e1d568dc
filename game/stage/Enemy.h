#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "framework/shell/TQBehaviour.h"

namespace engine { class Animator; }
class EnemySight;
struct WatcherTiming;

// The watcher at the board. During play he faces the board for _backTime, then the class for
// _forwardTime, and so on; a question mark beside his head warns for the last _tellTime of each
// board turn. Every frame of play he checks whether the player is cheating in his sight, except in
// the first _graceTime of a turn to the class: a player who lets go as he turns is not caught.
class Enemy : public TQBehaviour {
public:
    enum class AnimState : int { IDLE = 0, BACK = 1, CLAP = 2, ANGER = 3 };

    engine::Ref<EnemySight> Sight;
    float _time = -1.0f; // game clock at the start of the current turn; negative: not started
    unsigned int _turnCount = 0; // odd: facing the board; even: facing the class
    float _hitTime = 0.0f;
    float _backTime = 5.0f;
    float _forwardTime = 15.0f;
    // How long before the end of a board turn the question mark shows; never less than
    // MIN_TELL_LEAD, so a player always has time to react to it.
    float _tellTime = 1.0f;
    // How long after turning to the class he needs before he can catch anyone: human reaction
    // time to the turn itself.
    float _graceTime = 0.35f;
    // Each board turn is up to this many seconds longer or shorter than _backTime, at random.
    float _backSpread = 0.0f;
    // The share of board turns that end in a feint: the question mark shows, then he goes on
    // facing the board for another turn instead of turning round.
    float _feintChance = 0.0f;
    static constexpr float MIN_TELL_LEAD = 0.8f;
    engine::Ref<engine::Animator> _animator; // takes the integer parameter "State"
    engine::Ref<engine::Transform> _caution; // pops up on a catch
    engine::Ref<engine::GameObject> _effQuestion;
    bool _isAnswer = false; // reacting to an answer (CLAP or ANGER)

    // Set on creation; null when there is none.
    static Enemy* Inst() { return _inst.Get(); }

    // The stage's timing over the room's.
    void ApplyTiming(const WatcherTiming& timing);
    // How long the current board turn lasts, with its share of the spread.
    float BoardTurnLength() const { return _backTime + _boardJitter; }
    // The current board turn ends in a feint.
    bool Feinting() const { return _feint; }

    // A reaction (CLAP, ANGER) restarts a full turn facing the class from now.
    void ChangeAnim(AnimState state);
    // Catches the player cheating in view: the cone turns to its caught colour and, unless the
    // stage has already ended, the stage is lost. Nothing is caught in the grace after a turn.
    void Scan();
    // The caution mark pops up over him and stays, with the cone in its caught colour, so the
    // player sees what gave him away until the scene changes.
    engine::Routine Arart();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Draws the length and the ending of the board turn that starts now.
    void BeginBoardTurn();
    // The question mark shows from this many seconds into a board turn of `length`.
    float TellFrom(float length) const;
    // He has just turned to the class and cannot yet have seen anything.
    bool InGrace() const;
    bool QuestionShowing() const;
    void ShowQuestion(bool show);
    float _boardJitter = 0.0f;
    bool _feint = false;
    static inline engine::Ref<Enemy> _inst;
};
