#pragma once
#include <typeinfo>
#include "utils/statemachine/IState.h"
#include "utils/statemachine/Telegram.h"

namespace Vantor::VTUL::Utils {

// The object-per-state machine of one game entity: a current state, the one before it, and a
// global state that runs beside the current one every update. The machine does not own its
// states; they must outlive it (typically one static instance per state class).
template <class GameEntityT>
class StateMachine {
public:
    explicit StateMachine(GameEntityT* entity) : gameEntity(entity) {}

    GameEntityT* gameEntity = nullptr;

    IState<GameEntityT>* CurrentState() const { return _currentState; }
    void SetCurrentState(IState<GameEntityT>* state) { _currentState = state; }
    IState<GameEntityT>* PreviousState() const { return _previousState; }
    void SetPreviousState(IState<GameEntityT>* state) { _previousState = state; }
    IState<GameEntityT>* GlobalState() const { return _globalState; }
    void SetGlobalState(IState<GameEntityT>* state) { _globalState = state; }

    // The global state's Execute, then the current state's.
    void Update() {
        if (_globalState) _globalState->Execute(gameEntity);
        if (_currentState) _currentState->Execute(gameEntity);
    }

    // Only the current state is asked when there is one, even if it declines; the global state
    // answers only while there is no current state.
    bool HandleMessage(const Telegram& telegram) {
        if (_currentState) return _currentState->OnMessage(gameEntity, telegram);
        if (_globalState) return _globalState->OnMessage(gameEntity, telegram);
        return false;
    }

    // Exit of the old state, then Enter of the new one (none: the machine simply has no state).
    void ChangeState(IState<GameEntityT>* newState) {
        _previousState = _currentState;
        if (_currentState) _currentState->Exit(gameEntity);
        _currentState = newState;
        if (_currentState) _currentState->Enter(gameEntity);
    }

    void RevertToPreviousState() { ChangeState(_previousState); }

    // Compares concrete state classes, not instances.
    bool IsInState(const IState<GameEntityT>& state) const {
        if (!_currentState) return false;
        return typeid(*_currentState) == typeid(state);
    }

private:
    IState<GameEntityT>* _currentState = nullptr;
    IState<GameEntityT>* _previousState = nullptr;
    IState<GameEntityT>* _globalState = nullptr;
};

} // namespace Vantor::VTUL::Utils
