/*
 * Gives each test a freshly reset engine and moves it forward one fixed-length frame at a time.
 * Scripted touches wait in a queue that the next Step() empties, and the other stepping helpers
 * all advance through Step(). Log lines go to the fixture from SetUp until TearDown hands the
 * previous sink back.
 */
#include "support/EngineTest.h"

#include <chrono>
#include <memory>
#include <thread>
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Scheduler.h"
#include "platform/headless/HeadlessDevice.h"
#include "support/ResetHooks.h"

namespace cstest {

void ResetAllStatics() {
    engine::World::Reset();
    engine::ResetApplicationState();
    engine::Debug::SetEnabled(true);
    engine::Scheduler::SetUnobservedHandler({});
    // A fixed seed gives each test the same random sequence.
    engine::Random::InitState(12345);
    engine::Input::ResetStatics();
    engine::Screen::ResetStatics();
    engine::Resources::ResetStatics();
    // Links and pulses are recorded, never sent to the machine's browser or rumble pad.
    engine::Device::SetBackend(std::make_unique<platform::HeadlessDevice>());
    RunResetHooks();
}

void EngineTest::SetUp() {
    ResetAllStatics();
    _prevSink = engine::Debug::SetSink([this](engine::LogLevel level, const std::string& msg) {
        const char* l = level == engine::LogLevel::Error ? "error" : level == engine::LogLevel::Warning ? "warning" : "info";
        logs.push_back(std::string(l) + ": " + msg);
    });
}

void EngineTest::TearDown() {
    // Runs while the fixture's sink is still installed, so anything logged by the reset lands in
    // logs, not in the previous sink.
    ResetAllStatics();
    engine::Debug::SetSink(std::move(_prevSink));
}

void EngineTest::Step(int n) {
    for (int i = 0; i < n; ++i) {
        engine::Input::BeginFrame(dt);
        // Touches run after BeginFrame and before World::Frame, so the world sees them in this
        // frame. In Step(3) they all arrive in the first frame.
        auto input = std::move(_pendingInput);
        _pendingInput.clear();
        for (auto& fn : input) fn();
        engine::World::Frame(dt);
    }
}

void EngineTest::TouchDown(int f, glm::vec2 p) { _pendingInput.push_back([=] { engine::Input::TouchDown(f, p); }); }
void EngineTest::TouchMove(int f, glm::vec2 p) { _pendingInput.push_back([=] { engine::Input::TouchMove(f, p); }); }
void EngineTest::TouchUp(int f, glm::vec2 p) { _pendingInput.push_back([=] { engine::Input::TouchUp(f, p); }); }

void EngineTest::StepSeconds(double seconds) {
    double t = 0.0;
    // The small margin avoids an extra frame when the summed dt ends a rounding error short; 0.5
    // seconds at 1/60 takes 30 frames.
    while (t + 1e-9 < seconds) {
        Step();
        t += dt;
    }
}

bool EngineTest::StepUntil(const std::function<bool()>& pred, int maxFrames) {
    // The condition is tested before each frame, so one that already holds costs no frames, and
    // once more after the last.
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Step();
    }
    return pred();
}

bool EngineTest::StepUntilLoaded(const std::function<bool()>& done) {
    return StepUntil([&] {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return false;
    }, 3000);
}

// Matches against "level: text", so a fragment may include the level, as in "warning: LinkOpener".
bool EngineTest::HasLog(const std::string& fragment) const {
    for (auto& l : logs)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace cstest
