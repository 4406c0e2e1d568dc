/*
 * Builds pieces of UI from code. Box and Fill each create a game object with a RectTransform under
 * the given parent, and Paint and Label then add an image or a text to the object behind such a
 * rect. Nothing is kept here between calls, so the returned pointer is the caller's handle for
 * further changes.
 */
#include "sdk/ui/OverlayKit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sdk::ui {

using engine::RectTransform;

RectTransform* Box(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    auto* go = engine::GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(go->GetTransform());
    // With both anchors on one point, the size delta below is the rect's own size, whatever the
    // parent measures.
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

RectTransform* Fill(const std::string& name, engine::Transform* parent) {
    auto* go = engine::GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(go->GetTransform());
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt->SetAnchoredPosition({0.0f, 0.0f});
    // The anchors sit on the parent's corners, so the size delta counts as extra size: zero fits
    // the parent exactly.
    rt->SetSizeDelta({0.0f, 0.0f});
    return rt;
}

engine::Image* Paint(RectTransform* rt, glm::vec4 color) {
    auto* img = rt->GetGameObject()->AddComponent<engine::Image>();
    img->SetColor(color);
    return img;
}

engine::Text* Label(RectTransform* rt, const std::string& text, float size, glm::vec4 color, bool bold) {
    auto* t = rt->GetGameObject()->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetBold(bold);
    t->SetColor(color);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    t->SetRaycastTarget(false);
    return t;
}

} // namespace sdk::ui
