/*
 * Runs delayed callbacks and frame-by-frame animations, times code for debugging and formats
 * numbers and times as text. setTimeout fills a shared list that Update advances through
 * timeoutUpdate, once per frame however many instances exist. The routines keep their progress in
 * their own coroutine state, so several can run side by side. Functions that add to the shared
 * lists first make sure that ResetStatics is registered to empty them.
 */
#include "utils/util/Util.h"

#include <algorithm>
#include <charconv>
#include "engine/core/NumberText.h"
#include <cmath>
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/routine/Wait.h"
#include "engine/core/Statics.h"

namespace {

void RegisterReset() {
    // The initialiser of a static local runs once, so repeated calls register the reset a single
    // time.
    static const bool registered = (engine::Statics::Register(&Util::ResetStatics), true);
    (void)registered;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

} // namespace

void Util::ResetStatics() {
    TimeoutIDCounter = 0.0f;
    TimeoutList.clear();
    stopwatches.clear();
    // Back to the starting value, so that the next Update is not taken for a repeat within the
    // same frame.
    _lastAdvancedFrame = -1;
}

void Util::Update() {
    RegisterReset();
    const int64_t frame = engine::Time::FrameCount();
    if (frame == _lastAdvancedFrame) return;
    _lastAdvancedFrame = frame;
    timeoutUpdate(engine::Time::DeltaTime());
}

// ---- timeouts

void Util::setTimeout(std::function<void()> callback, float time, bool isTimeScale) {
    RegisterReset();
    Timeout t;
    t.timeoutManagerID = TimeoutIDCounter;
    TimeoutIDCounter += 1.0f;
    t.timeoutTime = time;
    t.callback = std::move(callback);
    t.isTimeScale = isTimeScale;
    TimeoutList.push_back(std::move(t));
}

void Util::timeoutUpdate(float dt) {
    const float scale = engine::Time::TimeScale();
    std::vector<size_t> fired;
    // By index and re-read each turn: callbacks may append to the list.
    for (size_t i = 0; i < TimeoutList.size(); ++i) {
        float d = dt;
        if (TimeoutList[i].isTimeScale) {
            // With the game frozen the scaled frame time says nothing; use the real one rather
            // than dividing zero by zero, which would leave the timeout unable ever to fire.
            d = scale > 0.0f ? dt / scale : engine::Time::UnscaledDeltaTime();
        }
        // A timeout added by a callback earlier in this pass also receives this frame's time at
        // once.
        TimeoutList[i].elapsedTime += d;
        if (TimeoutList[i].elapsedTime > TimeoutList[i].timeoutTime) {
            // Noted before the call, so the timeout is dropped even if its callback is empty or
            // throws.
            fired.push_back(i);
            auto callback = TimeoutList[i].callback; // the list may grow under the call
            if (!callback) continue;
            // An exception must not leave the loop, or the remaining timeouts would miss this
            // frame and the fired ones would stay in the list.
            try {
                callback();
            } catch (...) {
                engine::Debug::LogException(std::current_exception(), "timeout");
            }
        }
    }
    // Erased from the back so that the smaller indices stay valid: for 1 and 3, removing 1 first
    // would shift 3 to 2. This relies on callbacks not removing entries during the pass.
    for (auto it = fired.rbegin(); it != fired.rend(); ++it)
        TimeoutList.erase(TimeoutList.begin() + static_cast<std::ptrdiff_t>(*it));
}

// ---- routines

engine::Routine Util::PlayFuncAnimationRoutine(std::function<void(float)> func, float AnimationTime) {
    if (AnimationTime <= 0.0f) {
        func(1.0f);
        co_return;
    }
    float t = 0.0f;
    while (true) {
        // The clamp makes the last value exactly 1: with a time of 1 and frames of 0.4 the calls
        // get 0, 0.4, 0.8 and 1.
        const float r = Clamp01(t / AnimationTime);
        func(r);
        if (r >= 1.0f) co_return;
        t += engine::Time::DeltaTime();
        co_await engine::Wait::EndOfFrame();
    }
}

engine::Routine Util::ElapsedTimeRoutine(float endTime, UpdateFunc update) {
    float elapsed = 0.0f;
    while (true) {
        elapsed += engine::Time::DeltaTime();
        // min(1, NaN) is 1: a zero end time finishes at once.
        const float ratio = std::min(1.0f, elapsed / endTime);
        update(ratio);
        co_await engine::Wait::EndOfFrame();
        // Tested after the wait, so the routine finishes one end-of-frame wait after update(1),
        // and code awaiting it resumes only then.
        if (ratio >= 1.0f) co_return;
    }
}

engine::Routine Util::TickRoutine(float time, float interval, std::function<void()> callback) {
    float elapsed = 0.0f;
    // A time of 1 with an interval of 0.4 calls at 0, 0.4 and 0.8, then stops at 1.2. The nominal
    // interval is summed, not the time really waited, so the frame rate does not change the number
    // of calls. A time of 0 makes no call.
    while (elapsed < time) {
        callback();
        if (interval > 0.0f) {
            elapsed += interval;
            co_await engine::Wait::Seconds(interval);
        } else {
            // Adding a non-positive interval would never reach time: count the frames' time instead.
            co_await engine::Wait::NextFrame();
            // Added after the wait, so it is the new frame's time that counts.
            elapsed += engine::Time::DeltaTime();
        }
    }
}

engine::Routine Util::SetTimeoutRoutine(std::function<void()> callback, float AnimationTime) {
    co_await engine::Wait::Seconds(AnimationTime);
    callback();
}

engine::Routine Util::SetIntervalRoutine(float interval, std::function<void()> callback) {
    while (true) {
        callback();
        co_await engine::Wait::Seconds(interval);
    }
}

// ---- performance timers

void Util::performanceTime(const std::string& key) {
    RegisterReset();
    if (stopwatches.contains(key)) {
        engine::Debug::LogWarning("performanceTime: " + key + " is already running");
        return;
    }
    stopwatches.emplace(key, std::chrono::steady_clock::now());
}

void Util::performanceTimeEnd(const std::string& key) {
    auto it = stopwatches.find(key);
    if (it == stopwatches.end()) return;
    // The cast truncates, so 1.9 ms is logged as 1ms. The start time is read here, before the
    // erase invalidates the iterator.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - it->second);
    stopwatches.erase(it);
    engine::Debug::Log(key + " : " + std::to_string(ms.count()) + "ms");
}

// ---- text

void Util::Log(const std::string& log, const std::string& Color) {
    engine::Debug::Log("<color=" + Color + ">" + log + "</color>");
}

std::string Util::FormatGeneral(float value) {
    char buf[32];
    auto res = engine::num::ToChars(buf, buf + sizeof buf, value);
    // The text ends at res.ptr, so the string is built from that range and needs no terminator.
    return std::string(buf, res.ptr);
}

std::string Util::zerofillText(const std::string& text, int digits) {
    const size_t n = static_cast<size_t>(std::max(digits, 1));
    // Putting n zeros in front guarantees at least n characters, so the subtraction below cannot
    // wrap around. For 2 digits "7" becomes "007" and then "07", while "123" becomes "00123" and
    // then "23".
    const std::string padded = std::string(n, '0') + text;
    return padded.substr(padded.size() - n);
}

std::string Util::zerofillText(float value, int digits) { return zerofillText(FormatGeneral(value), digits); }

std::string Util::GetFormattedTimeHMS(float seconds) {
    // Each part is floored to a whole number so that no decimals reach the padding: 3725 seconds
    // give 1, 2 and 5, hence "01:02:05".
    const float h = std::floor(seconds / 3600.0f);
    const float m = std::floor(std::fmod(seconds, 3600.0f) / 60.0f);
    const float s = std::floor(std::fmod(seconds, 60.0f));
    return zerofillText(h, 2) + ":" + zerofillText(m, 2) + ":" + zerofillText(s, 2);
}

std::string Util::GetFormattedTimeMS(float seconds) {
    // Minutes are not wrapped at the hour: 3725 seconds read "62:05".
    const float m = std::floor(seconds / 60.0f);
    const float s = std::floor(std::fmod(seconds, 60.0f));
    return zerofillText(m, 2) + ":" + zerofillText(s, 2);
}

// ---- lock lists

bool Util::LockData::IsLock(int id) const {
    return std::find(LockList.begin(), LockList.end(), id) != LockList.end();
}

bool Util::UnlockData::IsLock(int id) const {
    // The opposite test to LockData: a missing id is locked, so an empty list locks everything
    // here and nothing there.
    return std::find(UnlockList.begin(), UnlockList.end(), id) == UnlockList.end();
}

void Util::UnlockData::Unlock(int id) {
    // IsLock is true exactly when the id is missing, which keeps the list free of duplicates.
    if (IsLock(id)) UnlockList.push_back(id);
}
