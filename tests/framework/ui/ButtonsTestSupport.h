#pragma once
#include <string>
#include <glm/glm.hpp>
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

namespace buttonstest {

// A UI world on the default 1080 x 1920 screen (canvas units are pixels) with the event system,
// so taps go through the real pointer path.
class ButtonsTest : public cstest::EngineTest {
protected:
    engine::Canvas* canvas = nullptr;

    void SetUp() override {
        cstest::EngineTest::SetUp();
        engine::EventSystem::Install();
        canvas = engine::Canvas::Create("Canvas");
    }

    // A UI object anchored at the canvas's lower-left corner with its centre at `center`
    // (a screen pixel position), `active` or built inactive for fields to be set first.
    engine::GameObject* Node(const std::string& name, glm::vec2 center, glm::vec2 size = {200, 100},
                             bool active = true, engine::Transform* parent = nullptr) {
        auto* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent ? parent : canvas->GetTransform());
        if (!active) go->SetActive(false);
        auto* rt = Rect(go);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(center);
        return go;
    }

    static engine::RectTransform* Rect(engine::GameObject* go) {
        return static_cast<engine::RectTransform*>(go->GetTransform());
    }

    static engine::SpritePtr MakeSprite(const std::string& name) {
        return engine::Sprite::FromTexture(engine::Texture::Create(8, 8), name);
    }

    void Tap(glm::vec2 p) {
        TouchDown(0, p);
        Step();
        TouchUp(0, p);
        Step();
    }
};

} // namespace buttonstest
