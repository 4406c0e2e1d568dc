#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/shell/BehaviourBase.h"
#include "framework/shell/TQAppData.h"
#include "framework/shell/TQCommonServices.h"

namespace engine { class GameObject; }
namespace TQUL::Utils { class NTP; }
namespace TQUL::Manager {
class AdsManager;
class AnalyticsManager;
class LoadingManager;
class ResourceManager;
class TimeManager;
class TimerManager;
}
class TQSystemMessageManager;

// The common scene's controller: waits for the managers, loads or creates the app record,
// fetches the network time, then reports itself initialised. Lives for the whole run.
class TQCommon : public TQUL::Behaviour::BehaviourBase {
public:
    static constexpr const char* APP_DATA_KEY = "app_data_dev";
    // Shown once per run when the save store cannot write (a full or failing disk).
    static constexpr const char* SAVE_FAILED_MESSAGE = "Progress cannot be saved: the device storage is full";
    static inline TQCommon* Inst = nullptr;

    bool Initialized = false;
    TQUL::Manager::TimeManager* TimeManager = nullptr;
    TQUL::Manager::AdsManager* AdsManager = nullptr;
    TQUL::Manager::LoadingManager* LoadingManager = nullptr;
    TQUL::Manager::AnalyticsManager* AnalyticsManager = nullptr;
    TQUL::Manager::ResourceManager* ResourceManager = nullptr;
    TQUL::Manager::TimerManager* TimerManager = nullptr;
    TQSystemMessageManager* SystemMessageManager = nullptr; // declared, never filled
    // None until start-up has loaded or created it, or when the stored text was unreadable.
    std::optional<TQAppData> AppData;

    // Set by the scene builder.
    std::vector<engine::Ref<engine::GameObject>> _dontDestroyOnLoads;
    engine::Ref<engine::GameObject> _degubObject;

    // Once per process, after the first scene has loaded: adds "Common" beside it unless it is
    // that scene already.
    static void InstallStartupHook();
    // Waits while Inst is none, then while it is not initialised.
    static engine::Routine Init();

    void SaveAppData();
    void DeleteAppData();
    // The music and effect volumes in percent (each brought into 0..100): stored in the app
    // record, saved, and applied at once to what the sound manager plays.
    void SetSoundVolumes(int soundBGMVolume, int soundSEVolume);
    bool AppDataExists();
    void SetAppDataKey() { _appDataKey = APP_DATA_KEY; }
    const std::string& AppDataKey() const { return _appDataKey; }
    bool IsSaving() const { return _isSaving; }

    static std::string ConvertTimeText(float time);

    // Notifications, permission and install attribution: the run-long bridges of TQCommonServices.
    void InitializeLocalNotification() { TQCommonServices::InitializeLocalNotification(this); }
    static engine::Routine RequestAuthorization() { return TQCommonServices::RequestAuthorization(); }
    static void ReRegisterLocalNotification() { TQCommonServices::ReRegisterLocalNotification(); }
    static void InitializeAttribution(const std::function<void()>& callback) {
        TQCommonServices::InitializeAttribution(callback);
    }
    static void AttributionConnect() { TQCommonServices::AttributionConnect(); }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    static void ResetStatics();

private:
    engine::Routine StartUp();
    void OnResumed();
    // Hands the app record's volumes to the sound manager and re-applies them to its channels.
    void ApplySoundVolumes();
    std::string _appDataKey;
    TQUL::Utils::NTP* _ntp = nullptr;
    bool _isSaving = false;
    float _elapsedTimeSecond = 0.0f;
};
