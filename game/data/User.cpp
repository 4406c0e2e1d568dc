#include "game/data/User.h"

#include <cmath>
#include <limits>
#include "framework/data/MasterShopData.h"
#include "engine/core/Statics.h"

// Definitions without initialisers: each record's field table holds the initial values, and
// ResetStatics puts them in place during static initialisation, before any code reads them.
bool User::LoginRewardRequired;

float User::Data::Coin;
float User::Data::GachaCoin;
int32_t User::Data::StageID;
int32_t User::Data::BonusProgress;
float User::Data::HighScore;
bool User::Data::IsSoundActive;
bool User::Data::IsVibrationActive;
int32_t User::Data::QuestionID;
std::vector<float> User::Data::Lv;
int32_t User::Data::SaveStageID;
int32_t User::Data::StartPowerLv;
int32_t User::Data::StartStaminaLv;
int32_t User::Data::StartCoinLv;
std::string User::Data::LastQuitDateTime;

std::vector<float> User::ShopUnlockData::Type;
std::vector<float> User::ShopUnlockData::Id;
std::vector<float> User::ShopUnlockData::Use;

bool User::Skin::Fireball;
bool User::Skin::SonicBoom;
bool User::Skin::Buckshot;
bool User::Skin::UnrulyBall;
bool User::Skin::Burst;
bool User::Skin::Double;
int32_t User::Skin::DefeatEnemy;
int32_t User::Skin::WinCount;

bool User::Session::isTitleFadeout;
float User::Session::ElapsedTimeFromEndTutorial;
bool User::Session::isSentFirstPlayLog;

int64_t User::PushNotificationTime::BonfireGoingOut;
int64_t User::PushNotificationTime::Shivering;
int64_t User::PushNotificationTime::NewArrival;
int64_t User::PushNotificationTime::CraftComplete;

namespace {
constexpr double kMaxFloat = std::numeric_limits<float>::max();
constexpr double kMaxInt = std::numeric_limits<int32_t>::max();
} // namespace

const RecordFieldTable& User::Data::Fields() {
    using F = RecordField;
    static const RecordFieldTable fields = {
        F::Static("Coin", Coin, 0.0f).Within(0.0, kMaxFloat),
        F::Static("GachaCoin", GachaCoin, 0.0f).Within(0.0, kMaxFloat),
        F::Static("StageID", StageID, 1).Within(1.0, kMaxInt),
        F::Static("BonusProgress", BonusProgress, 0),
        F::Static("HighScore", HighScore, 0.0f).Within(0.0, kMaxFloat),
        F::Static("IsSoundActive", IsSoundActive, true),
        F::Static("IsVibrationActive", IsVibrationActive, true),
        F::Static("QuestionID", QuestionID, 0).Within(0.0, kMaxInt),
        // Four enhance levels are read by index; a level is a whole number the price rules and the
        // integer views can hold.
        F::Static("Lv", Lv, {1.0f, 1.0f, 1.0f, 1.0f}).Within(1.0, MAX_LEVEL, 4),
        F::Static("SaveStageID", SaveStageID, -1),
        F::Static("StartPowerLv", StartPowerLv, 1),
        F::Static("StartStaminaLv", StartStaminaLv, 1),
        F::Static("StartCoinLv", StartCoinLv, 1),
        F::Static("LastQuitDateTime", LastQuitDateTime, DEFAULT_QUIT_DATE_TIME),
    };
    return fields;
}

const RecordFieldTable& User::ShopUnlockData::Fields() {
    using F = RecordField;
    static const RecordFieldTable fields = {
        F::Static("Type", Type, {}),
        F::Static("Id", Id, {}),
        F::Static("Use", Use, {}).Within(0.0, kMaxInt),
    };
    return fields;
}

const RecordFieldTable& User::Skin::Fields() {
    using F = RecordField;
    static const RecordFieldTable fields = {
        F::Static("Fireball", Fireball, true),     F::Static("SonicBoom", SonicBoom, false),
        F::Static("Buckshot", Buckshot, false),    F::Static("UnrulyBall", UnrulyBall, false),
        F::Static("Burst", Burst, false),          F::Static("Double", Double, false),
        F::Static("DefeatEnemy", DefeatEnemy, 0),  F::Static("WinCount", WinCount, 0),
    };
    return fields;
}

void User::ResetStatics() {
    LoginRewardRequired = true;
    for (const RecordFieldTable* table : {&Data::Fields(), &ShopUnlockData::Fields(), &Skin::Fields()})
        for (const RecordField& field : *table) field.reset(nullptr);
    Session::isTitleFadeout = false;
    Session::ElapsedTimeFromEndTutorial = 0.0f;
    Session::isSentFirstPlayLog = false;
    PushNotificationTime::BonfireGoingOut = 0;
    PushNotificationTime::Shivering = 0;
    PushNotificationTime::NewArrival = 0;
    PushNotificationTime::CraftComplete = 0;
}

namespace {
// After every definition above (same file, so in order): new-player values from the start, and
// again at each reset of the process-wide statics.
const bool kInitialised = (User::ResetStatics(), engine::Statics::Register(&User::ResetStatics), true);
} // namespace

int32_t User::Data::LvAt(size_t index) {
    const float v = Lv.at(index);
    // Toward zero, as the integer type allows; a damaged level must not be undefined behaviour.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<float>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<float>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

void User::Data::SetLvAt(size_t index, int32_t value) { Lv.at(index) = static_cast<float>(value); }

void User::Data::ResetData() {
    Coin = 0.0f;
    Lv = {1.0f, 1.0f, 1.0f, 1.0f};
}

void User::ShopUnlockData::Unlock(int type, int id) {
    Type.push_back(static_cast<float>(type));
    Id.push_back(static_cast<float>(id));
    StaticSave("");
}

bool User::ShopUnlockData::IsUnlock(int type, int id) {
    const size_t n = std::min(Type.size(), Id.size());
    for (size_t i = 0; i < n; ++i)
        if (Type[i] == static_cast<float>(type) && Id[i] == static_cast<float>(id)) return true;
    return false;
}

bool User::ShopUnlockData::HasUnlockItem() {
    for (const MasterShopData& item : MasterShopData::AllData) {
        // Until the shop table is formatted its header row's record is still listed; it is no item.
        if (item.IsHeader() || static_cast<float>(item.value) > Data::Coin) continue;
        // The lowest id has no 0-based id below it that could have been unlocked.
        if (item.id == std::numeric_limits<int>::min() || !IsUnlock(item.type, item.id - 1)) return true;
    }
    return false;
}
