#include "game/stage/StageHooks.h"

#include "utils/SingletonStatics.h"

namespace {

StageHooks& Storage() {
    static StageHooks hooks;
    return hooks;
}

void ResetStatic() { Storage() = StageHooks{}; }

} // namespace

StageHooks& StageHooks::Current() {
    // Hooks bound in one test must not leak into the next.
    static const bool registered = (Vantor::VTUL::Utils::SingletonStatics::Register(&ResetStatic), true);
    (void)registered;
    return Storage();
}

void StageHooks::Reset() { ResetStatic(); }

void StageHooks::GameFinish(bool win) {
    if (auto& fn = Current().gameFinish) fn(win);
}
bool StageHooks::IsSetting() {
    auto& fn = Current().isSetting;
    return fn ? fn() : false;
}
engine::Transform* StageHooks::LiftPos(int index) {
    auto& fn = Current().liftPos;
    return fn ? fn(index) : nullptr;
}
void StageHooks::CloseQuestion() {
    if (auto& fn = Current().closeQuestion) fn();
}
void StageHooks::LogHoldObject() {
    if (auto& fn = Current().logHoldObject) fn();
}
