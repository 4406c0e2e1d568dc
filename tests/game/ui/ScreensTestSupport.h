#pragma once
#include <string>
#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/TextBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioManager.h"
#include "support/EngineTest.h"

namespace screenstest {

// The game's screen layouts on a 1080 x 1920 canvas, with the UI event system and the built-in
// text estimate.
class ScreensTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        cstest::EngineTest::SetUp();
        engine::Application::SetAssetsPath(CS_ASSETS_DIR);
        engine::EventSystem::Install();
        engine::TextBackend::Set(nullptr);
        canvas = engine::Canvas::Create("TestCanvas")->GetGameObject();
    }
    void TearDown() override {
        // The sound switch writes these; the audio layer registers its reset only once it wakes.
        AudioManager::ResetStatics();
        cstest::EngineTest::TearDown();
    }

    // Runs a layout builder as one build, so its components wake once it is complete.
    template <class F> auto Build(F&& f) {
        decltype(f()) out{};
        engine::World::Build([&] { out = f(); });
        return out;
    }

    // A descendant by name, hidden ones included.
    static engine::GameObject* Child(const engine::GameObject* root, const std::string& name) {
        engine::Transform* found = root->GetTransform()->FindDeep(name);
        return found ? found->GetGameObject() : nullptr;
    }
    static engine::GameObject* Child(const engine::Component* root, const std::string& name) {
        return Child(root->GetGameObject(), name);
    }

    static glm::vec2 ScreenCenter(const engine::GameObject* go) {
        glm::vec3 c[4];
        static_cast<engine::RectTransform*>(go->GetTransform())->GetWorldCorners(c);
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    void TapAt(glm::vec2 p) {
        TouchDown(0, p);
        Step();
        TouchUp(0, p);
        Step();
    }
    void Tap(const engine::GameObject* go) { TapAt(ScreenCenter(go)); }

    engine::GameObject* canvas = nullptr;
};

} // namespace screenstest
