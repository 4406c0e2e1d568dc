#pragma once
#include <functional>
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/TextBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "support/EngineTest.h"

namespace uitest {

// A UI world on a 1080 x 1920 screen (scale 1: canvas units are pixels) with the event system.
class UiTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        cstest::EngineTest::SetUp();
        engine::EventSystem::Install();
        engine::Text::ClearSpriteAssets();
        engine::TextBackend::Set(nullptr);
    }
    void TearDown() override {
        engine::Text::ClearSpriteAssets();
        engine::TextBackend::Set(nullptr);
        cstest::EngineTest::TearDown();
    }

    engine::Canvas* MakeCanvas(int sortingOrder = 0, const std::string& name = "Canvas") {
        return engine::Canvas::Create(name, sortingOrder);
    }

    static engine::RectTransform* Rect(engine::GameObject* go) {
        return static_cast<engine::RectTransform*>(go->GetTransform());
    }

    // A UI object anchored at the parent's lower-left corner with its centre at `center`:
    // on a root canvas at scale 1 that is a screen pixel position.
    engine::GameObject* MakeNode(engine::Transform* parent, const std::string& name, glm::vec2 center, glm::vec2 size) {
        auto* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
        auto* rt = Rect(go);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(center);
        return go;
    }
    template <class T = engine::Image>
    T* Make(engine::Transform* parent, const std::string& name, glm::vec2 center, glm::vec2 size) {
        return MakeNode(parent, name, center, size)->AddComponent<T>();
    }

    // One frame with raw input injected after the frame's input reset (mouse, wheel).
    void FrameWith(const std::function<void()>& inject) {
        engine::Input::BeginFrame(dt);
        inject();
        engine::World::Frame(dt);
    }
    void Tap(glm::vec2 p, int finger = 0) {
        TouchDown(finger, p);
        Step();
        TouchUp(finger, p);
        Step();
    }
};

// Fixed-advance metrics that differ from the built-in estimate: 10 units per glyph at size 20
// (scaling with size), bold 20% wider; rasterising returns a w x h texture and is counted.
class FakeTextBackend : public engine::TextBackend {
public:
    int rasterCalls = 0;
    std::vector<std::string> rasterised;
    glm::vec2 Measure(const std::string& s, const engine::FontStyle& st) override {
        size_t glyphs = 0;
        for (unsigned char c : s)
            if ((c & 0xC0) != 0x80) ++glyphs;
        return {float(glyphs) * Advance(st), LineHeight(st)};
    }
    float LineHeight(const engine::FontStyle& st) override { return st.size * 1.5f; }
    float Ascent(const engine::FontStyle& st) override { return st.size; }
    engine::TexturePtr Rasterize(const std::string& s, const engine::FontStyle& st) override {
        ++rasterCalls;
        rasterised.push_back(s);
        if (s.empty()) return nullptr;
        glm::vec2 m = Measure(s, st);
        return engine::Texture::Create(std::max(1, int(m.x)), std::max(1, int(m.y)));
    }
    static float Advance(const engine::FontStyle& st) { return st.size * 0.5f * (st.bold ? 1.2f : 1.0f); }
};

inline std::string Vec(glm::vec2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }

} // namespace uitest
