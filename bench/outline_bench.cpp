// The classroom's ink outline: building the camera's depth with the frame, and the image pass
// at the game's full resolution and at a phone-simulator window's.
#include <filesystem>
#include <benchmark/benchmark.h>
#include "engine/core/Application.h"
#include "content/Scenes.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

void LoadClassroom() {
    World::Reset();
    // The scene's services write their files to the data folder; keep them out of the tree.
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / "cribsheet_bench";
        std::filesystem::create_directories(d);
        return d.string();
    }();
    Application::SetPersistentDataPath(dir);
    Screen::SetSize(1080, 1920);
    RenderSystem::Install();
    content::RegisterAll();
    SceneManager::LoadScene("Classroom");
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
    LoadClassroom();
    SetOutline(state.range(0) != 0);
    DrawList list;
    for (auto _ : state) {
        RenderSystem::BuildDrawList(list);
        benchmark::DoNotOptimize(list.cmds.data());
    }
    World::Reset();
}
BENCHMARK(BM_ClassroomDrawList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Runs the frame's image pass over a picture of the given size, as a window backend would.
void BM_ClassroomOutlinePass(benchmark::State& state) {
    LoadClassroom();
    DrawList list;
    RenderSystem::BuildDrawList(list);
    const PostPass* pass = nullptr;
    for (const auto& c : list.cmds)
        if (c.post) pass = c.post.get();
    if (!pass) {
        state.SkipWithError("the classroom camera has no image pass");
        return;
    }
    Texture picture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) pass->apply(picture);
    World::Reset();
}
BENCHMARK(BM_ClassroomOutlinePass)->Args({1080, 1920})->Args({405, 720})->Unit(benchmark::kMillisecond);

} // namespace
