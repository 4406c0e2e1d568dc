#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace Vantor::VTUL::Utils {

// A list of void handlers called in subscription order: `+=` subscribes one more, `=` replaces
// them all with one. Invoking walks a copy, so a handler may subscribe or clear during the call
// (the change takes effect from the next invocation).
template <class... Args>
class MulticastEvent {
public:
    using Handler = std::function<void(Args...)>;

    MulticastEvent() = default;
    MulticastEvent(Handler h) { *this = std::move(h); }

    MulticastEvent& operator+=(Handler h) {
        if (h) _handlers.push_back(std::move(h));
        return *this;
    }
    MulticastEvent& operator=(Handler h) {
        _handlers.clear();
        return *this += std::move(h);
    }
    void Clear() { _handlers.clear(); }
    explicit operator bool() const { return !_handlers.empty(); }

    void operator()(Args... args) const {
        const auto handlers = _handlers;
        for (const auto& h : handlers) h(args...);
    }

private:
    std::vector<Handler> _handlers;
};

} // namespace Vantor::VTUL::Utils
