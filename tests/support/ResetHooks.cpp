#include "support/ResetHooks.h"

#include "engine/core/Clock.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Text.h"
#include "framework/config/Settings.h"
#include "framework/data/SaveLoadManager.h"
#include "framework/ads/AppReview.h"
#include "framework/analytics/LogBase.h"
#include "framework/analytics/LogTemplate.h"
#include "framework/shell/LoadingManager.h"
#include "framework/shell/NTP.h"
#include "framework/shell/TQCommon.h"
#include "framework/shell/TQCommonServices.h"
#include "game/audio/AudioManager.h"
#include "sdk/ads/MediationNetwork.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/attribution/AttributionClient.h"
#include "sdk/link/LinkOpener.h"
#include "sdk/review/ReviewManager.h"
#include "sdk/vibrator/DeviceVibrator.h"
#include "utils/time/NowUtil.h"
#include "utils/bases/SingletonStatics.h"

namespace cstest {

void RunResetHooks() {
    engine::Prefs::ResetForTests();
    engine::Clock::UseSystem();
    engine::RenderSettings::Reset();
    engine::Text::ClearSpriteAssets();
    TQUL::Config::Settings::Reset();
    Vantor::VTUL::Utils::SingletonStatics::ResetAll();
    Vantor::VTUL::Utils::NowUtil::Reset();
    TQUL::Utils::NTP::ResetStatics();
    TQUL::Manager::SaveLoadManager::ResetStatics();
    TQUL::Manager::LoadingManager::ResetStatic();
    TQCommon::ResetStatics();
    TQCommonServices::ResetStatics();
    TQUL::Utils::AppReview::ResetStatic();
    TQUL::Log::LogTemplate::ResetStatics();
    TQUL::Log::LogBase::ResetStatics();
    AudioManager::ResetStatic();
    sdk::ads::MediationNetwork::ResetForTests();
    sdk::analytics::AnalyticsService::ResetForTests();
    sdk::attribution::AttributionClient::ResetForTests();
    sdk::review::ReviewManager::ResetForTests();
    sdk::vibrator::DeviceVibrator::Reset();
    sdk::link::LinkOpener::Reset();
}

} // namespace cstest
