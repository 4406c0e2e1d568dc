#pragma once
#include <functional>
#include <vector>

namespace engine {

// Progress of an asynchronous load or unload. IsDone() turns true in a later frame than the
// request; `completed` callbacks run at that moment.
class AsyncOperation {
public:
    bool IsDone() const { return _done; }
    float Progress() const { return _done ? 1.0f : _progress; }
    void OnCompleted(std::function<void()> fn) {
        if (_done) fn(); else _completed.push_back(std::move(fn));
    }
    // For producers (scene manager, resources).
    void SetProgress(float p) { _progress = p; }
    void Complete() {
        if (_done) return;
        _done = true;
        auto callbacks = std::move(_completed);
        for (auto& fn : callbacks) fn();
    }

private:
    bool _done = false;
    float _progress = 0.0f;
    std::vector<std::function<void()>> _completed;
};

} // namespace engine
