#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextBackend.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

// Where text sits in its rect.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// A label with rich text (see RichText for the tags). Lines wrap inside the rect at spaces and
// between CJK characters; a word longer than the rect breaks between characters.
//
// Sizes come from the installed TextBackend's real font metrics (an estimate without a
// platform). Glyphs come from the backend's shared GlyphAtlas, one quad each, white and tinted
// through the vertex colour: every label of a style draws from the same texture, and text
// that changes (a timer, a score) rasterises nothing once its glyphs have been seen. The
// canvas flushes new glyphs to the atlas textures once per draw. A backend that cannot give
// single glyphs has each styled run rasterised instead, kept until the text, the style or the
// rect width change. Either way glyphs are rasterised at the canvas's pixel scale so they stay
// sharp on any screen.
class Text : public Graphic {
public:
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow }; // Truncate drops lines that do not fit

    const std::string& GetText() const { return _text; }
    void SetText(const std::string& text);

    const FontStyle& Style() const { return _style; }
    void SetStyle(const FontStyle& s);
    void SetFont(const std::string& name); // "default" or "cjk"
    void SetFontSize(float size);
    void SetBold(bool bold);

    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    // Multiplies each line's height.
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float s);
    HorizontalOverflow GetHorizontalOverflow() const { return _hOverflow; }
    void SetHorizontalOverflow(HorizontalOverflow o);
    VerticalOverflow GetVerticalOverflow() const { return _vOverflow; }
    void SetVerticalOverflow(VerticalOverflow o) { _vOverflow = o; }
    bool RichTextEnabled() const { return _richText; }
    void SetRichTextEnabled(bool on);

    // Width of the longest line without wrapping; height of all lines wrapped to the current
    // rect width (unwrapped when overflowing horizontally).
    float PreferredWidth();
    float PreferredHeight();

    // ---- inline sprites, shared by every Text
    static void RegisterSpriteAsset(const std::string& name, SpritePtr sprite);
    static void UnregisterSpriteAsset(const std::string& name);
    static void ResetStatics();
    // Asked for names the registry does not hold (and for <sprite=N> with no Nth registration,
    // with the number as the name).
    using SpriteResolver = std::function<SpritePtr(const std::string& name)>;
    static void SetSpriteResolver(SpriteResolver resolver);
    // By name; then the resolver.
    static SpritePtr FindSprite(const std::string& name);
    // <sprite=N>: the Nth sprite registered (from 0, registration order); then the resolver.
    static SpritePtr FindSprite(int index);

    // ---- the laid-out result (for layout code and tests)
    struct Piece {
        const TextSpan* span = nullptr; // into Spans()
        std::string text;               // empty for sprites
        float x = 0.0f;                 // from the line's left edge
        float width = 0.0f;
        // Its glyphs as last placed from the atlas, for the atlas generation and pixel style
        // they were placed with: a text is drawn again every frame, mostly unchanged.
        struct Placed {
            const GlyphAtlas::Glyph* glyph;
            float pen;
        };
        mutable std::vector<Placed> glyphs;
        mutable uint64_t glyphsAtlas = 0; // 0: none placed
        mutable FontStyle glyphsStyle;
        mutable float glyphsLeft = 0.0f, glyphsAscent = 0.0f;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0.0f;
        float height = 0.0f; // line height times line spacing
        float ascent = 0.0f;
    };
    // The spans with sprites resolved.
    const std::vector<TextSpan>& Spans();
    // Lines for the current rect (wrapped when horizontal overflow is Wrap).
    const std::vector<Line>& Lines();

protected:
    void OnPopulateMesh(UiMesh& out) override;

private:
    void MarkDirty();
    void EnsureSpans();
    std::vector<Line> Layout(float maxWidth, bool wrap);
    const std::vector<Line>& Wrapped(float width);
    const std::vector<Line>& Unwrapped();
    float RectWidth() const;
    TexturePtr Raster(const std::string& text, const FontStyle& style, float scale);
    // One quad per glyph of the run from the atlas, its layout starting at x0 with the top of
    // the style's ascent at y1; false (and nothing added) when some glyph is not available.
    bool AddGlyphQuads(UiMesh& out, const Piece& piece, const FontStyle& style, float scale, float x0, float y1,
                       const glm::vec4& color);

    std::string _text;
    FontStyle _style;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    float _lineSpacing = 1.0f;
    HorizontalOverflow _hOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow _vOverflow = VerticalOverflow::Truncate;
    bool _richText = true;

    // Caches, dropped by MarkDirty.
    bool _spansValid = false;
    std::vector<TextSpan> _spans;
    int _spriteVersion = -1;
    TextBackend* _backend = nullptr; // the backend the caches were made with
    bool _wrappedValid = false;
    float _wrappedWidth = 0.0f;
    std::vector<Line> _wrapped;
    bool _unwrappedValid = false;
    std::vector<Line> _unwrapped;
    float _rasterScale = 0.0f;
    std::map<std::string, TexturePtr> _rasters;
};

} // namespace engine
