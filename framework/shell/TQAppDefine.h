/*
 * Holds shared names, enums and defaults that need no instance, and declares two nested types
 * whose bodies live in their own headers, which keeps this one light to include.
 */
#pragma once
#include <string>

class TQCurrency;

// App-wide constants of the framework.
class TQAppDefine {
public:
    // TQCommon compares the active scene's name with MainGame before auto-saving, so these texts
    // must match the real scene names.
    struct SceneName {
        static constexpr const char* AppLaunch = "AppLaunch";
        static constexpr const char* Common = "Common";
        static constexpr const char* Empty = "Empty";
        static constexpr const char* MainGame = "MainGame";
        static constexpr const char* Gameover = "Gameover";
        static constexpr const char* Title = "Title";
        static constexpr const char* MainMap = "MainMap";
    };
    enum class LanguageEnum { English = 0 };
    enum class CashTypeEnum { NormalCash = 0, SuperCash = 1 };
    // The fixed underlying type lets the enum be passed by value before its enumerators are known.
    enum class FacilityType : int; // framework/shell/FacilityType.h
    struct SaveDataKey;            // framework/shell/SaveDataKey.h
    static constexpr float AUTO_SAVE_INTERVAL_SECOND = 10.0f;
    // Both defaults are percentages within the 0 to 100 range that TQCommon::SetSoundVolumes
    // clamps to.
    static constexpr int BGM_VOLUME_DEFAULT = 70;
    static constexpr int SE_VOLUME_DEFAULT = 100;

    // Display text of an amount (1.23K); framework/currency/MoneyString.cpp.
    static std::string MoneyString(const TQCurrency& value);
};
