// Frame-loop costs: the empty loop is the baseline the others compare against; the last two
// are the whole game's frames, headless, as the bot plays it.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "app/AutoPlayer.h"
#include "bench/CountingVfs.h"
#include "content/Scenes.h"
#include "engine/EngineSystems.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextBackend.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Wait.h"
#include "framework/config/Settings.h"
#include "framework/shell/LoadingManager.h"
#include "game/data/User.h"
#include "game/stage/GameParams.h"
#include "engine/input/Screen.h"
#include "platform/FrameStats.h"
#include "platform/gles/GlesRenderBackend.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/NullAudio.h"
#include "platform/sdl/SdlImageCodec.h"
#include "platform/sdl/SdlTextBackend.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

struct Spinner : Behaviour {
    float angle = 0.0f;
    void Update() override {
        angle += 1.0f;
        GetTransform()->SetLocalEulerAngles({0.0f, angle, 0.0f});
    }
};

struct Host : Behaviour {};

Routine WaitForever() {
    for (;;) co_await Wait::NextFrame();
}

Routine WaitSeconds() {
    for (;;) co_await Wait::Seconds(0.0f);
}

void BM_EmptyFrame(benchmark::State& state) {
    World::Reset();
    for (auto _ : state) World::Frame(1.0f / 60.0f);
    World::Reset();
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithBehaviours(benchmark::State& state) {
    World::Reset();
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("b")->AddComponent<Spinner>();
    World::Frame(1.0f / 60.0f); // Start
    for (auto _ : state) World::Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    World::Reset();
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(1000);

void BM_ResumeWaitingRoutines(benchmark::State& state) {
    World::Reset();
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    for (int i = 0; i < state.range(0); ++i)
        host->StartCoroutine(state.range(1) ? WaitSeconds() : WaitForever());
    for (auto _ : state) World::Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    World::Reset();
}
// Second argument: 0 = next-frame waits, 1 = seconds waits.
BENCHMARK(BM_ResumeWaitingRoutines)->Args({10000, 0})->Args({10000, 1});

// ---------------------------------------------------------------- the game

// The game as `cribsheet --headless --autoplay --bot-risk 0` runs it: the headless platform (it
// builds no draw lists), the silent audio device, the bot on finger 0. Launched once per process
// and shared by the benchmarks below, which pick up wherever the last one left the game; the
// benchmarks before it reset the world, the ones after it may too, so these two stay together.
class HeadlessGame {
public:
    static HeadlessGame& Get() {
        static HeadlessGame game;
        return game;
    }

    // One frame as the runner does it: the platform's input, the bot, the world. Returns the
    // seconds the world's frame took.
    double Frame() {
        _platform.BeginFrame(++_frame);
        AutoPlayer::Tick();
        const auto start = std::chrono::steady_clock::now();
        engine::World::Frame(_platform.step);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // A stage being played in the classroom: the next frame is a PLAY frame.
    static bool InPlay() {
        const engine::Scene* s = engine::SceneManager::GetActiveScene();
        const auto* loading = TQUL::Manager::LoadingManager::Inst;
        return s && s->Name() == "MainGame" && loading && !loading->IsLoading() &&
               GameParams::State::Inst->Phase == GameParams::Phase::PLAY;
    }

    double Step() const { return _platform.step; }

    // Runs untimed frames until a stage is in play; false, with the benchmark skipped, if none
    // comes.
    bool RunUntilInPlay(benchmark::State& state) {
        for (int guard = 0; !InPlay(); ++guard) {
            if (guard > 100000) {
                state.SkipWithError("no stage came into play");
                return false;
            }
            Frame();
        }
        return true;
    }

private:
    HeadlessGame() {
        // The save store goes to memory-backed files where there are some: a frame that saves
        // then costs the store's own work but not the wait for the disk's flush, which is the
        // machine's rather than the game's.
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        _dir = cstest::TempDir("bench", base).string();
        if (_dir.empty()) std::abort();
        std::filesystem::create_directories(_dir + "/cache");
        engine::Application::SetPersistentDataPath(_dir);
        engine::Application::SetTemporaryCachePath(_dir + "/cache");
        engine::Application::SetAssetsPath(CS_ASSETS_DIR);
        engine::Application::SetPlatform("headless");
        bench::CountingVfs::Install(); // before the store opens, so all its writes are counted
        engine::Prefs::Open(_dir + "/save.db");
        TQUL::Config::Settings::Load(CS_ASSETS_DIR, _dir);
        TQUL::Config::Settings::Set("time_url", ""); // the device clock: no network in a benchmark
        engine::Random::InitState(1);
        engine::InstallEngineSystems();
        engine::Audio::SetBackend(std::make_unique<platform::NullAudio>());
        content::RegisterAll();
        engine::SceneManager::LoadScene(content::StartScene());
        platform::SdlImageCodec::Install();
        std::string error;
        _text = platform::SdlTextBackend::Create(error);
        if (_text) engine::TextBackend::Set(_text);
        engine::RenderSystem::Install();
        if (!_platform.Open(error)) {
            std::fprintf(stderr, "headless platform: %s\n", error.c_str());
            std::abort();
        }
        AutoPlayer::Options bot;
        bot.printStages = false;
        AutoPlayer::Start(bot);
    }
    ~HeadlessGame() {
        engine::Prefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    std::string _dir;
    std::shared_ptr<platform::SdlTextBackend> _text;
    platform::HeadlessPlatform _platform;
    int64_t _frame = 0;
};

// Plays until the bot has ended one more stage; false (with the benchmark skipped) if it never does.
bool PlayOneStage(HeadlessGame& game, benchmark::State& state, int64_t& frames) {
    const int target = AutoPlayer::StagesEnded() + 1;
    for (int guard = 0; AutoPlayer::StagesEnded() < target; ++guard) {
        if (guard > 200000) {
            state.SkipWithError("the stage never ended");
            return false;
        }
        game.Frame();
        ++frames;
    }
    return true;
}

// What the save store writes per stage as the game does it: the bytes SQLite hands to save.db and
// its WAL (checkpoints included) while the bot plays, averaged over the stages. The argument is the
// stage to start at: 1 on a fresh store, for 30 stages (a first-day player, whose first-day
// analytics events are recorded in the store), then 31 for the 20 after them. Registered before the
// other game benchmarks, which move the shared game on.
void BM_StoreBytesPerStage(benchmark::State& state) {
    HeadlessGame& game = HeadlessGame::Get();
    if (User::Data::StageID != state.range(0)) {
        state.SkipWithError("the game is not at that stage: run the store benchmarks first, in order");
        return;
    }
    const bench::StoreBytes& written = bench::CountingVfs::Install().Written();
    const bench::StoreBytes before = written;
    int64_t frames = 0;
    for (auto _ : state)
        if (!PlayOneStage(game, state, frames)) return;
    using benchmark::Counter;
    state.counters["store_bytes"] = Counter(static_cast<double>(written.Store() - before.Store()), Counter::kAvgIterations);
    state.counters["wal_bytes"] = Counter(static_cast<double>(written.wal - before.wal), Counter::kAvgIterations);
    state.counters["main_bytes"] =
        Counter(static_cast<double>(written.mainFile - before.mainFile), Counter::kAvgIterations);
}
BENCHMARK(BM_StoreBytesPerStage)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreBytesPerStage)->Arg(31)->Iterations(20)->Unit(benchmark::kMillisecond);

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

// The world's frame while a stage is in play in the classroom: the watcher turning, the bot
// pulling objects and answering. Frames outside play (the title, the reward, loads) are run
// but not timed; the bot's own thinking is not timed either. p50 and p99 over the timed frames.
void BM_GamePlayFrame(benchmark::State& state) {
    HeadlessGame& game = HeadlessGame::Get();
    std::vector<double> frames;
    for (auto _ : state) {
        if (!game.RunUntilInPlay(state)) return;
        const double seconds = game.Frame();
        state.SetIterationTime(seconds);
        frames.push_back(seconds);
    }
    state.counters["p50_us"] = Percentile(frames, 50.0) * 1e6;
    state.counters["p99_us"] = Percentile(frames, 99.0) * 1e6;
}
BENCHMARK(BM_GamePlayFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A whole stage as the bot plays it, from the end of one to the end of the next: the reward
// screen, the next stage's load, the title, the questions. game_x is game seconds per wall
// second, the figure a headless run reports as times real time.
void BM_GameStage(benchmark::State& state) {
    HeadlessGame& game = HeadlessGame::Get();
    int64_t frames = 0;
    for (auto _ : state)
        if (!PlayOneStage(game, state, frames)) return;
    const double gameSeconds = static_cast<double>(frames) * game.Step();
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["game_x"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameStage)->Unit(benchmark::kMillisecond)->MinTime(5.0);

// A PLAY frame of the whole game (the room, the watcher, the desk, the question and its buttons)
// drawn as a 540 x 960 window draws it, off-screen through EGL. The time is the main thread's CPU
// for the world's frame, GL submission included: the engine's share, which carries over to a
// phone. The rasteriser's own threads are left out; wall_p50_us is the frame with the GPU's work
// finished. Every frame is drawn, so the cache of what stands still is as in a window.
void BM_GamePlayFrameGpu(benchmark::State& state) {
    HeadlessGame& game = HeadlessGame::Get();
    std::string error;
    std::shared_ptr<platform::GlesRenderBackend> backend = platform::GlesRenderBackend::CreateOffscreen(540, 960, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Screen::SetResolution(540, 960, false);
    engine::RenderSystem::SetBackend(backend);
    std::vector<double> cpu, wall;
    for (auto _ : state) {
        if (!game.RunUntilInPlay(state)) break;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = platform::ThreadCpuSeconds();
        game.Frame();
        const double used = platform::ThreadCpuSeconds() - cpuStart;
        backend->Finish();
        wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        cpu.push_back(used);
        state.SetIterationTime(used);
    }
    engine::RenderSystem::SetBackend(nullptr);
    state.counters["main_cpu_p50_us"] = Percentile(cpu, 50.0) * 1e6;
    state.counters["main_cpu_p95_us"] = Percentile(cpu, 95.0) * 1e6;
    state.counters["wall_p50_us"] = Percentile(wall, 50.0) * 1e6;
}
BENCHMARK(BM_GamePlayFrameGpu)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

} // namespace
