#pragma once
#include "engine/routine/CoroutineLib.h"
#include <functional>
#include <memory>
#include "engine/core/AsyncOperation.h"
#include "engine/routine/Coroutine.h"
#include "engine/routine/RoutineState.h"
#include "engine/routine/Scheduler.h"

namespace engine {

// The waits a routine or task can `co_await`. Each names the frame point it resumes at.
namespace Wait {

struct Awaiter {
    WaitRequest request;
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    template <class P> void await_suspend(co::coroutine_handle<P> h) {
        Scheduler::BeginWait(h.promise().state, std::move(request));
    }
    void await_resume() const noexcept {}
};

// After the next frame's Update.
Awaiter NextFrame();
// After rendering of this frame (or the next, when already past it).
Awaiter EndOfFrame();
// After the next fixed step.
Awaiter FixedStep();
// After `n` frames (n <= 0: does not wait).
Awaiter Frames(int n);
// After `seconds` of scaled game time (frozen while the time scale is 0). Always at least one frame.
Awaiter Seconds(float seconds);
// After `seconds` of real time, whatever the time scale.
Awaiter SecondsRealtime(float seconds);
// After `ms` milliseconds of scaled game time.
Awaiter Milliseconds(int ms);
// Until the predicate is true: checked at once, then once per frame after Update.
Awaiter Until(std::function<bool()> pred);
// While the predicate is true.
Awaiter While(std::function<bool()> pred);
// Until a started routine or task has finished (or was stopped).
Awaiter For(const Coroutine& c);
// Until an asynchronous load completes.
Awaiter For(std::shared_ptr<AsyncOperation> op);

} // namespace Wait
} // namespace engine
