/*
 * Composes lines of text into one texture and shows it through a sprite renderer on the same
 * object. Setters that affect the pixels or the layout only mark the text dirty, so several
 * changes in a frame cost one Rebuild, run by LateUpdate or sooner by GetSprite. Colour and
 * sorting order bypass that and go straight to the renderer, since neither alters the texture.
 */
#include "engine/render/WorldText.h"

#include <algorithm>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void WorldText::SetText(const std::string& text) {
    // Setting the same text every frame costs no rebuild.
    if (text == _text) return;
    _text = text;
    _dirty = true;
}
void WorldText::SetStyle(const FontStyle& style) {
    _style = style;
    _dirty = true;
}
void WorldText::SetFontSize(float pixels) {
    _style.size = pixels;
    _dirty = true;
}
void WorldText::SetBold(bool bold) {
    if (bold == _style.bold) return;
    _style.bold = bold;
    _dirty = true;
}
void WorldText::SetColor(const glm::vec4& color) {
    _color = color;
    if (auto* r = Renderer()) r->color = color;
}
void WorldText::SetLineHeight(float worldUnits) {
    // The floor keeps the division by _lineHeight in Rebuild finite.
    _lineHeight = std::max(worldUnits, 1e-6f);
    _dirty = true;
}
void WorldText::SetMaxWidth(float worldUnits) {
    _maxWidth = std::max(worldUnits, 0.0f);
    _dirty = true;
}
void WorldText::SetPivot(glm::vec2 pivot) {
    _pivot = pivot;
    _dirty = true;
}
void WorldText::SetSortingOrder(int order) {
    _sortingOrder = order;
    if (auto* r = Renderer()) r->sortingOrder = order;
}

SpritePtr WorldText::GetSprite() {
    if (_dirty) Rebuild();
    return _sprite;
}

glm::vec2 WorldText::WorldSize() {
    // Goes through GetSprite so that pending changes are measured, which may rebuild the texture
    // and add the renderer.
    SpritePtr s = GetSprite();
    if (!s) return glm::vec2(0.0f);
    return s->Size() / s->pixelsPerUnit;
}

void WorldText::Awake() { Rebuild(); }
void WorldText::LateUpdate() {
    if (_dirty) Rebuild();
}

// Finds the renderer afresh on each call and adds one if it is gone, seeded with the stored colour
// and order. Null when the component has no object yet; the setters then only store their values,
// and Rebuild applies them later.
SpriteRenderer* WorldText::Renderer() {
    GameObject* go = GetGameObject();
    if (!go) return nullptr;
    auto* r = go->GetComponent<SpriteRenderer>();
    if (!r) {
        r = go->AddComponent<SpriteRenderer>();
        r->color = _color;
        r->sortingOrder = _sortingOrder;
    }
    return r;
}

void WorldText::Rebuild() {
    _dirty = false;
    // Stays null when no line yields a raster, and the renderer is handed that null below, so old
    // text disappears.
    _sprite = nullptr;
    TextBackend* backend = TextBackend::Get();
    std::vector<TexturePtr> lines;
    size_t begin = 0;
    // With <= an empty text still gives one empty line, and "a\n" gives "a" and "", two bands
    // high.
    while (begin <= _text.size()) {
        size_t end = _text.find('\n', begin);
        if (end == std::string::npos) end = _text.size();
        // The same answers and labels come back on new objects all through a stage.
        lines.push_back(backend->RasterizeShared(_text.substr(begin, end - begin), _style));
        begin = end + 1;
    }
    // Rounded to whole pixels and at least 1, so bands line up and the texture has a height: 76.8
    // becomes 77.
    const int lineHeight = std::max(1, static_cast<int>(backend->LineHeight(_style) + 0.5f));
    int width = 0;
    for (auto& l : lines)
        if (l) width = std::max(width, l->Width());
    if (width > 0) {
        const int height = lineHeight * static_cast<int>(lines.size());
        std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        for (size_t i = 0; i < lines.size(); ++i) {
            const TexturePtr& l = lines[i];
            // A line without a raster, such as a blank one, keeps its transparent band.
            if (!l) continue;
            const int x0 = (width - l->Width()) / 2;
            // Each line sits in its own band; a raster taller than the band is cut at its foot.
            const int y0 = static_cast<int>(i) * lineHeight + std::max(0, (lineHeight - l->Height()) / 2);
            const auto& src = l->Pixels();
            // Rasters are read as four bytes a pixel.
            const size_t rowBytes = static_cast<size_t>(l->Width()) * 4;
            // The second test stops the copy at the bottom of the whole texture, which keeps
            // writes inside px.
            for (int y = 0; y < l->Height() && y0 + y < height; ++y) {
                const size_t s = static_cast<size_t>(y) * rowBytes;
                const size_t d = (static_cast<size_t>(y0 + y) * static_cast<size_t>(width) + static_cast<size_t>(x0)) * 4;
                // A raster shorter than its size says gives only the whole pixels it has.
                const size_t have = src.size() > s ? (src.size() - s) / 4 * 4 : 0;
                const size_t n = std::min(rowBytes, have);
                if (n == 0) continue;
                // Whole rows at once: the loop is plain enough for the compiler to widen.
                const uint8_t* in = src.data() + s;
                uint8_t* out = px.data() + d;
                // Takes the larger byte instead of overwriting, so where a tall raster reaches
                // into the next line's band neither line erases the other.
                for (size_t i = 0; i < n; ++i) out[i] = std::max(out[i], in[i]);
            }
        }
        auto tex = Texture::Create(width, height, std::move(px));
        tex->name = "WorldText";
        _sprite = engine::Sprite::FromTexture(tex, "WorldText");
        _sprite->pivot = _pivot;
        // A 77 pixel line shown 0.1 units high needs 770 pixels per unit.
        float ppu = static_cast<float>(lineHeight) / _lineHeight;
        // More pixels per unit means smaller text: at 770 a 1540 pixel wide text spans 2 units,
        // and a limit of 1 raises the density to 1540, halving height and width alike.
        if (_maxWidth > 0.0f) ppu = std::max(ppu, static_cast<float>(width) / _maxWidth);
        _sprite->pixelsPerUnit = ppu;
    }
    // Runs even without a sprite, so the renderer drops the previous one.
    if (auto* r = Renderer()) {
        r->sprite = _sprite;
        r->color = _color;
        r->sortingOrder = _sortingOrder;
    }
}

} // namespace engine
