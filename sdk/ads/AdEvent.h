#pragma once
#include <algorithm>
#include <functional>
#include <vector>

namespace sdk::ads {

// One kind of report the network sends. Handlers run in subscription order; a handler may
// subscribe or unsubscribe (itself included) while the report is being delivered: removals take
// effect at once, additions from the next report.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns a token for Remove.
    int Add(Handler handler) {
        const int token = _nextToken++;
        _handlers.push_back({token, std::move(handler)});
        return token;
    }
    bool Remove(int token) {
        auto it = std::find_if(_handlers.begin(), _handlers.end(), [&](const Entry& e) { return e.token == token; });
        if (it == _handlers.end()) return false;
        _handlers.erase(it);
        return true;
    }
    void Clear() { _handlers.clear(); }
    int Count() const { return static_cast<int>(_handlers.size()); }

    void Invoke(Args... args) const {
        const auto snapshot = _handlers;
        for (const Entry& e : snapshot)
            if (Has(e.token) && e.handler) e.handler(args...);
    }

private:
    struct Entry {
        int token;
        Handler handler;
    };
    bool Has(int token) const {
        return std::any_of(_handlers.begin(), _handlers.end(), [&](const Entry& e) { return e.token == token; });
    }
    std::vector<Entry> _handlers;
    int _nextToken = 1;
};

} // namespace sdk::ads
