#pragma once

namespace Vantor::VTUL::Utils {

class Telegram;

// One state of an object-per-state machine, acting on one kind of game entity. States usually
// hold no data of their own, so one instance can serve every entity.
template <class GameEntityT>
class IState {
public:
    virtual ~IState() = default;
    // The machine has just changed to this state.
    virtual void Enter(GameEntityT* entity) = 0;
    // Once per machine update while this is the current (or global) state.
    virtual void Execute(GameEntityT* entity) = 0;
    // The machine is leaving this state.
    virtual void Exit(GameEntityT* entity) = 0;
    // A message for the entity; true when this state handled it.
    virtual bool OnMessage(GameEntityT* entity, const Telegram& telegram) = 0;
};

} // namespace Vantor::VTUL::Utils
