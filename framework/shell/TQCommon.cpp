#include "framework/shell/TQCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/routine/Wait.h"
#include "framework/ads/AdsManager.h"
#include "framework/analytics/AnalyticsManager.h"
#include "framework/config/Settings.h"
#include "framework/data/Prefs.h"
#include "framework/data/SaveLoadManager.h"
#include "framework/shell/LoadingManager.h"
#include "framework/shell/NTP.h"
#include "framework/shell/ResourceManager.h"
#include "framework/shell/TQAppDefine.h"
#include "framework/shell/TQCommonServices.h"
#include "framework/shell/TimeManager.h"
#include "framework/shell/TimerManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/ui/TQSystemMessageManager.h"
#include "utils/time/DateTime.h"
#include "engine/core/Statics.h"

namespace {
// Forgotten with the rest of the process-wide state (between tests).
[[maybe_unused]] const bool kResetRegistered = (engine::Statics::Register(&TQCommon::ResetStatics), true);
} // namespace

using engine::Routine;
namespace Wait = engine::Wait;

namespace {

int g_sceneLoadedHook = -1;
bool g_hookFired = false;

void RegisterReset() {
    static const bool registered = (engine::Statics::Register(&TQCommon::ResetStatics), true);
    (void)registered;
}

bool ActiveSceneIs(const char* name) {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    return active && active->Name() == name;
}

template <class T>
T* TakeOrAdd(engine::GameObject* go) {
    if (T* c = go->GetComponent<T>()) return c;
    return go->AddComponent<T>();
}

} // namespace

// ---------------------------------------------------------------- start-up hook

void TQCommon::InstallStartupHook() {
    RegisterReset();
    if (g_sceneLoadedHook >= 0) return;
    g_hookFired = false;
    // Before any scene exists: clearing it once the first scene is up would orphan a TQCommon
    // that scene already woke.
    Inst = nullptr;
    g_sceneLoadedHook = engine::SceneManager::AddSceneLoaded([](engine::Scene& scene, engine::LoadSceneMode) {
        // Only the process's first scene counts; later loads must not add a second common scene.
        if (g_hookFired) return;
        g_hookFired = true;
        if (scene.Name() == TQAppDefine::SceneName::Common) return;
        engine::Debug::Log("Load Common-Scene.");
        engine::SceneManager::LoadSceneAsync(TQAppDefine::SceneName::Common, engine::LoadSceneMode::Additive);
    });
}

Routine TQCommon::Init() {
    auto exists = Wait::While([] { return Inst == nullptr; });
    co_await exists;
    auto ready = Wait::While([] { return Inst == nullptr || !Inst->Initialized; });
    co_await ready;
}

void TQCommon::ResetStatics() {
    if (g_sceneLoadedHook >= 0) engine::SceneManager::RemoveSceneLoaded(g_sceneLoadedHook);
    g_sceneLoadedHook = -1;
    g_hookFired = false;
    Inst = nullptr;
}

// ---------------------------------------------------------------- life cycle

void TQCommon::Awake() {
    RegisterReset();
    if (Inst && Inst != this && !Inst->IsDestroyed()) {
        engine::Object::Destroy(GetGameObject());
        return;
    }
    Inst = this;
    // A full or failing disk: the player hears it once, on the toast line that lives with this
    // scene; the store keeps the changes in memory and retries them at every later save.
    engine::Prefs::SetSaveFailureListener([](const std::string&) {
        try {
            TQUL::Utils::TQSystemMessageManager::Inst()->Show(SAVE_FAILED_MESSAGE);
        } catch (const std::exception&) {
            // No toast line in this run (a scene of its own): the warning on standard error stands.
        }
    });
    for (auto& ref : _dontDestroyOnLoads)
        if (auto* go = ref.Get()) engine::Object::DontDestroyOnLoad(go);
    (void)_degubObject.Get();
    Initialized = false;
    _isSaving = false;
    _elapsedTimeSecond = 0.0f;
}

void TQCommon::OnDestroy() {
    if (Inst != this) return;
    Inst = nullptr;
    engine::Prefs::SetSaveFailureListener({});
}

void TQCommon::Start() {
    if (Inst != this) return;
    StartCoroutine(StartUp());
}

