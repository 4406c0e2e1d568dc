// The classroom on the GPU: building a frame's draw list, and drawing whole frames off-screen
// through EGL (Mesa's llvmpipe here, so pixels cost CPU), with the ink outline and the cache
// of what stands still, at the game's full resolution and at a phone-simulator window's.
#include <filesystem>
#include <benchmark/benchmark.h>
#include "content/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "platform/gles/GlesRenderBackend.h"

using namespace engine;

namespace {

void LoadClassroom(int width, int height, const char* scene = "Classroom") {
    World::Reset();
    // The scene's services write their files to the data folder; keep them out of the tree.
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / "cribsheet_bench";
        std::filesystem::create_directories(d);
        return d.string();
    }();
    Application::SetPersistentDataPath(dir);
    Screen::SetSize(width, height);
    RenderSystem::Install();
    content::RegisterAll();
    SceneManager::LoadScene(scene);
    for (int i = 0; i < 3; ++i) World::Frame(1.0f / 60.0f);
}

void SetOutline(bool on) {
    Camera* cam = Camera::Main();
    if (!on && cam) {
        cam->RemoveCommandBuffers(CameraEvent::AfterEverything);
        cam->depthTextureMode = DepthTextureMode::None;
    }
}

void BM_ClassroomDrawList(benchmark::State& state) {
    LoadClassroom(1080, 1920);
    SetOutline(state.range(0) != 0);
    DrawList list;
    for (auto _ : state) {
        RenderSystem::BuildDrawList(list);
        benchmark::DoNotOptimize(list.cmds.data());
    }
    World::Reset();
}
BENCHMARK(BM_ClassroomDrawList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Whole frames of the scripted classroom (the watcher turns, an object is pulled) drawn and
// finished on the GPU. Arguments: width, height, outline on, cache of what stands still on.
void BM_ClassroomFrameGpu(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    std::string error;
    std::shared_ptr<platform::GlesRenderBackend> backend = platform::GlesRenderBackend::CreateOffscreen(w, h, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    LoadClassroom(w, h, "ClassroomPull");
    SetOutline(state.range(2) != 0);
    backend->SetStaticCaching(state.range(3) != 0);
    RenderSystem::SetBackend(backend);
    for (int i = 0; i < 30; ++i) World::Frame(1.0f / 60.0f); // the cache settles
    for (auto _ : state) {
        World::Frame(1.0f / 60.0f);
        // The GPU's work for the frame is finished inside the timing.
        backend->Finish();
    }
    state.counters["composed"] = backend->GetStats().composedFrames;
    RenderSystem::SetBackend(nullptr);
    World::Reset();
}
BENCHMARK(BM_ClassroomFrameGpu)
    ->Args({540, 960, 1, 1})
    ->Args({540, 960, 1, 0})
    ->Args({540, 960, 0, 0})
    ->Args({1080, 1920, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
