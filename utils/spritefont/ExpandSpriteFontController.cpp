/*
 * Builds a centred row of glyph objects under this object and lists their renderers in
 * FontRenderers, which the base class then draws on. The template serves as the first slot and
 * CopyOfTemplate supplies the others. Resize removes the copies, keeps the template and builds the
 * row again.
 */
#include "utils/spritefont/ExpandSpriteFontController.h"

#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"

namespace Vantor::VTUL::Utils {

void ExpandSpriteFontController::Awake() {
    CreateFontObject();
    SpriteFontController::Awake();
}

void ExpandSpriteFontController::CreateFontObject() {
    // Emptied before the template check, so a missing template leaves no slots rather than stale
    // ones.
    FontRenderers.clear();
    engine::GameObject* templ = TemplateFontSprite.Get();
    if (!templ) return;
    for (int i = 0; i < ExpandCount; ++i) {
        engine::GameObject* glyph = i == 0 ? templ : CopyOfTemplate(templ);
        engine::Transform* t = glyph->GetTransform();
        t->SetParent(GetTransform(), false);
        // Copies are set to the identity rotation; the template keeps its own.
        if (i > 0) t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Half the row's span is subtracted to centre it: 5 slots 0.5 apart run from 0 - 1 = -1 to
        // 2 - 1 = 1.
        const float x = ObjectWidth * static_cast<float>(i) - ObjectWidth * static_cast<float>(ExpandCount - 1) * 0.5f;
        t->SetLocalPosition({x, 0.0f, 0.0f});
        // Added even when the glyph has no renderer, so that list index and slot number stay
        // equal; the layout skips empty entries.
        FontRenderers.emplace_back(glyph->GetComponent<engine::SpriteRenderer>());
    }
}

void ExpandSpriteFontController::DestroyFontObject() {
    engine::GameObject* templ = TemplateFontSprite.Get();
    // A copy of the list is walked, so children leaving the parent meanwhile do not disturb the
    // loop.
    const std::vector<engine::Transform*> children = GetTransform()->Children();
    for (engine::Transform* child : children) {
        engine::GameObject* go = child->GetGameObject();
        if (go == templ) continue;
        go->SetActive(false);
        engine::Object::Destroy(go);
    }
}

void ExpandSpriteFontController::Resize(int size) {
    if (size == ExpandCount) return;
    // The count is stored first because CreateFontObject reads it. Destroying has to come before
    // creating, or the new copies would be removed with the old.
    ExpandCount = size;
    DestroyFontObject();
    CreateFontObject();
}

engine::GameObject* ExpandSpriteFontController::CopyOfTemplate(engine::GameObject* templ) {
    if (!templ->PrefabName().empty()) return engine::Prefab::Instantiate(templ, GetTransform(), false);
    engine::GameObject* copy = engine::GameObject::Create(templ->Name(), GetTransform());
    copy->SetLayer(templ->Layer());
    copy->SetTag(templ->Tag());
    copy->GetTransform()->SetLocalScale(templ->GetTransform()->LocalScale());
    if (const auto* source = templ->GetComponent<engine::SpriteRenderer>()) {
        auto* renderer = copy->AddComponent<engine::SpriteRenderer>(source->sprite);
        renderer->color = source->color;
        renderer->flipX = source->flipX;
        renderer->flipY = source->flipY;
        renderer->sortingOrder = source->sortingOrder;
    }
    copy->SetActive(templ->ActiveSelf());
    return copy;
}

} // namespace Vantor::VTUL::Utils
