// Frame-loop costs: the empty loop is the baseline the others compare against.
#include <benchmark/benchmark.h>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Wait.h"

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

} // namespace
