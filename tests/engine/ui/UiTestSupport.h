#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>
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
        engine::Text::ResetStatics();
        engine::TextBackend::Set(nullptr);
    }
    void TearDown() override {
        engine::Text::ResetStatics();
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
// (scaling with size), bold 20% wider, "AV" kerned a fifth of an advance closer; rasterising
// returns a w x h texture and is counted.
//
// With `glyphs` on it also gives single glyphs for the atlas: a block one advance wide less a
// pixel each side, rising 0.7 of the size above the baseline and 0.2 below, its alpha naming
// the code point. Code points in `missing` have no glyph. Glyph requests are counted too.
class FakeTextBackend : public engine::TextBackend {
public:
    explicit FakeTextBackend(bool glyphs = false) : glyphs(glyphs) {}
    bool glyphs;
    std::set<char32_t> missing;
    int rasterCalls = 0;
    std::vector<std::string> rasterised;
    int glyphCalls = 0;
    std::vector<float> glyphSizes; // the pixel size of each glyph request

    glm::vec2 Measure(const std::string& s, const engine::FontStyle& st) override {
        size_t n = 0, kerned = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
            if (i > 0 && s[i - 1] == 'A' && s[i] == 'V') ++kerned;
        }
        return {float(n) * Advance(st) + float(kerned) * Kern(st), LineHeight(st)};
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
    bool RasterizeGlyph(char32_t cp, const engine::FontStyle& st, engine::GlyphBitmap& out) override {
        if (!glyphs) return false;
        ++glyphCalls;
        glyphSizes.push_back(st.size);
        if (missing.count(cp)) return false;
        out.advance = Advance(st);
        if (cp == ' ') return true;
        out.left = 1;
        out.width = int(Advance(st)) - 2;
        out.top = int(st.size * 0.7f);
        out.height = out.top + int(st.size * 0.2f);
        out.rgba.assign(size_t(out.width) * size_t(out.height) * 4, 255);
        for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = GlyphAlpha(cp);
        return true;
    }
    float Kerning(char32_t a, char32_t b, const engine::FontStyle& st) override {
        return glyphs && a == 'A' && b == 'V' ? Kern(st) : 0.0f;
    }
    static float Advance(const engine::FontStyle& st) { return st.size * 0.5f * (st.bold ? 1.2f : 1.0f); }
    static float Kern(const engine::FontStyle& st) { return -0.2f * Advance(st); }
    static uint8_t GlyphAlpha(char32_t cp) { return uint8_t(1 + cp % 255); }
};

inline std::string Vec(glm::vec2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }

} // namespace uitest
