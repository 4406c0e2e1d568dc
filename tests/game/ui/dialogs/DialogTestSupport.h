#pragma once
#include <string>
#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include "content/prefabs/DialogPrefabs.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/render/TextBackend.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

namespace dialogtest {

// The game's dialog and message prefabs over the real animator assets, with the UI event system
// and the built-in text estimate, on the default 1080 x 1920 screen.
class DialogUiTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        cstest::EngineTest::SetUp();
        engine::Application::SetAssetsPath(CS_ASSETS_DIR);
        engine::EventSystem::Install();
        engine::TextBackend::Set(nullptr);
        content::RegisterDialogPrefabs();
    }
    void TearDown() override {
        engine::Prefab::Clear();
        engine::Time::SetTimeScale(1.0f);
        cstest::EngineTest::TearDown();
    }

    // Centre of a UI object in screen pixels (bottom-left origin).
    static glm::vec2 ScreenCenter(const engine::GameObject* go) {
        glm::vec3 c[4];
        static_cast<engine::RectTransform*>(go->GetTransform())->GetWorldCorners(c);
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    void Tap(const engine::GameObject* go) {
        glm::vec2 p = ScreenCenter(go);
        TouchDown(0, p);
        Step();
        TouchUp(0, p);
        Step();
    }
};

} // namespace dialogtest
