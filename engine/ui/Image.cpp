/*
 * Builds the triangles for a sprite or plain colour in one of three styles. OnPopulateMesh takes
 * the target rect from DrawRect, which may shrink it to the sprite's aspect, and hands it to the
 * builder for the current type. A sliced image without a border falls back to the simple quad, and
 * a radial fill goes on from AddFilled to AddRadial.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// UVs of the sprite's rect as (left, top, right, bottom), v from the top.
glm::vec4 SpriteUv(const SpritePtr& s) { return s ? s->UvRect() : glm::vec4(0, 0, 1, 1); }

// Canvas units per sprite pixel.
float UnitsPerPixel(const Sprite& s) { return s.pixelsPerUnit > 0.0f ? 100.0f / s.pixelsPerUnit : 1.0f; }

} // namespace

void Image::SetFillAmount(float f) { _fillAmount = std::clamp(f, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    const SpritePtr& s = ActiveSprite();
    auto* rt = GetRectTransform();
    if (!s || !rt) return;
    // A 64 pixel wide sprite with pixelsPerUnit 50 has 2 units per pixel, so it becomes 128 wide.
    glm::vec2 size = s->Size() * UnitsPerPixel(*s);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

UiRect Image::DrawRect() const {
    UiRect r = GetRectTransform()->Rect();
    const SpritePtr& s = ActiveSprite();
    // Sliced images keep the whole rect, and the size checks keep the aspect divisions below from
    // dividing by zero.
    if (!_preserveAspect || !s || _type == Type::Sliced || s->rect.z <= 0.0f || s->rect.w <= 0.0f || r.width <= 0.0f ||
        r.height <= 0.0f)
        return r;
    float spriteAspect = s->rect.z / s->rect.w;
    float rectAspect = r.width / r.height;
    glm::vec2 pivot = GetRectTransform()->Pivot();
    if (spriteAspect > rectAspect) {
        float h = r.width / spriteAspect;
        // The pivot shares out the spare height: a 200x100 sprite in a 100x100 rect gets h 50, and
        // pivot.y 0.5 leaves 25 below it and 25 above.
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

// Texture coordinates follow p's relative place in r, so p can be any point of a shape inside r; a
// zero-sized axis uses 0 instead of dividing.
UiVertex Image::VertexAt(glm::vec2 p, const UiRect& r, const glm::vec4& color) const {
    glm::vec4 uv = SpriteUv(ActiveSprite());
    float tx = r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f;
    float ty = r.height != 0.0f ? (p.y - r.y) / r.height : 0.0f;
    // Local y goes up, v goes down.
    return {p, color, {uv.x + (uv.z - uv.x) * tx, uv.w + (uv.y - uv.w) * ty}};
}

void Image::OnPopulateMesh(UiMesh& out) {
    UiRect r = DrawRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    switch (_type) {
    case Type::Simple: AddSimple(out, r); break;
    case Type::Sliced: AddSliced(out, r); break;
    case Type::Filled: AddFilled(out, r); break;
    }
}

void Image::AddSimple(UiMesh& out, const UiRect& r) const {
    glm::vec4 c = VertexColor();
    UiVertex v[4] = {VertexAt(r.Min(), r, c), VertexAt({r.x, r.y + r.height}, r, c), VertexAt(r.Max(), r, c),
                     VertexAt({r.x + r.width, r.y}, r, c)};
    out.AddQuad(ActiveSprite() ? ActiveSprite()->texture : nullptr, v);
}

void Image::AddSliced(UiMesh& out, const UiRect& r) const {
    const SpritePtr& s = ActiveSprite();
    if (!s || !s->texture || s->border == glm::vec4(0.0f)) {
        AddSimple(out, r);
        return;
    }
    float upp = UnitsPerPixel(*s);
    // Border in canvas units: left, bottom, right, top.
    glm::vec4 b = s->border * upp;
    // A rect smaller than its borders shrinks them proportionally.
    if (b.x + b.z > r.width && b.x + b.z > 0.0f) {
        // Left and right borders of 30 each in a rect 40 wide give k 2/3, so each shrinks to 20
        // and no width is left for the middle column.
        float k = r.width / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > r.height && b.y + b.w > 0.0f) {
        float k = r.height / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    float tw = float(s->texture->Width()), th = float(s->texture->Height());
    glm::vec4 uv = s->UvRect(); // left, top, right, bottom
    float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
    float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
    // Texture coordinates use the unscaled border in pixels, so a shrunken border still shows its
    // whole strip of the sprite.
    float us[4] = {uv.x, uv.x + s->border.x / tw, uv.z - s->border.z / tw, uv.z};
    // Runs bottom to top like ys, so v goes from uv.w to uv.y.
    float vs[4] = {uv.w, uv.w - s->border.y / th, uv.y + s->border.w / th, uv.y};
    glm::vec4 c = VertexColor();
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            if (ix == 1 && iy == 1 && !_fillCenter) continue;
            // Zero borders and collapsed middles leave empty cells, which add no quad.
            if (xs[ix + 1] - xs[ix] <= 0.0f || ys[iy + 1] - ys[iy] <= 0.0f) continue;
            UiVertex v[4] = {{{xs[ix], ys[iy]}, c, {us[ix], vs[iy]}},
                             {{xs[ix], ys[iy + 1]}, c, {us[ix], vs[iy + 1]}},
                             {{xs[ix + 1], ys[iy + 1]}, c, {us[ix + 1], vs[iy + 1]}},
                             {{xs[ix + 1], ys[iy]}, c, {us[ix + 1], vs[iy]}}};
            out.AddQuad(s->texture, v);
        }
}

void Image::AddFilled(UiMesh& out, const UiRect& r) const {
    if (_fillAmount <= 0.0f) return;
    if (_fillMethod == FillMethod::Radial360) {
        AddRadial(out, r);
        return;
    }
    UiRect f = r;
    if (_fillMethod == FillMethod::Horizontal) {
        f.width = r.width * _fillAmount;
        // Filling from the right moves the strip over: width 200 at 0.25 gives a strip 50 wide
        // starting at r.x + 150.
        if (_fillOrigin == kOriginRight) f.x = r.x + r.width - f.width;
    } else {
        f.height = r.height * _fillAmount;
        if (_fillOrigin == kOriginTop) f.y = r.y + r.height - f.height;
    }
    glm::vec4 c = VertexColor();
    // UVs come from the full rect so the sprite is cut, not squeezed.
    UiVertex v[4] = {VertexAt(f.Min(), r, c), VertexAt({f.x, f.y + f.height}, r, c), VertexAt(f.Max(), r, c),
                     VertexAt({f.x + f.width, f.y}, r, c)};
    out.AddQuad(ActiveSprite() ? ActiveSprite()->texture : nullptr, v);
}

void Image::AddRadial(UiMesh& out, const UiRect& r) const {
    // Work in the rect's normalised square [-1, 1]^2: the point of its edge in direction a.
    auto edge = [](float deg) {
        float a = glm::radians(deg);
        glm::vec2 d(std::cos(a), std::sin(a));
        // Dividing by the larger component pushes the unit vector out to the square: 45 degrees
        // gives the corner (1, 1), 0 degrees gives (1, 0).
        float m = std::max(std::abs(d.x), std::abs(d.y));
        return d / m;
    };
    float start = 90.0f; // top
    switch (_fillOrigin) {
    case kOrigin360Bottom: start = -90.0f; break;
    case kOrigin360Right: start = 0.0f; break;
    case kOrigin360Top: start = 90.0f; break;
    case kOrigin360Left: start = 180.0f; break;
    default: break;
    }
    float sweep = 360.0f * _fillAmount;
    float end = _fillClockwise ? start - sweep : start + sweep;

    std::vector<glm::vec2> rim{edge(start)};
    // The square's corners sit at 45 + 90k degrees; the outline turns at each one passed.
    if (_fillClockwise) {
        // From the top at fill 0.25, start is 90 and end is 0: the first c is 45, and the next,
        // -45, is past the end, so one corner joins the rim.
        for (float c = std::floor((start - 45.0f) / 90.0f) * 90.0f + 45.0f; c > end; c -= 90.0f)
            if (c < start) rim.push_back(edge(c));
    } else {
        for (float c = std::ceil((start - 45.0f) / 90.0f) * 90.0f + 45.0f; c < end; c += 90.0f)
            if (c > start) rim.push_back(edge(c));
    }
    rim.push_back(edge(end));

    glm::vec2 centre = r.Center(), half = r.Size() * 0.5f;
    glm::vec4 col = VertexColor();
    UiMeshPart& part = out.PartFor(ActiveSprite() ? ActiveSprite()->texture : nullptr);
    // Indices count from the vertices the part already holds, with the centre at base and the rim
    // after it.
    int base = static_cast<int>(part.vertices.size());
    part.vertices.push_back(VertexAt(centre, r, col));
    for (glm::vec2 p : rim) part.vertices.push_back(VertexAt(centre + p * half, r, col));
    // Each neighbouring pair of rim points forms a triangle with the centre, so the three points
    // of a quarter fill from the top give two.
    for (int i = 0; i + 1 < static_cast<int>(rim.size()); ++i) {
        part.indices.push_back(base);
        part.indices.push_back(base + 1 + i);
        part.indices.push_back(base + 2 + i);
    }
}

} // namespace engine
