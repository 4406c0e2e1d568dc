/*
 * Routes static calls from the stage code to callbacks kept in one process-wide object. A call
 * fetches its hook through Current(), which also sees to it that the reset is registered once,
 * then runs the hook if bound or falls back to false, null or nothing. QuestionBreak() has no such
 * fallback, so it relies on QuestionBreakDue() having returned true first.
 */
#include "game/stage/StageHooks.h"

#include "engine/core/Statics.h"

namespace {

StageHooks& Storage() {
    static StageHooks hooks;
    return hooks;
}

} // namespace

StageHooks& StageHooks::Current() {
    // Hooks bound in one test must not leak into the next.
    static const bool registered = (engine::Statics::Register(&StageHooks::ResetStatics), true);
    (void)registered;
    return Storage();
}

void StageHooks::ResetStatics() { Storage() = StageHooks{}; }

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
const StageLayoutDataBase* StageHooks::StageLayouts() {
    auto& fn = Current().stageLayouts;
    return fn ? fn() : nullptr;
}
const CheatObjDataBase* StageHooks::CheatObjects() {
    auto& fn = Current().cheatObjects;
    return fn ? fn() : nullptr;
}
TQUL::Scripts::Log::EventLog::EventLogger* StageHooks::EventLogger() {
    auto& fn = Current().eventLogger;
    return fn ? fn() : nullptr;
}
engine::Camera* StageHooks::MainCamera() {
    auto& fn = Current().mainCamera;
    return fn ? fn() : nullptr;
}
void StageHooks::Vibrate(int64_t milliseconds, int iosSoundID) {
    if (auto& fn = Current().vibrate) fn(milliseconds, iosSoundID);
}
bool StageHooks::QuestionBreakDue() {
    auto& due = Current().questionBreakDue;
    // The break itself must be bound as well, because QuestionBreak() calls it untested and an
    // empty std::function throws std::bad_function_call. With either hook unbound, the due hook is
    // not asked.
    return due && Current().questionBreak && due();
}
engine::Routine StageHooks::QuestionBreak() { return Current().questionBreak(); }
