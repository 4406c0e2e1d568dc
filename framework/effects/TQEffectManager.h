#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/effects/TQParticleHoming.h"

namespace TQUL::Utils {

// The scene's entry point for money effects: coins flying from a source object to a target
// object through its TQParticleHoming. One per scene: a second copy destroys its own object on
// creation.
class TQEffectManager : public engine::Behaviour {
public:
    // The burst of coins from one stream of normal cash.
    static constexpr int NORMAL_CASH_COUNT = 100;
    static constexpr float NORMAL_CASH_INTERVAL = 0.01f;

    // The live instance, or nullptr.
    static TQEffectManager* Inst() { return _inst.Get(); }

    bool Initialized = false;
    engine::Ref<TQParticleHoming> _particleHoming;

    // `count` super-cash coins at once from start to end.
    void CreateHomingSuperCash(engine::GameObject* start, engine::GameObject* end, int count);
    // A stream of single normal-cash coins (NORMAL_CASH_COUNT of them, one every
    // NORMAL_CASH_INTERVAL seconds), run on this manager. The stream stops as soon as the source
    // or the target is gone.
    void CreateHomingNormalCash(engine::GameObject* start, engine::GameObject* end);
    // Waits 0.9 s: how long a super-cash burst takes to land, for callers that await it.
    engine::Routine UpdateSuperCash();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine NormalCashRoutine(engine::Ref<engine::GameObject> start, engine::Ref<engine::GameObject> end);
    static inline engine::Ref<TQEffectManager> _inst;
};

} // namespace TQUL::Utils
