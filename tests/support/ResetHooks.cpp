#include "support/ResetHooks.h"

#include "engine/core/Clock.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Text.h"
#include "framework/config/Settings.h"
#include "framework/data/SaveLoadManager.h"
#include "framework/shell/NTP.h"
#include "sdk/link/LinkOpener.h"
#include "sdk/vibrator/DeviceVibrator.h"
#include "utils/NowUtil.h"
#include "utils/SingletonStatics.h"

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
    sdk::vibrator::DeviceVibrator::Reset();
    sdk::link::LinkOpener::Reset();
}

} // namespace cstest
