#pragma once
#include <algorithm>
#include <functional>
#include <vector>

namespace engine {

// A list of listeners a widget notifies (a button's click, a toggle's new value).
// Listeners added or removed while the event is being invoked take effect from the next
// invocation, except that a removed listener is never called again.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        int id = _nextId++;
        _listeners.push_back({id, std::move(fn)});
        return id;
    }
    bool RemoveListener(int id) {
        auto it = std::find_if(_listeners.begin(), _listeners.end(), [&](const Entry& e) { return e.id == id; });
        if (it == _listeners.end()) return false;
        _listeners.erase(it);
        return true;
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(_listeners.size()); }

    void Invoke(Args... args) const {
        // A snapshot, so listeners may add or remove listeners (or themselves) safely.
        auto snapshot = _listeners;
        for (auto& e : snapshot) {
            if (!Contains(e.id) || !e.fn) continue;
            e.fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    bool Contains(int id) const {
        for (auto& e : _listeners)
            if (e.id == id) return true;
        return false;
    }
    std::vector<Entry> _listeners;
    int _nextId = 1;
};

} // namespace engine
