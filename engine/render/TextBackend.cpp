#include "engine/render/TextBackend.h"

#include "engine/render/GlyphAtlas.h"
#include "engine/render/ImageCodec.h"

namespace engine {
namespace {

// Used until a platform installs real fonts: every glyph half as wide as the size.
class EstimateTextBackend : public TextBackend {
public:
    glm::vec2 Measure(const std::string& s, const FontStyle& st) override {
        size_t glyphs = 0;
        for (unsigned char c : s)
            if ((c & 0xC0) != 0x80) ++glyphs;
        return {float(glyphs) * st.size * 0.5f, LineHeight(st)};
    }
    float LineHeight(const FontStyle& st) override { return st.size * 1.2f; }
    float Ascent(const FontStyle& st) override { return st.size * 0.9f; }
    TexturePtr Rasterize(const std::string&, const FontStyle&) override { return nullptr; }
};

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

TextBackend::TextBackend() = default;
TextBackend::~TextBackend() = default;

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
