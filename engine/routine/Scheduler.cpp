/*
 * Keeps one shared list of routine and task states and resumes each when its wait is over.
 * BeginWait stores a wait, the three Resume functions test it through Pass, and Run continues the
 * coroutine, cleans up after it and wakes its waiters. Ended states are only flagged at first;
 * Compact erases them once no pass is under way. NoteFixedStep and NoteEndOfFrame must be called
 * before the matching Resume function, or waits begun since the last count stay asleep.
 */
#include "engine/routine/Scheduler.h"

#include <algorithm>
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routine/Coroutine.h"

namespace engine {
namespace {

struct SchedState {
    std::vector<std::shared_ptr<RoutineState>> states;
    int64_t nextId = 1;
    int64_t fixedSteps = 0;
    int64_t endOfFramePasses = 0;
    bool dirty = false;
    // Above zero while a pass walks raw pointers into the list; Compact then erases nothing. It is
    // a count so that a nested pass cannot re-enable erasing for the outer one.
    int passDepth = 0;
    Scheduler::UnobservedHandler unobserved;
};

SchedState& S() {
    static SchedState s;
    return s;
}

void Compact() {
    auto& s = S();
    if (!s.dirty || s.passDepth > 0) return;
    s.dirty = false;
    std::erase_if(s.states, [](auto& st) { return st->done || st->stopped; });
}

// A routine is stopped, not paused, when its host is gone or inactive in the hierarchy. The
// separate hosted flag tells a lost host from never having had one.
bool HostGone(RoutineState* st) {
    if (!st->hosted) return false;
    Behaviour* b = st->host.Get();
    return !b || !b->GetGameObject()->ActiveInHierarchy();
}

// Absorbs rounding in the clocks, so a wait until 1.0 is over at 0.9999995 instead of costing
// another frame.
constexpr double kTimeEps = 1e-6;

// Serves the frame pass only; FixedStep and EndOfFrame fall to the default because their own
// passes test them. The setFrame comparison keeps a wait begun in this frame from ending in it, so
// even Seconds(0) lasts until a later frame.
bool Ready(RoutineState* st, int64_t frame) {
    const WaitRequest& w = st->wait;
    switch (w.kind) {
        case WaitKind::NextFrame: return frame > w.setFrame;
        case WaitKind::Frames: return frame >= w.untilFrame;
        case WaitKind::Seconds: return frame > w.setFrame && Time::TimeSinceStart() + kTimeEps >= w.untilTime;
        case WaitKind::Realtime: return frame > w.setFrame && Time::UnscaledTime() + kTimeEps >= w.untilTime;
        case WaitKind::Until: return frame > w.setFrame && w.predicate && w.predicate();
        case WaitKind::Immediate: return true;
        default: return false;
    }
}

// Visits only the states listed when the pass begins. The snapshot is needed because a resumed
// routine can start another, and that push may reallocate the list.
template <class Pred>
void Pass(Pred&& ready) {
    auto& s = S();
    Compact();
    std::vector<RoutineState*> snapshot;
    snapshot.reserve(s.states.size());
    for (auto& st : s.states) snapshot.push_back(st.get());
    ++s.passDepth;
    // Keep states alive for the pass even if a routine stops another.
    for (RoutineState* st : snapshot) {
        if (st->done || st->stopped || st->running) continue;
        if (HostGone(st)) {
            Scheduler::Stop(st);
            continue;
        }
        bool go = false;
        try {
            go = ready(st);
        } catch (...) {
            // A throwing wait condition ends its routine like a throwing body would.
            st->error = std::current_exception();
            Debug::LogException(st->error, "wait condition");
            Scheduler::Stop(st);
            continue;
        }
        if (go) Scheduler::Run(st);
    }
    --s.passDepth;
    Compact();
}

} // namespace

RoutineState::~RoutineState() {
    DestroyFrames();
    if (isTask && error && !observed) Scheduler::ReportUnobserved(error);
}

void RoutineState::DestroyFrames() {
    if (!root) return;
    auto r = root;
    root = {};
    stack.clear();
    r.destroy();
}

std::shared_ptr<RoutineState> Scheduler::Add(co::coroutine_handle<> root, Behaviour* host, bool isTask) {
    auto& s = S();
    auto st = std::make_shared<RoutineState>();
    st->root = root;
    st->stack.push_back(root);
    st->hosted = host != nullptr;
    st->host = host;
    st->isTask = isTask;
    st->id = s.nextId++;
    s.states.push_back(st);
    return st;
}

void Scheduler::Run(RoutineState* st) {
    if (st->done || st->stopped || st->running || st->stack.empty()) return;
    // The resumed code may drop the other references to this state, which is still read below.
    auto keep = st->shared_from_this();
    st->wait = WaitRequest{};
    st->running = true;
    st->stack.back().resume();
    st->running = false;
    // Stop leaves the frame of a running routine alone, so it is destroyed here once resume has
    // returned.
    if (st->stopped) {
        st->DestroyFrames();
        S().dirty = true;
        return;
    }
    if (!st->done) return;
    S().dirty = true;
    if (st->error && !st->isTask) Debug::LogException(st->error, "routine");
    // A task keeps its frame, since its value lives in the promise until GetResult takes it.
    if (!st->isTask) st->DestroyFrames(); // a routine has no result to keep
    // Chains that awaited this one continue in the same pass.
    auto waiters = std::move(st->waiters);
    for (auto& w : waiters)
        if (auto ws = w.lock())
            if (!ws->done && !ws->stopped && ws->wait.kind == WaitKind::Until) {
                ws->wait.kind = WaitKind::Immediate;
                Run(ws.get());
            }
}

// Waiters are only marked Immediate, not run; the next pass that visits them resumes them,
// whichever of the three it is. A coroutine that was awaiting a stopped task then gets an
// exception from GetResult.
void Scheduler::Stop(RoutineState* st) {
    if (st->done || st->stopped) return;
    st->stopped = true;
    S().dirty = true;
    if (!st->running) st->DestroyFrames();
    auto waiters = std::move(st->waiters);
    for (auto& w : waiters)
        if (auto ws = w.lock())
            if (!ws->done && !ws->stopped && ws->wait.kind == WaitKind::Until) ws->wait.kind = WaitKind::Immediate;
}

// Works on a copy of the list, since destroying frames can change it. Routines whose host is
// already gone are stopped too, whichever host was passed.
void Scheduler::StopHostedBy(const Behaviour* host) {
    auto snapshot = S().states;
    for (auto& st : snapshot)
        if (st->hosted && !st->done && !st->stopped) {
            Behaviour* b = st->host.Get();
            if (!b || b == host) Stop(st.get());
        }
}

// Turns the awaiter's relative amount into an absolute mark: Frames(3) begun in frame 10 becomes
// untilFrame 13.
void Scheduler::BeginWait(RoutineState* st, WaitRequest request) {
    request.setFrame = Time::FrameCount();
    request.setFixedStep = S().fixedSteps;
    request.setEndOfFrame = S().endOfFramePasses;
    switch (request.kind) {
        case WaitKind::Frames: request.untilFrame = request.setFrame + request.untilFrame; break;
        case WaitKind::Seconds: request.untilTime = Time::TimeSinceStart() + request.untilTime; break;
        case WaitKind::Realtime: request.untilTime = Time::UnscaledTime() + request.untilTime; break;
        default: break;
    }
    st->wait = std::move(request);
}

// A wait begun at count 5 ends once the count is 6. One begun during this pass stores 6 itself and
// so waits for the next step.
void Scheduler::ResumeFixed() {
    int64_t steps = S().fixedSteps;
    Pass([steps](RoutineState* st) {
        return (st->wait.kind == WaitKind::FixedStep && st->wait.setFixedStep < steps) ||
               st->wait.kind == WaitKind::Immediate;
    });
}

void Scheduler::ResumeFrame() {
    int64_t frame = Time::FrameCount();
    Pass([frame](RoutineState* st) { return Ready(st, frame); });
}

void Scheduler::ResumeEndOfFrame() {
    int64_t passes = S().endOfFramePasses;
    Pass([passes](RoutineState* st) {
        return (st->wait.kind == WaitKind::EndOfFrame && st->wait.setEndOfFrame < passes) ||
               st->wait.kind == WaitKind::Immediate;
    });
}

void Scheduler::Clear() {
    auto& s = S();
    // Destroying frames may drop the last reference to other states; work on a moved list.
    auto states = std::move(s.states);
    s.states.clear();
    for (auto& st : states) {
        // Set directly instead of through Stop, so that no waiters are woken.
        st->stopped = true;
        st->observed = true; // a reset is not an error report
        st->DestroyFrames();
    }
    states.clear();
    s.fixedSteps = 0;
    s.endOfFramePasses = 0;
    s.dirty = false;
}

size_t Scheduler::Count() {
    size_t n = 0;
    for (auto& st : S().states)
        if (!st->done && !st->stopped) ++n;
    return n;
}

int64_t Scheduler::EndOfFramePasses() { return S().endOfFramePasses; }
int64_t Scheduler::FixedSteps() { return S().fixedSteps; }
void Scheduler::NoteFixedStep() { ++S().fixedSteps; }
void Scheduler::NoteEndOfFrame() { ++S().endOfFramePasses; }

Scheduler::UnobservedHandler Scheduler::SetUnobservedHandler(UnobservedHandler h) {
    auto prev = std::move(S().unobserved);
    S().unobserved = std::move(h);
    return prev;
}

void Scheduler::ReportUnobserved(std::exception_ptr e) {
    if (S().unobserved) {
        S().unobserved(e);
        return;
    }
    Debug::LogException(e, "unobserved task exception");
}

// ---------------------------------------------------------------- Coroutine handle

bool Coroutine::IsRunning() const {
    auto s = _state.lock();
    return s && !s->done && !s->stopped;
}
// An expired state counts as done, because the list drops its reference after a routine has ended.
bool Coroutine::IsDone() const {
    auto s = _state.lock();
    return !s || s->done || s->stopped;
}
void Coroutine::Stop() const {
    if (auto s = _state.lock()) Scheduler::Stop(s.get());
}

} // namespace engine
