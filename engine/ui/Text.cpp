/*
 * Turns a string, optionally with rich text tags, into laid-out lines and then into textured
 * quads. The string is parsed into spans, Layout cuts these into tokens and gathers them into
 * lines of pieces, and OnPopulateMesh aligns the lines in the rect and draws them. Spans and lines
 * are cached; their getters go through EnsureSpans, which starts over when the text backend or the
 * process-wide sprite registry has changed. Pieces point into the spans, so both must be
 * invalidated together.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include "engine/render/GlyphAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Statics.h"

namespace {
// Forgotten with the rest of the process-wide state (between tests).
[[maybe_unused]] const bool kResetRegistered = (engine::Statics::Register(&engine::Text::ResetStatics), true);
} // namespace

namespace engine {
namespace {

// Process-wide and shared by the labels. Each registry change raises version, and EnsureSpans
// compares it with the number it stored to know when sprites must be looked up again.
struct SpriteRegistry {
    std::map<std::string, SpritePtr> byName;
    std::vector<std::string> order; // registration order, for <sprite=N>
    Text::SpriteResolver resolver;
    int version = 0;
};
SpriteRegistry& Sprites() {
    static SpriteRegistry r;
    return r;
}

// Decodes one UTF-8 code point at s[i]; returns its byte length (1 for stray bytes).
size_t Utf8Next(const std::string& s, size_t i, uint32_t& cp) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xE4 starts three bytes. A continuation byte
    // matches none of the patterns and counts as one.
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the string is read as one byte, which keeps the loop below
    // inside it.
    if (i + len > s.size()) len = 1;
    if (len == 1) {
        cp = b;
        return 1;
    }
    // Keeps the payload bits of the lead byte, then appends six per continuation byte: E4 B8 AD
    // gives 0x4, 0x138, 0x4E2D.
    cp = b & (0xFF >> (len + 1));
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return len;
}

// Scripts written without spaces: a line may break before or after any of their characters.
bool BreaksAnywhere(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || cp >= 0x20000;
}

struct Token {
    enum class Kind { Word, Space, Newline, Sprite };
    Kind kind;
    int span;
    std::string text;
    float width = 0.0f;
};

// Like Utf8Next, but malformed bytes read as U+FFFD, the glyph the backends measure for them.
size_t Utf8NextForGlyph(const std::string& s, size_t i, char32_t& cp) {
    uint32_t c;
    size_t n = Utf8Next(s, i, c);
    bool ok = n > 1 || c < 0x80;
    for (size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    cp = ok ? c : 0xFFFD;
    return ok ? n : 1;
}

// Scales the sprite to one font size tall and keeps its proportions: a rect with z 64 and w 32 at
// size 20 is 40 wide. A missing or zero-height sprite takes no room.
float SpriteWidth(const TextSpan& s) {
    if (!s.sprite || s.sprite->rect.w <= 0.0f) return 0.0f;
    return s.style.size * s.sprite->rect.z / s.sprite->rect.w;
}

} // namespace

// ---------------------------------------------------------------- sprite registry

void Text::RegisterSpriteAsset(const std::string& name, SpritePtr sprite) {
    auto& r = Sprites();
    // Registering a known name swaps the sprite but keeps its number in order.
    if (!r.byName.count(name)) r.order.push_back(name);
    r.byName[name] = std::move(sprite);
    ++r.version;
}

void Text::UnregisterSpriteAsset(const std::string& name) {
    auto& r = Sprites();
    if (!r.byName.erase(name)) return;
    // Later sprites move down one number, so a tag naming them by index resolves differently
    // afterwards.
    std::erase(r.order, name);
    ++r.version;
}

void Text::ResetStatics() {
    auto& r = Sprites();
    r.byName.clear();
    r.order.clear();
    r.resolver = nullptr;
    // Raised, not zeroed: a label could otherwise hold the same number as a refilled registry and
    // keep its old sprites.
    ++r.version;
}

void Text::SetSpriteResolver(SpriteResolver resolver) {
    Sprites().resolver = std::move(resolver);
    ++Sprites().version;
}

SpritePtr Text::FindSprite(const std::string& name) {
    auto& r = Sprites();
    auto it = r.byName.find(name);
    if (it != r.byName.end()) return it->second;
    return r.resolver ? r.resolver(name) : nullptr;
}

SpritePtr Text::FindSprite(int index) {
    auto& r = Sprites();
    if (index >= 0 && index < static_cast<int>(r.order.size())) return r.byName[r.order[static_cast<size_t>(index)]];
    return r.resolver ? r.resolver(std::to_string(index)) : nullptr;
}

// ---------------------------------------------------------------- properties

void Text::MarkDirty() {
    // Spans and lines only lose their valid flags here; the next getter rebuilds them, so several
    // setters in a row cost one layout.
    _spansValid = false;
    _wrappedValid = false;
    _unwrappedValid = false;
    _rasters.clear();
}

void Text::SetText(const std::string& text) {
    if (text == _text) return;
    _text = text;
    MarkDirty();
}
void Text::SetStyle(const FontStyle& s) {
    _style = s;
    MarkDirty();
}
void Text::SetFont(const std::string& name) {
    _style.font = name;
    MarkDirty();
}
void Text::SetFontSize(float size) {
    _style.size = size;
    MarkDirty();
}
void Text::SetBold(bool bold) {
    _style.bold = bold;
    MarkDirty();
}
void Text::SetLineSpacing(float s) {
    _lineSpacing = s;
    MarkDirty();
}
void Text::SetHorizontalOverflow(HorizontalOverflow o) {
    _hOverflow = o;
    MarkDirty();
}
void Text::SetRichTextEnabled(bool on) {
    _richText = on;
    MarkDirty();
}

// ---------------------------------------------------------------- layout

void Text::EnsureSpans() {
    TextBackend* backend = TextBackend::Get();
    if (_spansValid && _spriteVersion == Sprites().version && backend == _backend) return;
    // The cached pieces point into _spans, so their lines must be invalid before the vector is
    // replaced.
    MarkDirty();
    _backend = backend;
    _spriteVersion = Sprites().version;
    _spans = _richText ? RichText::Parse(_text, _style) : RichText::Plain(_text, _style);
    // A negative spriteIndex selects lookup by name. A sprite that is not found stays null and has
    // zero width.
    for (TextSpan& s : _spans)
        if (s.kind == TextSpan::Kind::Sprite) s.sprite = s.spriteIndex >= 0 ? FindSprite(s.spriteIndex) : FindSprite(s.spriteName);
    _spansValid = true;
}

const std::vector<TextSpan>& Text::Spans() {
    EnsureSpans();
    return _spans;
}

float Text::RectWidth() const {
    auto* rt = GetRectTransform();
    return rt ? rt->Rect().width : 0.0f;
}

const std::vector<Text::Line>& Text::Wrapped(float width) {
    EnsureSpans();
    // One width is cached and compared exactly; asking for another overwrites the lines that
    // earlier references see.
    if (!_wrappedValid || _wrappedWidth != width) {
        _wrapped = Layout(width, true);
        _wrappedWidth = width;
        _wrappedValid = true;
    }
    return _wrapped;
}

const std::vector<Text::Line>& Text::Unwrapped() {
    EnsureSpans();
    // Kept apart from the wrapped lines, so PreferredWidth does not evict the layout used for
    // drawing.
    if (!_unwrappedValid) {
        _unwrapped = Layout(0.0f, false);
        _unwrappedValid = true;
    }
    return _unwrapped;
}

const std::vector<Text::Line>& Text::Lines() {
    return _hOverflow == HorizontalOverflow::Wrap ? Wrapped(RectWidth()) : Unwrapped();
}

float Text::PreferredWidth() {
    float w = 0.0f;
    for (const Line& l : Unwrapped()) w = std::max(w, l.width);
    return w;
}

float Text::PreferredHeight() {
    float h = 0.0f;
    for (const Line& l : Lines()) h += l.height;
    return h;
}

// Reads _spans as they stand, so the caller must run EnsureSpans first. The result points into
// _spans and lasts only until they are parsed again.
std::vector<Text::Line> Text::Layout(float maxWidth, bool wrap) {
    TextBackend* tb = TextBackend::Get();

    // 1. Tokens: words, single spaces, line breaks, sprites, and each CJK character alone.
    std::vector<Token> tokens;
    for (int si = 0; si < static_cast<int>(_spans.size()); ++si) {
        const TextSpan& sp = _spans[static_cast<size_t>(si)];
        if (sp.kind == TextSpan::Kind::Sprite) {
            tokens.push_back({Token::Kind::Sprite, si, {}, SpriteWidth(sp)});
            continue;
        }
        std::string word;
        auto flush = [&] {
            if (!word.empty()) tokens.push_back({Token::Kind::Word, si, std::move(word), 0.0f});
            word.clear();
        };
        for (size_t i = 0; i < sp.text.size();) {
            uint32_t cp;
            size_t n = Utf8Next(sp.text, i, cp);
            std::string ch = sp.text.substr(i, n);
            i += n;
            // Dropped so that CR LF makes one line break.
            if (cp == '\r') continue;
            if (cp == '\n') {
                flush();
                tokens.push_back({Token::Kind::Newline, si, {}, 0.0f});
            } else if (cp == ' ' || cp == '\t') {
                flush();
                tokens.push_back({Token::Kind::Space, si, " ", 0.0f});
            } else if (BreaksAnywhere(cp)) {
                flush();
                tokens.push_back({Token::Kind::Word, si, ch, 0.0f});
            } else {
                word += ch;
            }
        }
        // The span's end closes its word too, so a line can break where the style changes inside a
        // word.
        flush();
    }
    for (Token& t : tokens)
        if (t.kind == Token::Kind::Word || t.kind == Token::Kind::Space)
            t.width = tb->Measure(t.text, _spans[static_cast<size_t>(t.span)].style).x;

    // 2. Lines of token indices.
    std::vector<std::vector<size_t>> rows;
    std::vector<int> rowStyleSpan; // for the height of empty lines
    std::vector<size_t> row;
    float x = 0.0f;
    bool hasContent = false, afterWrap = false;
    int lastSpan = -1;
    // Trailing spaces go before the row is stored, so they do not shift centred or right-aligned
    // text. An empty row is stored as well and becomes a blank line.
    auto endRow = [&](bool wrapped) {
        while (!row.empty() && tokens[row.back()].kind == Token::Kind::Space) row.pop_back();
        rows.push_back(row);
        rowStyleSpan.push_back(lastSpan);
        row.clear();
        x = 0.0f;
        hasContent = false;
        afterWrap = wrapped;
    };
    // Absorbs rounding: words summing to 100.005 still fit a width of 100.
    constexpr float kSlack = 0.01f;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        lastSpan = t.span;
        if (t.kind == Token::Kind::Newline) {
            endRow(false);
            continue;
        }
        if (t.kind == Token::Kind::Space) {
            if (!hasContent && afterWrap) continue; // no leading space on a wrapped line
            // A space does not start a new row; one that runs past the edge lets the next word
            // wrap and is then stripped.
            row.push_back(i);
            x += t.width;
            continue;
        }
        // hasContent keeps the first word on its row however wide it is, so wrapping leaves no
        // blank row. With a width of 100, x at 80 and a word of 30 wraps.
        if (wrap && hasContent && x + t.width > maxWidth + kSlack) endRow(true);
        if (wrap && t.kind == Token::Kind::Word && t.width > maxWidth + kSlack) {
            // Too long for any line: break it between characters.
            std::vector<Token> chars;
            const FontStyle& st = _spans[static_cast<size_t>(t.span)].style;
            for (size_t k = 0; k < t.text.size();) {
                uint32_t cp;
                size_t n = Utf8Next(t.text, k, cp);
                std::string ch = t.text.substr(k, n);
                chars.push_back({Token::Kind::Word, t.span, ch, tb->Measure(ch, st).x});
                k += n;
            }
            // A lone character wider than the line stays whole; splitting it would yield itself
            // and repeat forever.
            if (chars.size() > 1) {
                // The characters replace the word and i steps back to visit the first of them;
                // from 0 it wraps round and the loop's increment restores it. Rows hold only
                // smaller indices, so they stay correct. Twelve characters 10 wide in a width of
                // 100 give rows of ten and two.
                tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i));
                tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i), chars.begin(), chars.end());
                --i;
                continue;
            }
        }
        row.push_back(i);
        x += t.width;
        hasContent = true;
    }
    // Text ending in a newline gets a last blank line, so one letter and a newline make two lines;
    // empty text has none.
    if (!row.empty() || (!tokens.empty() && tokens.back().kind == Token::Kind::Newline)) endRow(false);

    // 3. Pieces: runs of one span, measured as a whole for the real advance with kerning.
    std::vector<Line> lines;
    for (size_t r = 0; r < rows.size(); ++r) {
        Line line;
        float lineHeight = 0.0f;
        for (size_t k = 0; k < rows[r].size();) {
            const Token& t = tokens[rows[r][k]];
            const TextSpan& sp = _spans[static_cast<size_t>(t.span)];
            Piece p;
            p.span = &sp;
            p.x = line.width;
            if (t.kind == Token::Kind::Sprite) {
                p.width = t.width;
                ++k;
            } else {
                while (k < rows[r].size()) {
                    const Token& u = tokens[rows[r][k]];
                    if (u.span != t.span || u.kind == Token::Kind::Sprite) break;
                    p.text += u.text;
                    ++k;
                }
                p.width = tb->Measure(p.text, sp.style).x;
            }
            line.width += p.width;
            lineHeight = std::max(lineHeight, tb->LineHeight(sp.style));
            line.ascent = std::max(line.ascent, tb->Ascent(sp.style));
            line.pieces.push_back(std::move(p));
        }
        if (line.pieces.empty()) {
            int si = rowStyleSpan[r];
            const FontStyle& st = si >= 0 ? _spans[static_cast<size_t>(si)].style : _style;
            lineHeight = tb->LineHeight(st);
            line.ascent = tb->Ascent(st);
        }
        // Spacing scales the height but not the ascent, so the extra falls below the text: 20 at
        // 1.5 advances 30.
        line.height = lineHeight * _lineSpacing;
        lines.push_back(std::move(line));
    }
    return lines;
}

// ---------------------------------------------------------------- drawing

TexturePtr Text::Raster(const std::string& text, const FontStyle& style, float scale) {
    // The key leaves out scale, so OnPopulateMesh has to empty the map when it changes. A null
    // texture is stored too and not retried until the map is cleared.
    std::string key = style.font + '|' + std::to_string(style.size) + '|' + (style.bold ? "b" : "r") + '|' + text;
    auto it = _rasters.find(key);
    if (it != _rasters.end()) return it->second;
    FontStyle px = style;
    px.size = style.size * scale;
    TexturePtr tex = TextBackend::Get()->Rasterize(text, px);
    _rasters[key] = tex;
    return tex;
}

// Places the run in pixels, then emits quads in canvas units. Every glyph is found before the
// first quad is added, so on false the caller can draw the run through Raster without doubling
// letters.
bool Text::AddGlyphQuads(UiMesh& out, const Piece& piece, const FontStyle& style, float scale, float x0, float y1,
                         const glm::vec4& color) {
    TextBackend* tb = TextBackend::Get();
    GlyphAtlas& atlas = tb->Glyphs();
    FontStyle px = style;
    px.size = style.size * scale;

    const bool placed = piece.glyphsAtlas == atlas.Generation() && piece.glyphsStyle.size == px.size &&
                        piece.glyphsStyle.bold == px.bold && piece.glyphsStyle.font == px.font;
    if (!placed) {
        std::vector<Piece::Placed> glyphs;
        // Bitmaps sit on whole pixels from the pen, and the run starts at its leftmost ink when
        // that lies left of the origin: the same layout as a run rasterised whole, whose width
        // Measure is.
        float pen = 0.0f, minX = 0.0f;
        char32_t prev = 0;
        const std::string& text = piece.text;
        for (size_t i = 0; i < text.size();) {
            char32_t cp;
            i += Utf8NextForGlyph(text, i, cp);
            const GlyphAtlas::Glyph* g = atlas.Find(cp, px);
            if (!g) return false;
            if (!glyphs.empty()) pen += atlas.Kerning(prev, cp, px);
            prev = cp;
            // Only the placement is floored; the pen keeps its fraction, so errors do not add up.
            // Advances of 7.6 place glyphs at 0, 7 and 15, not 0, 7 and 14.
            float at = std::floor(pen);
            minX = std::min(minX, at + float(g->left));
            glyphs.push_back({g, at});
            pen += g->advance;
        }
        piece.glyphs = std::move(glyphs);
        piece.glyphsLeft = minX;
        piece.glyphsAscent = tb->Ascent(px);
        piece.glyphsStyle = px;
        piece.glyphsAtlas = atlas.Generation();
    }

    const float baseline = y1 - piece.glyphsAscent / scale;
    for (const Piece::Placed& p : piece.glyphs) {
        const GlyphAtlas::Glyph& g = *p.glyph;
        if (g.page < 0) continue;
        // At scale 2, pen 15, left 1 and glyphsLeft -2 put the edge 9 units right of x0.
        float gx = x0 + (p.pen + float(g.left) - piece.glyphsLeft) / scale, gy = baseline + float(g.top) / scale;
        float w = float(g.width) / scale, h = float(g.height) / scale;
        UiVertex v[4] = {{{gx, gy - h}, color, {g.uv.x, g.uv.w}},
                         {{gx, gy}, color, {g.uv.x, g.uv.y}},
                         {{gx + w, gy}, color, {g.uv.z, g.uv.y}},
                         {{gx + w, gy - h}, color, {g.uv.z, g.uv.w}}};
        out.AddQuad(atlas.Page(g.page), v);
    }
    return true;
}

void Text::OnPopulateMesh(UiMesh& out) {
    const UiRect r = GetRectTransform()->Rect();
    const std::vector<Line>& lines = Lines();
    if (lines.empty()) return;
    TextBackend* tb = TextBackend::Get();

    Canvas* canvas = GetCanvas();
    float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // The negated test catches NaN as well as zero and below, since sizes are divided by scale.
    if (!(scale > 0.0f)) scale = 1.0f;
    if (scale != _rasterScale) {
        _rasters.clear();
        _rasterScale = scale;
    }

    size_t count = lines.size();
    float block = 0.0f;
    if (_vOverflow == VerticalOverflow::Truncate) {
        count = 0;
        for (const Line& l : lines) {
            // Stops at the first line that does not fit: in a height of 50, lines of 20 give two
            // lines and a block of 40.
            if (block + l.height > r.height + 0.5f) break;
            block += l.height;
            ++count;
        }
    } else {
        for (const Line& l : lines) block += l.height;
    }

    // Relies on TextAnchor listing three columns per row: MiddleRight is 5, so column 2, row 1.
    int column = static_cast<int>(_alignment) % 3, row = static_cast<int>(_alignment) / 3;
    // y grows upwards from the rect's bottom. With y 0, height 100 and a block of 40, top is 100,
    // 70 or 40.
    float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + block) * 0.5f : r.y + block;
    const glm::vec4 tint = Tint();
    const glm::vec4 base = Color();

    for (size_t li = 0; li < count; ++li) {
        const Line& line = lines[li];
        float left = column == 0 ? r.x : column == 1 ? r.x + (r.width - line.width) * 0.5f : r.x + r.width - line.width;
        float baseline = top - line.ascent;
        for (const Piece& p : line.pieces) {
            const TextSpan& sp = *p.span;
            float x0 = left + p.x;
            if (sp.kind == TextSpan::Kind::Sprite) {
                if (!sp.sprite || p.width <= 0.0f) continue;
                // The sprite stands on the descender line, one font size tall.
                float bottom = baseline - (tb->LineHeight(sp.style) - tb->Ascent(sp.style));
                float h = sp.style.size;
                glm::vec4 uv = sp.sprite->UvRect();
                glm::vec4 c = glm::vec4(1.0f, 1.0f, 1.0f, base.a) * tint;
                UiVertex v[4] = {{{x0, bottom}, c, {uv.x, uv.w}},
                                 {{x0, bottom + h}, c, {uv.x, uv.y}},
                                 {{x0 + p.width, bottom + h}, c, {uv.z, uv.y}},
                                 {{x0 + p.width, bottom}, c, {uv.z, uv.w}}};
                out.AddQuad(sp.sprite->texture, v);
                continue;
            }
            float y1 = baseline + tb->Ascent(sp.style);
            // A tag's colour replaces the label's but their alphas multiply, so 0.5 and 0.5 give
            // 0.25 and a fading label fades its tagged spans.
            glm::vec4 c = sp.hasColor ? glm::vec4(glm::vec3(sp.color), sp.color.a * base.a) : base;
            c *= tint;
            if (AddGlyphQuads(out, p, sp.style, scale, x0, y1, c)) continue;
            TexturePtr tex = Raster(p.text, sp.style, scale);
            if (!tex) continue;
            float w = float(tex->Width()) / scale, h = float(tex->Height()) / scale;
            UiVertex v[4] = {{{x0, y1 - h}, c, {0.0f, 1.0f}},
                             {{x0, y1}, c, {0.0f, 0.0f}},
                             {{x0 + w, y1}, c, {1.0f, 0.0f}},
                             {{x0 + w, y1 - h}, c, {1.0f, 1.0f}}};
            out.AddQuad(tex, v);
        }
        top -= line.height;
    }
}

} // namespace engine
