// Cost of the tween pass per frame. Installs TweenSystem (it stays for later benchmarks, where
// an empty pass costs next to nothing).
#include <benchmark/benchmark.h>
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

using namespace engine;

namespace {

// The tweens are created before the timed loop, so their set-up cost stays out of the measurement.
void BM_FrameWithMoveTweens(benchmark::State& state) {
    World::Reset();
    TweenSystem::Install();
    for (int i = 0; i < state.range(0); ++i) {
        Transform* t = GameObject::Create("m")->GetTransform();
        // Endless yoyo loops keep the tweens running however many iterations the benchmark picks;
        // a single one-second pass would be over after about 60 frames of 1/60 s.
        DOLocalMove(t, {1.0f, 2.0f, 0.0f}, 1.0f)->SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) World::Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    World::Reset();
}
BENCHMARK(BM_FrameWithMoveTweens)->Arg(1000);

void BM_FrameWithSequences(benchmark::State& state) {
    World::Reset();
    TweenSystem::Install();
    for (int i = 0; i < state.range(0); ++i) {
        Transform* t = GameObject::Create("s")->GetTransform();
        Sequence::Create()
            ->Append(DOLocalMoveY(t, 1.0f, 0.5f))
            ->Join(DOScale(t, 2.0f, 0.5f))
            ->AppendInterval(0.25f)
            ->Append(DOLocalRotate(t, {0.0f, 0.0f, 90.0f}, 0.5f))
            ->SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) World::Frame(1.0f / 60.0f);
    // Items are sequences, not tweens: an Arg of 250 means 750 tweens inside 250 sequences.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    World::Reset();
}
BENCHMARK(BM_FrameWithSequences)->Arg(250);

} // namespace
