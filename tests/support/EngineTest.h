#pragma once
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include "engine/core/Debug.h"

namespace cstest {

// Resets every process-wide static (engine world, scheduler, time, game records) so each test
// starts from a clean process. Safe to call any number of times.
void ResetAllStatics();

// Fixture for tests that drive the headless world frame by frame with a fixed delta.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `n` frames of `dt` seconds (default 1/60).
    void Step(int n = 1);
    // Runs frames until `seconds` of real frame time have passed.
    void StepSeconds(double seconds);
    // Runs frames until pred() is true or maxFrames pass; returns whether pred held.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 10000);
    // The same for async loads, whose files are read on the engine's worker thread, so frames
    // alone do not move a load on: the worker gets a moment between frames (up to 3000 frames).
    bool StepUntilLoaded(const std::function<bool()>& done);

    // Scripted touches, delivered at the start of the next Step (screen pixels, bottom-left origin).
    void TouchDown(int finger, glm::vec2 pos);
    void TouchMove(int finger, glm::vec2 pos);
    void TouchUp(int finger, glm::vec2 pos);

    float dt = 1.0f / 60.0f;
    // Every log line written during the test, "level: text".
    std::vector<std::string> logs;
    bool HasLog(const std::string& fragment) const;

private:
    engine::Debug::Sink _prevSink;
    std::vector<std::function<void()>> _pendingInput;
};

} // namespace cstest
