#pragma once
#include "engine/routine/CoroutineLib.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>
#include "engine/core/Ref.h"

namespace engine {

class Behaviour;

// What a suspended routine is waiting for.
enum class WaitKind {
    None,       // not waiting (running, or ready to run)
    NextFrame,  // after the next frame's Update
    EndOfFrame, // after rendering
    FixedStep,  // after the next fixed step
    Frames,     // after N frames
    Seconds,    // scaled game time
    Realtime,   // unscaled time
    Until,      // predicate true, checked once per frame
    Immediate,  // an awaited routine or task finished: resume in the same pass
};

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    int64_t setFrame = 0;      // frame in which the wait began
    int64_t setFixedStep = 0;  // fixed-step count when it began
    int64_t setEndOfFrame = 0; // end-of-frame passes when it began
    int64_t untilFrame = 0;
    double untilTime = 0.0;
    std::function<bool()> predicate;
};

// Shared state of one running routine or task: its coroutine stack (outermost first), what
// it waits for, and how it ended.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    co::coroutine_handle<> root;              // owned: destroying it unwinds the whole stack
    std::vector<co::coroutine_handle<>> stack; // non-owning; back() is resumed next
    WaitRequest wait;
    Ref<Behaviour> host;
    bool hosted = false;
    bool isTask = false;
    bool running = false;
    bool done = false;
    bool stopped = false;
    bool observed = false; // a task's result or error has been taken by someone
    std::exception_ptr error;
    std::vector<std::weak_ptr<RoutineState>> waiters; // chains awaiting this one
    int64_t id = 0;

    ~RoutineState();
    void DestroyFrames();
};

// Common part of routine and task promises: the state they run under.
struct PromiseBase {
    RoutineState* state = nullptr;
    co::coroutine_handle<> parent; // the coroutine that awaits this one inline, if any
    std::exception_ptr error;
};

} // namespace engine
