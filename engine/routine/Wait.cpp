/*
 * Builds the awaiters, which hold relative amounts until BeginWait adds them to the current frame
 * or clock. Waits on conditions, coroutines and loads all go through Until.
 */
#include "engine/routine/Wait.h"

namespace engine::Wait {

namespace {
Awaiter Make(WaitKind k) {
    Awaiter a;
    a.request.kind = k;
    return a;
}
} // namespace

Awaiter NextFrame() { return Make(WaitKind::NextFrame); }
Awaiter EndOfFrame() { return Make(WaitKind::EndOfFrame); }
Awaiter FixedStep() { return Make(WaitKind::FixedStep); }

Awaiter Frames(int n) {
    Awaiter a = Make(WaitKind::Frames);
    a.request.untilFrame = n;
    a.ready = n <= 0;
    return a;
}

Awaiter Seconds(float seconds) {
    Awaiter a = Make(WaitKind::Seconds);
    a.request.untilTime = seconds;
    return a;
}

Awaiter SecondsRealtime(float seconds) {
    Awaiter a = Make(WaitKind::Realtime);
    a.request.untilTime = seconds;
    return a;
}

Awaiter Milliseconds(int ms) { return Seconds(static_cast<float>(ms) / 1000.0f); }

Awaiter Until(std::function<bool()> pred) {
    Awaiter a = Make(WaitKind::Until);
    // Evaluated before pred is moved away; a true result means the coroutine does not suspend at
    // all.
    a.ready = pred && pred();
    a.request.predicate = std::move(pred);
    return a;
}

Awaiter While(std::function<bool()> pred) {
    return Until([p = std::move(pred)] { return !p || !p(); });
}

// The handle is copied into the predicate, so the caller's own may go away during the wait.
Awaiter For(const Coroutine& c) {
    return Until([c] { return c.IsDone(); });
}

Awaiter For(std::shared_ptr<AsyncOperation> op) {
    return Until([op] { return !op || op->IsDone(); });
}

} // namespace engine::Wait
