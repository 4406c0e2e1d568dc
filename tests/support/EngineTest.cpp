#include "support/EngineTest.h"

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/routine/Scheduler.h"
#include "support/ResetHooks.h"

namespace cstest {

void ResetAllStatics() {
    engine::World::Reset();
    engine::ResetApplicationState();
    engine::Debug::SetEnabled(true);
    engine::Scheduler::SetUnobservedHandler({});
    engine::Random::InitState(12345);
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
    ResetAllStatics();
    engine::Debug::SetSink(std::move(_prevSink));
}

void EngineTest::Step(int n) {
    for (int i = 0; i < n; ++i) engine::World::Frame(dt);
}

void EngineTest::StepSeconds(double seconds) {
    double t = 0.0;
    while (t + 1e-9 < seconds) {
        engine::World::Frame(dt);
        t += dt;
    }
}

bool EngineTest::StepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        engine::World::Frame(dt);
    }
    return pred();
}

bool EngineTest::HasLog(const std::string& fragment) const {
    for (auto& l : logs)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace cstest
