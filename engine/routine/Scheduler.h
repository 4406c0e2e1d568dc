#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include "engine/routine/RoutineState.h"

namespace engine {

// The one scheduler for every wait of routines and tasks. The world calls the Resume* slots
// at their points of the frame.
class Scheduler {
public:
    static std::shared_ptr<RoutineState> Add(co::coroutine_handle<> root, Behaviour* host, bool isTask);
    // Resumes the state's innermost coroutine and cleans up when it stops or finishes.
    static void Run(RoutineState* s);
    static void ResumeFixed();
    static void ResumeFrame();      // next-frame, frames, seconds, real-time, until
    static void ResumeEndOfFrame();
    static void Stop(RoutineState* s);
    static void StopHostedBy(const Behaviour* host);
    static void Clear();          // destroy every routine without running it (world reset)
    static size_t Count();
    static int64_t EndOfFramePasses();
    static int64_t FixedSteps();
    static void NoteFixedStep();
    static void NoteEndOfFrame();

    // Where exceptions of fire-and-forget tasks that nobody observed go. The default writes one
    // error line through Debug. Returns the previous handler.
    using UnobservedHandler = std::function<void(std::exception_ptr)>;
    static UnobservedHandler SetUnobservedHandler(UnobservedHandler h);
    static void ReportUnobserved(std::exception_ptr e);

    // Called by awaiters: begin waiting.
    static void BeginWait(RoutineState* s, WaitRequest request);
};

} // namespace engine
