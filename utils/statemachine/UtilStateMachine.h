#pragma once
#include <algorithm>
#include <cmath>
#include <concepts>
#include <functional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "utils/debug/TypeName.h"

// A value-keyed state tracker for one object (usually keyed by an enum): the current and previous
// state, frames and time spent in the current state, numbered sub-states (0 is the preparation
// step), one-shot flags and a random number per state, and callbacks around each change.
//
// The owner calls Update(dt) once per frame. Everything "per state" starts anew at each change
// of state and at NextSubState / StartOver; UnscaledElapsedTime only ever grows.
//
// A state's debug text is its operator<< when T has one, else the number of an enum.
template <class T>
class UtilStateMachine {
public:
    using DoChangeStateFunc = std::function<void(T prevState, T currentState)>;

    DoChangeStateFunc BeforeChangeStateFunc; // (values before the change)
    DoChangeStateFunc AfterChangeStateFunc;  // (values after the change)
    bool isDebug = false;
    std::string DebugObjectName;

    int FrameCounter = 0;
    float ElapsedTime = 0.0f;         // scaled seconds in this state
    float UnscaledElapsedTime = 0.0f; // real seconds since construction

    explicit UtilStateMachine(T firstState) : _currentState(firstState), _prevState(firstState) {}

    const T& CurrentState() const { return _currentState; }
    const T& PrevState() const { return _prevState; }

    // Nothing at all happens when `state` is already the current one.
    void ChangeState(T state) {
        if (_currentState == state) return;
        if (BeforeChangeStateFunc) BeforeChangeStateFunc(_prevState, _currentState);
        _prevState = _currentState;
        _currentState = state;
        if (AfterChangeStateFunc) AfterChangeStateFunc(_prevState, _currentState);
        ResetStateValues(false);
        _subStateCount = 0;
        if (isDebug) StateDebugLog();
    }

    bool IsCurrentState(const T& state) const { return _currentState == state; }

    void Update(float dt) {
        ElapsedTime += dt;
        UnscaledElapsedTime += engine::Time::UnscaledDeltaTime();
        FrameCounter += 1;
    }

    // True during the first updated frame of a state.
    bool FirstFrame() const { return FrameCounter == 1; }

    // True on the first read after each reset, false on later reads.
    bool IsFirst() {
        const bool first = _isFirst;
        _isFirst = false;
        return first;
    }

    // True the first time `id` is asked since the last reset.
    bool IsOnce(int id) {
        if (std::find(_onceFlagList.begin(), _onceFlagList.end(), id) != _onceFlagList.end()) return false;
        _onceFlagList.push_back(id);
        return true;
    }

    // A number in [0, 1) that stays the same for the whole state.
    float Rand() {
        if (_rand < 0.0f) _rand = Draw();
        return _rand;
    }

    bool IsPrepare() const { return _subStateCount == 0; }
    int SubStateCount() const { return _subStateCount; }

    void NextSubState() {
        ResetStateValues(isDebug);
        _subStateCount += 1;
    }
    void EndPrepare() { NextSubState(); }
    void StartOver() {
        ResetStateValues(isDebug);
        _subStateCount = 0;
    }

    void StateDebugLog() const {
        std::string line;
        if (!DebugObjectName.empty()) line = DebugObjectName + " \n";
        line += ShortTypeName() + " : " + StateText(_currentState) + " - resetcount : " + std::to_string(_subStateCount);
        engine::Debug::Log(line);
    }

private:
    void ResetStateValues(bool withDebugLine) {
        _isFirst = true;
        FrameCounter = 0;
        ElapsedTime = 0.0f;
        _rand = Draw();
        _onceFlagList.clear();
        if (withDebugLine) StateDebugLog();
    }

    static float Draw() {
        const float r = std::uniform_real_distribution<float>(0.0f, 1.0f)(engine::Random::Generator());
        // The float distribution can round up to its upper bound; keep the range half-open.
        return r < 1.0f ? r : std::nextafter(1.0f, 0.0f);
    }

    // The type's own name, without its namespaces or enclosing classes.
    static std::string ShortTypeName() {
        const std::string full = Vantor::VTUL::Utils::TypeName::Of<T>();
        int depth = 0;
        for (size_t i = full.size(); i-- > 0;) {
            const char c = full[i];
            if (c == '>') ++depth;
            else if (c == '<') --depth;
            else if (c == ':' && depth == 0) return full.substr(i + 1);
        }
        return full;
    }

    static std::string StateText(const T& state) {
        if constexpr (requires(std::ostream& os, const T& s) { os << s; }) {
            std::ostringstream os;
            os << state;
            return os.str();
        } else if constexpr (std::is_enum_v<T>) {
            return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<T>>(state)));
        } else {
            return Vantor::VTUL::Utils::TypeName::Of<T>();
        }
    }

    T _currentState;
    T _prevState;
    float _rand = -1.0f;
    std::vector<int> _onceFlagList;
    bool _isFirst = true;
    int _subStateCount = 0;
};
