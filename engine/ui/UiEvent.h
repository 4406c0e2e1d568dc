#pragma once
#include <algorithm>
#include <functional>
#include <vector>
#include "engine/core/Ref.h"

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
        _listeners.push_back({id, std::move(fn), false, {}});
        return id;
    }
    // A listener that belongs to `owner`: it is not called once the owner is destroyed, and goes
    // from the list at the next invocation. fn receives the owner: AddListener(this, [](Shop& s) {
    // s.Buy(); }).
    template <class T, class F>
    int AddListener(T* owner, F fn) {
        int id = _nextId++;
        _listeners.push_back({id, WhileAlive(owner, std::move(fn)), true, Ref<const Object>(owner)});
        return id;
    }
    bool RemoveListener(int id) {
        auto it = std::find_if(_listeners.begin(), _listeners.end(), [&](const Entry& e) { return e.id == id; });
        if (it == _listeners.end()) return false;
        _listeners.erase(it);
        return true;
    }
    void RemoveAllListeners() { _listeners.clear(); }
    // Listeners still to be called: those of a destroyed owner no longer count.
    int ListenerCount() const {
        return static_cast<int>(std::count_if(_listeners.begin(), _listeners.end(), [](const Entry& e) { return !e.owned || e.owner; }));
    }

    void Invoke(Args... args) {
        std::erase_if(_listeners, [](const Entry& e) { return e.owned && !e.owner; });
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
        bool owned;
        Ref<const Object> owner;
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
