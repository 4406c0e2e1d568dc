#pragma once
#include "engine/routine/CoroutineLib.h"
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include "engine/routine/RoutineState.h"
#include "engine/routine/Scheduler.h"

namespace engine {

namespace detail {
template <class T> struct TaskValue {
    std::optional<T> value;
    template <class U> void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
};
template <> struct TaskValue<void> {
    void return_void() {}
};
} // namespace detail

// An awaitable task, started at once when called (it runs up to its first wait inside the
// call). Drop the Task (or call Forget) to leave it running fire-and-forget; an exception it
// ends with is then reported once through Scheduler's unobserved-error path. `co_await task`
// from a routine or task waits for it and returns its value or rethrows its exception.
template <class T = void>
class Task {
public:
    struct promise_type : PromiseBase, detail::TaskValue<T> {
        Task get_return_object() {
            auto h = co::coroutine_handle<promise_type>::from_promise(*this);
            auto owner = Scheduler::Add(h, nullptr, true);
            state = owner.get();
            return Task(std::move(owner), h);
        }
        struct StartAwaiter {
            RoutineState* s;
            bool await_ready() noexcept { return false; }
            void await_suspend(co::coroutine_handle<>) noexcept {
                // Eager start: run the body now, under the scheduler's bookkeeping. The frame
                // may finish inside Run; nothing below may touch it.
                Scheduler::Run(s);
            }
            void await_resume() noexcept {}
        };
        StartAwaiter initial_suspend() noexcept { return {state}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(co::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.error) p.state->error = p.error;
                p.state->done = true;
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Task() = default;
    bool IsDone() const { return _state && _state->done; }
    bool IsFaulted() const { return _state && _state->done && _state->error; }
    bool Valid() const { return static_cast<bool>(_state); }
    // Leaves the task running on its own; its unobserved error will be reported.
    void Forget() { _state.reset(); _h = {}; }
    std::weak_ptr<RoutineState> State() const { return _state; }

    // Takes the result of a finished task (rethrowing its error). Marks it observed.
    T GetResult() {
        _state->observed = true;
        if (_state->error) std::rethrow_exception(_state->error);
        if (!_state->done) throw std::runtime_error("task was stopped before it finished");
        if constexpr (!std::is_void_v<T>) return std::move(*_h.promise().value);
    }

    struct Awaiter {
        Task& task;
        bool await_ready() const noexcept { return !task._state || task._state->done; }
        template <class P>
        void await_suspend(co::coroutine_handle<P> awaiting) {
            RoutineState* me = awaiting.promise().state;
            task._state->waiters.push_back(me->weak_from_this());
            WaitRequest w;
            w.kind = WaitKind::Until;
            auto target = task._state;
            w.predicate = [target] { return target->done || target->stopped; };
            Scheduler::BeginWait(me, std::move(w));
        }
        T await_resume() {
            if (!task._state) throw std::runtime_error("awaiting an empty task");
            return task.GetResult();
        }
    };
    Awaiter operator co_await() & { return Awaiter{*this}; }
    // `co_await SomeTask()` on a temporary: keep the task alive in the awaiter.
    struct OwningAwaiter {
        Task task;
        bool await_ready() const noexcept { return !task._state || task._state->done; }
        template <class P> void await_suspend(co::coroutine_handle<P> awaiting) {
            Awaiter{task}.await_suspend(awaiting);
        }
        T await_resume() { return Awaiter{task}.await_resume(); }
    };
    OwningAwaiter operator co_await() && { return OwningAwaiter{std::move(*this)}; }

private:
    Task(std::shared_ptr<RoutineState> s, Handle h) : _state(std::move(s)), _h(h) {}
    std::shared_ptr<RoutineState> _state;
    Handle _h;
};

} // namespace engine
