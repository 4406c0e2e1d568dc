#pragma once
#include "engine/routine/CoroutineLib.h"
#include <exception>
#include <utility>
#include "engine/routine/RoutineState.h"
#include "engine/routine/Scheduler.h"

namespace engine {

// A coroutine hosted by a behaviour (Behaviour::StartCoroutine), or awaited inline by another
// routine or task (`co_await Child();` runs Child at once and resumes the caller when it ends;
// its exception propagates to the caller). Lazy: nothing runs until started or awaited.
class Routine {
public:
    struct promise_type : PromiseBase {
        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.parent) {
                    // Hand control back to the awaiting coroutine in the same pass.
                    p.state->stack.pop_back();
                    return p.parent;
                }
                p.state->done = true;
                if (p.error && !p.state->error) p.state->error = p.error;
                return co::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { if (_h) _h.destroy(); _h = std::exchange(o._h, {}); }
        return *this;
    }
    ~Routine() { if (_h) _h.destroy(); }
    explicit operator bool() const { return static_cast<bool>(_h); }
    // Gives up ownership of the frame (to the scheduler).
    Handle Release() { return std::exchange(_h, {}); }

    // Awaiting a routine runs it inline as a child of the awaiting coroutine.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        template <class P>
        co::coroutine_handle<> await_suspend(co::coroutine_handle<P> parent) noexcept {
            auto& cp = child.promise();
            cp.state = parent.promise().state;
            cp.parent = parent;
            cp.state->stack.push_back(child);
            return child;
        }
        void await_resume() {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    Awaiter operator co_await() && { return Awaiter{_h}; }

private:
    Handle _h;
};

} // namespace engine
