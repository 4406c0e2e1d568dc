#include "game/ui/settings/SoundSetting.h"

#include "game/audio/AudioManager.h"
#include "game/data/User.h"
#include "game/ui/settings/UISettings.h"

namespace UITemplate::Scripts::Setting {

bool SoundSetting::Read() { return User::Data::IsSoundActive; }

void SoundSetting::Write(bool enable) {
    User::Data::IsSoundActive = enable;
    User::Data::StaticSave("");
    Apply(enable);
}

void SoundSetting::Apply(bool enable) {
    AudioManager::IsActiveSE = enable;
    // Music stops where it is and, switched on again, carries on from there.
    AudioManager::SetActiveBGM(enable);
    if (enable) return;
    // Stopped rather than paused: the advert overlay un-pauses what it paused, and a stopped
    // channel stays silent.
    AudioManager::StopAll(0.0f);
    AudioManager::StopAllNotDuplicatePlay();
}

void SoundSetting::Install(UISettings& settings) {
    settings.SetSoundSettingAction(&SoundSetting::Read, &SoundSetting::Write);
    Apply(Read());
}

} // namespace UITemplate::Scripts::Setting