Routine TQCommon::StartUp() {
    engine::Time::SetTargetFrameRate(60);

    auto sound = Wait::While([] { return TQUL::Manager::SoundManager::Inst == nullptr; });
    co_await sound;
    auto time = Wait::While([] { return TQUL::Manager::TimeManager::Inst == nullptr; });
    co_await time;
    auto ads = Wait::While([] { return TQUL::Manager::AdsManager::Inst == nullptr; });
    co_await ads;
    auto loading = Wait::While([] { return TQUL::Manager::LoadingManager::Inst == nullptr; });
    co_await loading;
    auto analytics = Wait::While([] { return TQUL::Manager::AnalyticsManager::Inst == nullptr; });
    co_await analytics;

    TimeManager = TQUL::Manager::TimeManager::Inst;
    AdsManager = TQUL::Manager::AdsManager::Inst;
    LoadingManager = TQUL::Manager::LoadingManager::Inst;
    AnalyticsManager = TQUL::Manager::AnalyticsManager::Inst;
    engine::GameObject* self = GetGameObject();
    ResourceManager = TakeOrAdd<TQUL::Manager::ResourceManager>(self);
    TakeOrAdd<TQUL::Manager::SaveLoadManager>(self);
    TimerManager = TakeOrAdd<TQUL::Manager::TimerManager>(self);

    SetAppDataKey();

    // A shipped game writes no log lines once it is up; "debug_log" keeps them for development.
    if (!TQUL::Config::Settings::GetBool("debug_log")) engine::Debug::SetEnabled(false);

    if (!AppDataExists()) {
        AppData.emplace();
        AppData->Initialize();
        SaveAppData();
    }
    ApplySoundVolumes();

    _ntp = self->GetComponent<TQUL::Utils::NTP>();
    auto onTimestamp = [this](std::optional<int64_t> stamp) {
        engine::Debug::Log("timestamp: " + (stamp ? std::to_string(*stamp) : std::string("none")));
        const int64_t launch = stamp ? *stamp : TQUL::Utils::NTP::ToUnixTime(TQUL::Utils::DateTime::Now());
        AppData->LastLaunchTimeUnix = launch;
        TimeManager->SetStartTimeUnix(launch);
        TQUL::Manager::AnalyticsManager::SendLogEvent("test", sdk::analytics::Parameter("score", 12345));
        Initialized = true;
    };
    if (_ntp) {
        _ntp->GetTimestamp(TQUL::Utils::NTP::TimestampCallback(onTimestamp));
    } else {
        // The common scene always carries NTP; without it the device clock is the only source.
        onTimestamp(std::nullopt);
    }
}

void TQCommon::LateUpdate() {
    if (!ActiveSceneIs(TQAppDefine::SceneName::MainGame)) return;
    _elapsedTimeSecond += engine::Time::DeltaTime();
    if (_elapsedTimeSecond >= TQAppDefine::AUTO_SAVE_INTERVAL_SECOND) {
        _elapsedTimeSecond = 0.0f;
        SaveAppData();
    }
}

void TQCommon::OnApplicationPause(bool paused) {
    if (!ActiveSceneIs(TQAppDefine::SceneName::MainGame)) return;
    if (paused) {
        engine::Debug::Log("バックグラウンドに行った");
        SaveAppData();
        return;
    }
    OnResumed();
}

void TQCommon::OnResumed() {
    engine::Debug::Log("復帰した");
    TQCommonServices::AttributionConnect();
    if (AdsManager && AdsManager->IsShowing()) {
        engine::Debug::Log("再生中");
        return;
    }
    if (!_ntp || !TimeManager) return;
    _ntp->GetTimestamp(TQUL::Utils::NTP::TimestampCallback([this](std::optional<int64_t> stamp) {
        engine::Debug::Log("timestamp: " + (stamp ? std::to_string(*stamp) : std::string("none")));
        if (!TimeManager) return;
        TimeManager->SetCurrentTimeUnix(stamp ? *stamp : TQUL::Utils::NTP::ToUnixTime(TQUL::Utils::DateTime::Now()));
    }));
}

// ---------------------------------------------------------------- app data

void TQCommon::SaveAppData() {
    if (_isSaving) {
        engine::Debug::Log("SaveAppData->[skip]now saving!!");
        return;
    }
    engine::Debug::Log("SaveAppData->saving!!!");
    _isSaving = true;
    // Nothing to store before the record exists (a save requested before start-up has made it).
    if (AppData) {
        TQUL::Utils::Prefs::SetData(_appDataKey, *AppData);
        TQUL::Utils::Prefs::Save();
    }
    _isSaving = false;
}

void TQCommon::SetSoundVolumes(int soundBGMVolume, int soundSEVolume) {
    // Before start-up has the record there is nothing to keep the change in.
    if (!AppData) return;
    AppData->SoundBGMVolume = std::clamp(soundBGMVolume, 0, 100);
    AppData->SoundSEVolume = std::clamp(soundSEVolume, 0, 100);
    SaveAppData();
    ApplySoundVolumes();
}

void TQCommon::ApplySoundVolumes() {
    auto* sound = TQUL::Manager::SoundManager::Inst;
    if (!sound || !AppData) return;
    sound->SetVolumeSettings(AppData->SoundBGMVolume, AppData->SoundSEVolume);
    sound->UpdateVolume();
}

void TQCommon::DeleteAppData() { TQUL::Utils::Prefs::Delete(_appDataKey); }

bool TQCommon::AppDataExists() {
    if (!TQUL::Utils::Prefs::Check(_appDataKey)) return false;
    AppData = TQUL::Utils::Prefs::Load<TQAppData>(_appDataKey);
    return AppData.has_value();
}

// ---------------------------------------------------------------- text

std::string TQCommon::ConvertTimeText(float time) {
    if (!(time > 0.0f)) return "";
    // Truncated in 64 bits: a float above 2^31 seconds must not wrap into a negative count.
    const double clamped = std::min(static_cast<double>(time), static_cast<double>(std::numeric_limits<int64_t>::max() / 2));
    const int64_t t = static_cast<int64_t>(clamped);
    const int64_t days = t / 86400;
    const int64_t hours = (t % 86400) / 3600;
    const int64_t minutes = (t % 3600) / 60;
    const int64_t seconds = t % 60;
    std::string text;
    if (days > 0) text += std::to_string(days) + "day";
    if (hours > 0) text += std::to_string(hours) + "h";
    if (minutes > 0) text += std::to_string(minutes) + "m";
    if (seconds > 0) text += std::to_string(seconds) + "s";
    return text;
}
