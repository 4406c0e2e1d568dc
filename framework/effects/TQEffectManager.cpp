/*
 * Keeps a single registered instance and turns cash events into particle bursts on the homing
 * component. Super cash goes out in one call, while normal cash runs as a coroutine that emits one
 * coin per step.
 */
#include "framework/effects/TQEffectManager.h"

#include "engine/routine/Wait.h"

namespace TQUL::Utils {

void TQEffectManager::Awake() {
    if (TQEffectManager* other = _inst.Get(); other && other != this) {
        engine::Object::Destroy(GetGameObject());
        return;
    }
    _inst = engine::Ref<TQEffectManager>(this);
    Initialized = false;
}

void TQEffectManager::OnDestroy() {
    // A duplicate that Awake turned away is destroyed too, and must not clear the reference to the
    // instance that stays.
    if (_inst.Get() == this) _inst = {};
}

void TQEffectManager::CreateHomingSuperCash(engine::GameObject* start, engine::GameObject* end, int count) {
    if (TQParticleHoming* homing = _particleHoming.Get())
        homing->CreateParticle(TQAppDefine::CashTypeEnum::SuperCash, start, end, count);
}

void TQEffectManager::CreateHomingNormalCash(engine::GameObject* start, engine::GameObject* end) {
    StartCoroutine(NormalCashRoutine(engine::Ref<engine::GameObject>(start), engine::Ref<engine::GameObject>(end)));
}

engine::Routine TQEffectManager::NormalCashRoutine(engine::Ref<engine::GameObject> start,
                                                   engine::Ref<engine::GameObject> end) {
    for (int i = 0; i < NORMAL_CASH_COUNT; ++i) {
        // Frames pass during each wait, and either object may be destroyed meanwhile, so both are
        // checked again before every coin.
        if (!start || !end) co_return;
        if (TQParticleHoming* homing = _particleHoming.Get())
            homing->CreateParticle(TQAppDefine::CashTypeEnum::NormalCash, start.Get(), end.Get(), 1);
        auto wait = engine::Wait::Seconds(NORMAL_CASH_INTERVAL);
        co_await wait;
    }
}

engine::Routine TQEffectManager::UpdateSuperCash() {
    auto wait = engine::Wait::Seconds(0.9f);
    co_await wait;
}

} // namespace TQUL::Utils
