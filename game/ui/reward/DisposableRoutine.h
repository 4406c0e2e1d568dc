#pragma once
#include <vector>
#include "engine/core/Ref.h"
#include "engine/routine/Coroutine.h"

namespace engine { class Behaviour; }

namespace UITemplate::Scripts::Helpers {

// One running routine, stopped on Dispose (or when this goes out of scope).
class DisposableRoutine {
public:
    DisposableRoutine(engine::Coroutine routine, engine::Behaviour* host);
    ~DisposableRoutine() { Dispose(); }
    DisposableRoutine(const DisposableRoutine&) = delete;
    DisposableRoutine& operator=(const DisposableRoutine&) = delete;
    void Dispose();

private:
    engine::Coroutine _routine;
    engine::Ref<engine::Behaviour> _host;
};

// Several running routines of one host, stopped together in the order they were added.
class DisposableRoutines {
public:
    explicit DisposableRoutines(engine::Behaviour* host);
    ~DisposableRoutines() { Dispose(); }
    DisposableRoutines(const DisposableRoutines&) = delete;
    DisposableRoutines& operator=(const DisposableRoutines&) = delete;
    void Add(engine::Coroutine routine) { _routines.push_back(std::move(routine)); }
    void Dispose();

private:
    std::vector<engine::Coroutine> _routines;
    engine::Ref<engine::Behaviour> _host;
};

} // namespace UITemplate::Scripts::Helpers
