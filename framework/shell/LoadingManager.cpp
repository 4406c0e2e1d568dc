/*
 * Runs a scene change behind an overlay: fade in, load "Empty", free unused assets, load the
 * target scene, free again. The change stops there with the overlay up, and the new scene finishes
 * it through EndChangeScene, which fades out. _isLoading is set in FadeIn and cleared once the
 * fade-out has hidden the overlay, so until then further changes are dropped. IsAppLaunch selects
 * the launch logo instead of the normal fade object, and while it is set Update times the load and
 * shows the loading icon if it takes long.
 */
#include "framework/shell/LoadingManager.h"

#include <stdexcept>
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Wait.h"
#include "framework/analytics/AnalyticsManager.h"
#include "framework/sound/SoundManager.h"
#include "engine/core/Statics.h"

namespace {
// Forgotten with the rest of the process-wide state (between tests).
[[maybe_unused]] const bool kResetRegistered = (engine::Statics::Register(&TQUL::Manager::LoadingManager::ResetStatics), true);
} // namespace

namespace TQUL::Manager {

using engine::Routine;
namespace Wait = engine::Wait;

// A cached manager that has been destroyed is forgotten and the world is searched again; the call
// throws when none is found, so the result is not null.
LoadingManager* LoadingManager::Instance() {
    if (_inst && _inst->IsDestroyed()) _inst = nullptr;
    if (!_inst) _inst = engine::World::FindObjectOfType<LoadingManager>();
    if (!_inst) throw std::runtime_error("TQLoadingManager is not exists!!");
    return _inst;
}

void LoadingManager::ResetStatics() { _inst = nullptr; }

void LoadingManager::Awake() {
    SingletonBehaviour<LoadingManager>::Awake();
    // When Inst is another manager, this one leaves its state and fade object untouched.
    if (Inst != this) return;
    _textOutput = LOADING_TEXT;
    _textTimer = 0.0f;
    _textCnt = 0;
    if (auto* fade = _fadeObject.Get()) fade->SetActive(false);
    // The first Load moves this name to _prevName: a change to "MainGame" leaves "Title" as the
    // previous name and "MainGame" as the current one.
    _currName = "Title";
    _sceneData = {};
    Initialized = true;
    _isLoading = false;
}

void LoadingManager::OnDestroy() {
    // Destroying a duplicate must not drop the cached pointer to the manager still in use.
    if (_inst == this) _inst = nullptr;
    SingletonBehaviour<LoadingManager>::OnDestroy();
}

// param is read when this routine first runs and is copied into Load, so it must live until then
// but not through the whole change. Null stands for a default Param.
Routine LoadingManager::BeginChangeScene(std::string sceneName, const TQUL::Utils::SceneData::Param* param,
                                         float fadeTime, bool isForce) {
    // The change runs on the loading manager, which survives the change: a caller in the old
    // scene is destroyed half way through it, and its routines with it.
    auto change = StartCoroutine(Load(std::move(sceneName), param ? *param : TQUL::Utils::SceneData::Param{},
                                      fadeTime, isForce));
    auto done = Wait::For(change);
    co_await done;
}

Routine LoadingManager::EndChangeScene(float fadeTime) { co_await FadeOut(fadeTime); }

Routine LoadingManager::Load(std::string sceneName, TQUL::Utils::SceneData::Param param, float fadeTime, bool isForce) {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    // Without isForce, a request for the scene that is already active ends before any state or
    // overlay changes; isForce reloads it.
    if (!isForce && active && active->Name() == sceneName) co_return;
    // A change while another runs is dropped.
    if (_isLoading) co_return;
    _sceneData.Clear();
    _sceneData.SetParam(&param);
    // Wait::Seconds counts scaled time, so a time scale left at 0 by a paused scene would keep the
    // fades below from ending.
    engine::Time::SetTimeScale(1.0f);

    co_await FadeIn(fadeTime);

    engine::Time::SetTargetFrameRate(60);
    engine::Debug::Log("LoadScene Empty");
    // Passing through "Empty" drops the old scene first, so the unload that follows can free its
    // assets before the next scene's are loaded.
    auto empty = engine::SceneManager::LoadSceneAsync("Empty", engine::LoadSceneMode::Single);
    auto waitEmpty = Wait::For(empty);
    co_await waitEmpty;
    auto unload1 = engine::Resources::UnloadUnusedAssets();
    auto waitUnload1 = Wait::For(unload1);
    co_await waitUnload1;

    engine::Debug::Log("LoadScene " + sceneName);
    _prevName = _currName;
    _currName = sceneName;
    auto next = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
    auto waitNext = Wait::For(next);
    co_await waitNext;
    auto unload2 = engine::Resources::UnloadUnusedAssets();
    auto waitUnload2 = Wait::For(unload2);
    co_await waitUnload2;

    if (SoundManager::Inst) SoundManager::Inst->UnloadSoundDataAll();
    // The overlay stays up until the new scene calls EndChangeScene.
}

Routine LoadingManager::FadeIn(float fadeTime) {
    engine::Animator* controller = nullptr;
    if (IsAppLaunch) {
        AnalyticsManager::SendLogEvent("app_launch_start_loading");
        // Update adds to this clock during a launch, so both it and the icon flag start afresh
        // here.
        _execTimeSecond = 0.0f;
        _isAppLaunchShowLoading = false;
        if (auto* logo = _fadeLogoObject.Get()) logo->SetActive(true);
        controller = _fadeLogoAnimator.Get();
    } else {
        ShowLoading();
        if (auto* fade = _fadeObject.Get()) fade->SetActive(true);
        controller = _fadeAnimator.Get();
    }
    _isLoading = true;
    if (controller) controller->SetTrigger("FadeIn");
    co_await Wait::NextFrame();
    // A fadeTime of 0.25 gives speed 2 and one of 1.0 gives 0.5. Zero or less skips both the
    // division and the wait.
    if (fadeTime > 0.0f) {
        // The fade clip lasts 0.5 s at speed 1; this stretches it to fadeTime.
        if (auto* fade = _fadeAnimator.Get()) fade->SetSpeed(0.5f / fadeTime);
        co_await Wait::Seconds(fadeTime);
    }
}

Routine LoadingManager::FadeOut(float fadeTime) {
    if (IsAppLaunch) {
        // Update sets the flag when it shows the icon, so the event tells whether the launch load
        // lasted long enough for that.
        AnalyticsManager::SendLogEvent(_isAppLaunchShowLoading ? "app_launch_end_loading_show_loading_icon"
                                                               : "app_launch_end_loading_no_loading_icon");
        // Cleared before the waits, which stops the timing in Update and makes later changes use
        // the normal overlay.
        IsAppLaunch = false;
        HideLoading();
        engine::GameObject* logo = _fadeLogoObject.Get();
        if (logo) logo->SetActive(true);
        if (!logo || !logo->ActiveSelf()) co_return;
        if (auto* a = _fadeLogoAnimator.Get()) a->SetTrigger("FadeOut");
        co_await Wait::NextFrame();
        co_await Wait::Seconds(1.0f);
        // Fetched again instead of reusing logo, because the object may have gone during the
        // waits.
        if (auto* l = _fadeLogoObject.Get()) l->SetActive(false);
        _isLoading = false;
        co_return;
    }
    HideLoading();
    engine::GameObject* fade = _fadeObject.Get();
    if (fade) fade->SetActive(true);
    if (!fade || !fade->ActiveSelf()) co_return;
    if (auto* a = _fadeAnimator.Get()) a->SetTrigger("FadeOut");
    co_await Wait::NextFrame();
    co_await Wait::Seconds(fadeTime);
    if (auto* f = _fadeObject.Get()) f->SetActive(false);
    // From here on Load accepts a new change.
    _isLoading = false;
}

void LoadingManager::ShowLoading() {
    if (auto* l = _loadingObject.Get()) l->SetActive(true);
}

void LoadingManager::HideLoading() {
    if (auto* l = _loadingObject.Get()) l->SetActive(false);
}

void LoadingManager::Update() {
    if (_isLoading && IsAppLaunch) {
        _execTimeSecond += engine::Time::DeltaTime();
        // The flag makes the icon and its event happen once per launch load. With frames of 0.5 s,
        // the tenth one reaches the limit.
        if (_execTimeSecond >= 5.0f && !_isAppLaunchShowLoading) {
            _isAppLaunchShowLoading = true;
            ShowLoading();
            AnalyticsManager::SendLogEvent("app_launch_show_loading_icon");
        }
    }
}

void LoadingManager::UpdateText() {
    _textTimer += engine::Time::DeltaTime();
    if (_textTimer > 0.3f) {
        _textTimer = 0.0f;
        // The count runs 0, 1, 2, 3 and back to 0, so the text gains up to three dots and then
        // shows none, moving on each time the timer passes 0.3 s.
        _textCnt = (_textCnt + 1) % 4;
        _textOutput = std::string(LOADING_TEXT) + std::string(static_cast<size_t>(_textCnt), '.');
    }
}

} // namespace TQUL::Manager
