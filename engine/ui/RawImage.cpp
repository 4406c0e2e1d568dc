/*
 * Draws a texture, or the part _uvRect selects, as one quad over the whole rect, and can size the
 * rect to that part.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::SetNativeSize() {
    auto* rt = GetRectTransform();
    if (!_texture || !rt) return;
    // A 256 pixel wide texture with _uvRect.z 0.5 gives a width of 128.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, float(_texture->Width()) * _uvRect.z);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, float(_texture->Height()) * _uvRect.w);
}

void RawImage::OnPopulateMesh(UiMesh& out) {
    UiRect r = GetRectTransform()->Rect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    glm::vec4 c = VertexColor();
    float u0 = _uvRect.x, v0 = _uvRect.y, u1 = _uvRect.x + _uvRect.z, v1 = _uvRect.y + _uvRect.w;
    // v counts from the top, so the bottom corners take v1.
    UiVertex v[4] = {{r.Min(), c, {u0, v1}},
                     {{r.x, r.y + r.height}, c, {u0, v0}},
                     {r.Max(), c, {u1, v0}},
                     {{r.x + r.width, r.y}, c, {u1, v1}}};
    out.AddQuad(_texture, v);
}

} // namespace engine
