/*
 * Gives the app record its starting identity and lists its fields by name for a visitor, which is
 * how the record's content is passed on for storage.
 */
#include "framework/shell/TQAppData.h"

#include "framework/analytics/AnalyticsManager.h"
#include "framework/shell/NTP.h"
#include "utils/time/DateTime.h"

// SuperCash, GameMoneyStr, AdBoostTime and Language are left as they are, so only a newly built
// record ends up fully at its defaults.
void TQAppData::Initialize() {
    UUID = TQUL::Manager::AnalyticsManager::NewGuid();
    LastLaunchTimeUnix = TQUL::Utils::NTP::ToUnixTime(TQUL::Utils::DateTime::Now());
    SoundBGMVolume = TQAppDefine::BGM_VOLUME_DEFAULT;
    SoundSEVolume = TQAppDefine::SE_VOLUME_DEFAULT;
}

void TQAppData::Serialize(TQUL::Utils::FieldVisitor& v) {
    v.Field("UUID", UUID);
    v.Field("LastLaunchTimeUnix", LastLaunchTimeUnix);
    v.Field("SoundBGMVolume", SoundBGMVolume);
    v.Field("SoundSEVolume", SoundSEVolume);
    v.Field("SuperCash", SuperCash);
    v.Field("GameMoneyStr", GameMoneyStr);
    v.Field("AdBoostTime", AdBoostTime);
    v.Field("Language", Language, {{TQAppDefine::LanguageEnum::English, "English"}});
}
