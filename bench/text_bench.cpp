// A score label's mesh, built every frame with the real fonts: glyphs from the shared atlas
// against rasterising each styled run whole (what a backend without single glyphs still gets),
// with the number changing every frame and standing still.
#include <memory>
#include <string>
#include <benchmark/benchmark.h>
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/TextBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/sdl/SdlTextBackend.h"

using namespace engine;

namespace {

// The SDL_ttf backend with its single-glyph support hidden, so text rasterises whole runs.
class WholeRuns : public TextBackend {
public:
    explicit WholeRuns(std::shared_ptr<TextBackend> fonts) : _fonts(std::move(fonts)) {}
    glm::vec2 Measure(const std::string& s, const FontStyle& st) override { return _fonts->Measure(s, st); }
    float LineHeight(const FontStyle& st) override { return _fonts->LineHeight(st); }
    float Ascent(const FontStyle& st) override { return _fonts->Ascent(st); }
    TexturePtr Rasterize(const std::string& s, const FontStyle& st) override { return _fonts->Rasterize(s, st); }

private:
    std::shared_ptr<TextBackend> _fonts;
};

// Arguments: 1 = glyphs from the atlas, 0 = whole runs; 1 = the number changes every frame.
void BM_ScoreLabelMesh(benchmark::State& state) {
    const bool atlas = state.range(0) != 0, changing = state.range(1) != 0;
    std::string error;
    std::shared_ptr<TextBackend> fonts = platform::SdlTextBackend::Create(error);
    if (!fonts) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::shared_ptr<TextBackend> backend = atlas ? fonts : std::make_shared<WholeRuns>(fonts);
    World::Reset();
    Screen::SetSize(1080, 1920);
    TextBackend::Set(backend);
    Canvas* canvas = Canvas::Create("HUD");
    auto* go = GameObject::CreateWith<RectTransform>("score", canvas->GetTransform());
    static_cast<RectTransform*>(go->GetTransform())->SetSizeDelta({800, 120});
    auto* label = go->AddComponent<Text>();
    label->SetFontSize(64.0f);
    label->SetAlignment(TextAnchor::MiddleCenter);

    UiMesh mesh;
    int score = 1000;
    for (auto _ : state) {
        if (changing || score == 1000) label->SetText("<b>Score</b> " + std::to_string(score++));
        label->BuildMesh(mesh);
        backend->FlushGlyphs();
        benchmark::DoNotOptimize(mesh.parts.data());
    }
    TextBackend::Set(nullptr);
    World::Reset();
}
BENCHMARK(BM_ScoreLabelMesh)
    ->ArgNames({"atlas", "changing"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace
