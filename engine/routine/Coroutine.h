#pragma once
#include <memory>

namespace engine {

struct RoutineState;

// Handle to a started routine or task: stop it, ask whether it has finished, or await it.
// Holding a handle never keeps a stopped routine alive.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<RoutineState> s) : _state(std::move(s)) {}
    bool IsRunning() const;
    bool IsDone() const;
    void Stop() const;
    explicit operator bool() const { return !_state.expired(); }
    std::shared_ptr<RoutineState> State() const { return _state.lock(); }

private:
    std::weak_ptr<RoutineState> _state;
};

} // namespace engine
