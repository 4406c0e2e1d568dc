/*
 * Holds the process-wide text backend and image codec hooks, and the parts of a text backend that
 * do not depend on the platform. Whole runs go through a small least-recently-used cache in front
 * of Rasterize, while single glyphs go through an atlas made on demand. Until a backend is set,
 * Get answers with an estimator that can measure but draws nothing. The codec calls report an
 * error in the same way until their hooks are installed.
 */
#include "engine/render/TextBackend.h"

#include <cstring>
#include <list>
#include <unordered_map>
#include "engine/render/GlyphAtlas.h"
#include "engine/render/ImageCodec.h"

namespace engine {
namespace {

// Used until a platform installs real fonts: every glyph half as wide as the size.
class EstimateTextBackend : public TextBackend {
public:
    glm::vec2 Measure(const std::string& s, const FontStyle& st) override {
        // Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): a two-byte letter is
        // one glyph, 18 wide at size 36.
        size_t glyphs = 0;
        for (unsigned char c : s)
            if ((c & 0xC0) != 0x80) ++glyphs;
        return {float(glyphs) * st.size * 0.5f, LineHeight(st)};
    }
    float LineHeight(const FontStyle& st) override { return st.size * 1.2f; }
    float Ascent(const FontStyle& st) override { return st.size * 0.9f; }
    TexturePtr Rasterize(const std::string&, const FontStyle&) override { return nullptr; }
};

// A static inside the function is built on first use, so other static initialisers can call Set or
// Get in any order.
std::shared_ptr<TextBackend>& Current() {
    static std::shared_ptr<TextBackend> b;
    return b;
}

ImageCodec::Decoder& Dec() {
    static ImageCodec::Decoder d;
    return d;
}
ImageCodec::PngWriter& Png() {
    static ImageCodec::PngWriter w;
    return w;
}

} // namespace

// Least recently asked last.
struct TextBackend::RecentRuns {
    std::list<std::pair<std::string, TexturePtr>> order;
    // Holds iterators into order; list iterators survive splicing and the removal of other
    // entries, so a hit needs no index update.
    std::unordered_map<std::string, std::list<std::pair<std::string, TexturePtr>>::iterator> index;
    size_t bytes = 0;
};

namespace {
size_t BytesOf(const TexturePtr& t) { return t ? t->Pixels().size() : 0; }
} // namespace

TextBackend::TextBackend() = default;
// Defined where RecentRuns and GlyphAtlas are complete types, which the unique_ptr members need to
// delete them.
TextBackend::~TextBackend() = default;

TexturePtr TextBackend::RasterizeShared(const std::string& utf8, const FontStyle& style) {
    // Empty text bypasses the cache and takes no slot in it.
    if (utf8.empty()) return Rasterize(utf8, style);
    if (!_recent) _recent = std::make_unique<RecentRuns>();
    // The style's fields, then the run: a size differing in any bit is another style.
    std::string key = style.font;
    key += '\0';
    char size[sizeof style.size];
    std::memcpy(size, &style.size, sizeof size);
    key.append(size, sizeof size);
    key += style.bold ? 'b' : 'r';
    key += utf8;
    auto& r = *_recent;
    if (auto it = r.index.find(key); it != r.index.end()) {
        r.order.splice(r.order.begin(), r.order, it->second);
        return it->second->second;
    }
    // A null result is remembered too, at 0 bytes, so a run that cannot be drawn is not tried
    // again until it is evicted.
    TexturePtr drawn = Rasterize(utf8, style);
    r.order.emplace_front(key, drawn);
    r.index.emplace(std::move(key), r.order.begin());
    r.bytes += BytesOf(drawn);
    // Evicts from the old end until both limits hold. A run larger than kRecentBytes pushes out
    // everything, itself included, yet is still returned; evicted textures live on while a caller
    // holds them.
    while (!r.order.empty() && (r.order.size() > kRecentRuns || r.bytes > kRecentBytes)) {
        r.bytes -= BytesOf(r.order.back().second);
        // The index entry goes first because its key is read from the node that pop_back destroys.
        r.index.erase(r.order.back().first);
        r.order.pop_back();
    }
    return drawn;
}

bool TextBackend::RasterizeGlyph(char32_t, const FontStyle&, GlyphBitmap&) { return false; }
float TextBackend::Kerning(char32_t, char32_t, const FontStyle&) { return 0.0f; }

GlyphAtlas& TextBackend::Glyphs() {
    if (!_glyphs) _glyphs = std::make_unique<GlyphAtlas>(*this);
    return *_glyphs;
}

void TextBackend::FlushGlyphs() {
    if (_glyphs) _glyphs->Flush();
}

void TextBackend::Set(std::shared_ptr<TextBackend> backend) { Current() = std::move(backend); }
TextBackend* TextBackend::Get() {
    static EstimateTextBackend estimate;
    // The raw pointer does not keep the backend alive: a later Set may destroy it, so fetch it
    // again instead of storing it.
    return Current() ? Current().get() : &estimate;
}

void ImageCodec::SetDecoder(Decoder d) { Dec() = std::move(d); }
void ImageCodec::SetPngWriter(PngWriter w) { Png() = std::move(w); }
TexturePtr ImageCodec::Decode(const std::vector<uint8_t>& bytes, std::string& error) {
    if (!Dec()) {
        error = "no image decoder installed";
        return nullptr;
    }
    return Dec()(bytes, error);
}
bool ImageCodec::WritePng(const Texture& image, const std::string& path, std::string& error) {
    if (!Png()) {
        error = "no PNG writer installed";
        return false;
    }
    return Png()(image, path, error);
}

} // namespace engine
