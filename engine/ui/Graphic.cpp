/*
 * Holds what drawn UI elements share: a base colour, a time-based tint and the mesh build. Nothing
 * ticks the fade; Tint works it out from the clock whenever it is read, and VertexColor multiplies
 * it into the colour. BuildMesh lets the subclass fill the mesh through OnPopulateMesh, then
 * passes it to the modifiers on the same object.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <memory>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IMeshModifier.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::SetColor(const glm::vec4& c) { _color = c; }
void Graphic::SetAlpha(float a) {
    glm::vec4 c = Color();
    c.a = a;
    SetColor(c);
}

double Graphic::Now(bool unscaled) const { return unscaled ? Time::UnscaledTime() : Time::TimeSinceStart(); }

glm::vec4 Graphic::Tint() const {
    if (_fadeDuration <= 0.0f) return _tintTo;
    // Fading alpha from 1 to 0.5 over 2 seconds, 0.5 seconds in: t is 0.25 and alpha is 0.875.
    double t = (Now(_fadeUnscaled) - _fadeStart) / _fadeDuration;
    if (t >= 1.0) return _tintTo;
    if (t <= 0.0) return _tintFrom;
    return glm::mix(_tintFrom, _tintTo, static_cast<float>(t));
}

void Graphic::CrossFadeColor(const glm::vec4& target, float duration, bool ignoreTimeScale, bool useAlpha,
                             bool useRgb) {
    // Read before the fade fields change, since Tint depends on them; starting from the current
    // value keeps an interrupted fade from jumping.
    glm::vec4 current = Tint();
    glm::vec4 to = current;
    if (useRgb) to = glm::vec4(glm::vec3(target), to.a);
    if (useAlpha) to.a = target.a;
    _tintFrom = current;
    _tintTo = to;
    _fadeUnscaled = ignoreTimeScale;
    _fadeStart = Now(ignoreTimeScale);
    _fadeDuration = std::max(0.0f, duration);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(glm::vec4(1.0f, 1.0f, 1.0f, alpha), duration, ignoreTimeScale, true, false);
}

RectTransform* Graphic::GetRectTransform() const { return GetTransform() ? GetTransform()->As<RectTransform>() : nullptr; }

Canvas* Graphic::GetCanvas() const { return GetGameObject() ? Canvas::RootCanvasOf(GetGameObject()) : nullptr; }

void Graphic::BuildMesh(UiMesh& out) {
    out.Clear();
    // Image and RawImage use GetRectTransform unchecked in OnPopulateMesh, so this guard must come
    // first.
    if (!GetRectTransform()) return;
    OnPopulateMesh(out);
    // Modifiers may add components while running; iterate over a snapshot.
    auto comps = GetGameObject()->Components();
    for (auto& c : comps) {
        if (c->IsDestroyed()) continue;
        auto* mod = dynamic_cast<IMeshModifier*>(c.get());
        if (!mod) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->Enabled()) continue;
        mod->ModifyMesh(out);
    }
}

bool Graphic::IsRaycastLocationValid(glm::vec2 localPoint) const {
    auto* rt = GetRectTransform();
    return rt && rt->Rect().Contains(localPoint);
}

} // namespace engine
