/*
 * Waits until the TQCommon instance exists and is initialized, then flags the loading manager as
 * launching before starting the change to "MainGame", because the fade-in chooses the launch logo
 * by that flag.
 */
#include "framework/shell/AppLaunch.h"

#include "engine/routine/Wait.h"
#include "framework/shell/LoadingManager.h"
#include "framework/shell/TQCommon.h"

void AppLaunch::Start() { StartCoroutine(Launch()); }

engine::Routine AppLaunch::Launch() {
    auto common = engine::Wait::While([] { return TQCommon::Inst == nullptr; });
    co_await common;
    auto ready = engine::Wait::While([] { return !TQCommon::Inst->Initialized; });
    co_await ready;
    TQCommon::Inst->LoadingManager->IsAppLaunch = true;
    StartCoroutine(TQCommon::Inst->LoadingManager->BeginChangeScene("MainGame", nullptr, 0.5f, false));
}
