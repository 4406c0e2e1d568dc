#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "framework/data/FieldVisitor.h"
#include "framework/shell/TQAppDefine.h"
#include "utils/bases/Operator.h"

// The app-wide record, stored as one XML text under "app_data_dev".
class TQAppData : public TQUL::Utils::Operator {
public:
    static constexpr std::string_view XmlName = "TQAppData";

    std::string UUID;
    int64_t LastLaunchTimeUnix = 0;
    int32_t SoundBGMVolume = TQAppDefine::BGM_VOLUME_DEFAULT;
    int32_t SoundSEVolume = TQAppDefine::SE_VOLUME_DEFAULT;
    int32_t SuperCash = 0;
    std::string GameMoneyStr = "0";
    float AdBoostTime = 0.0f;
    TQAppDefine::LanguageEnum Language = TQAppDefine::LanguageEnum::English;

    // A fresh identity: new UUID, launch time from the device clock, default volumes.
    void Initialize();
    bool GetShowInformationBySpanningDays() const { return false; }

    void Serialize(TQUL::Utils::FieldVisitor& v);
};
