#pragma once
#include <charconv>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include "game/data/RecordField.h"
#include "game/data/RecordPrefs.h"

// The player's progress and settings, as static records nested here. Each record is stored field by
// field in the preference store ("User+Data_StageID", "User+Data_Lv_key", ...); there is no save
// file, so these keys are the whole persisted form of the player's progress. Whoever changes a
// record saves it at once with StaticSave("").
class User {
public:
    User() = delete;

    // Not stored. Set false when the main scene initialises; nothing reads it.
    static bool LoginRewardRequired;
    // Part of the stored key format, hence constants.
    static constexpr std::string_view ListKeySuffix = "_key";
    static constexpr char ListKeyseparator = ',';
    static constexpr std::string_view ListValueSuffixSeparator = "_";

    template <class T> class DataUtil;
    class Data;
    class ShopUnlockData;
    class Skin;
    class Session;
    class PushNotificationTime;

    // Every record back to a new player's values (a fresh start; registered for test resets).
    static void ResetStatics();
};

// Generic base of the records; T is the record type itself. T provides:
//   static constexpr const char* StoreName   -- its full name in keys, e.g. "User+Data"
//   static constexpr const char* ShortName   -- its simple name, e.g. "Data"
//   static const RecordFieldTable& Fields()  -- its fields in declaration order
template <class T> class User::DataUtil {
public:
    // Separates instance ids in a numbered collection's id list.
    static constexpr char ListKeySeparator = ',';

    // Reads every static field of T; absent keys leave their field unchanged.
    static void StaticLoad(const std::string& additionalSurfix) {
        RecordPrefs::Load(T::StoreName, T::Fields(), nullptr, additionalSurfix, true);
    }
    // Writes every static field of T, without flushing.
    static void StaticSetData(const std::string& additionalSurfix) {
        RecordPrefs::SetData(T::StoreName, T::Fields(), nullptr, additionalSurfix, true);
    }
    // Writes and flushes, so the record survives the end of the process.
    static void StaticSave(const std::string& additionalSurfix) {
        StaticSetData(additionalSurfix);
        RecordPrefs::Flush();
    }
    static void SavePrefs() { RecordPrefs::Flush(); }

    // As StaticLoad, for targetInst's fields: all of them, or only the static ones with isSaveStatic.
    void load(T& targetInst, const std::string& additionalSurfix, bool isSaveStatic) {
        RecordPrefs::Load(T::StoreName, T::Fields(), &targetInst, additionalSurfix, isSaveStatic);
    }
    // As StaticSetData, taking targetInst's values for the same selection of fields.
    void setData(T& targetInst, const std::string& additionalSurfix, bool isSaveStatic) {
        RecordPrefs::SetData(T::StoreName, T::Fields(), &targetInst, additionalSurfix, isSaveStatic);
    }
    void save() { RecordPrefs::Flush(); }

    // A numbered collection of U records: each instance under its id as suffix, and the ids joined
    // by "," under U's simple name. Nothing for an empty collection; no flush.
    template <class U> static void setInstanceDic(std::map<int32_t, U>& all) {
        if (all.empty()) return;
        std::string ids;
        for (auto& [id, instance] : all) {
            const std::string idText = std::to_string(id);
            instance.setData(instance, idText, false);
            if (!ids.empty()) ids += ListKeySeparator;
            ids += idText;
        }
        RecordPrefs::SetIdList(U::ShortName, ids);
    }
    // The collection back. An id that does not parse counts as 0; a repeated id throws
    // std::invalid_argument. An absent id list reads as one instance under id 0.
    template <class U> static std::map<int32_t, U> loadInstanceDic() {
        std::map<int32_t, U> result;
        for (const std::string& piece : RecordPrefs::GetIdList(U::ShortName, ListKeySeparator)) {
            int32_t id = 0;
            const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
            if (ec != std::errc() || end != piece.data() + piece.size()) id = 0;
            U instance;
            instance.load(instance, piece, false);
            if (!result.emplace(id, std::move(instance)).second)
                throw std::invalid_argument("An item with the same key has already been added. Key: " + std::to_string(id));
        }
        return result;
    }
};

// The main record.
class User::Data : public User::DataUtil<User::Data> {
public:
    static constexpr const char* StoreName = "User+Data";
    static constexpr const char* ShortName = "Data";
    static const RecordFieldTable& Fields();

    // Declaration order is storage order. Initial values (a new player's) in brackets.
    static float Coin;                   // [0] the player's coins
    static float GachaCoin;              // [0]
    static int32_t StageID;              // [1] current stage number, 1-based
    static int32_t BonusProgress;        // [0]
    static float HighScore;              // [0]
    static bool IsSoundActive;           // [true] sound switch of the settings screen
    static bool IsVibrationActive;       // [true] vibration switch
    static int32_t QuestionID;           // [0] running count of questions asked over won stages
    static std::vector<float> Lv;        // [1, 1, 1, 1] enhance levels by enhance id
    static int32_t SaveStageID;          // [-1]
    static int32_t StartPowerLv;         // [1]
    static int32_t StartStaminaLv;       // [1]
    static int32_t StartCoinLv;          // [1]
    static std::string LastQuitDateTime; // [DEFAULT_QUIT_DATE_TIME] written at pause and quit

    // The highest enhance level a stored record may hold.
    static constexpr double MAX_LEVEL = 1000000.0;

    // The earliest date-time, in the text form the game writes quit times in.
    static constexpr const char* DEFAULT_QUIT_DATE_TIME = "0001-01-01 00:00:00";

    // Views of Lv as integers: reading truncates toward zero, writing stores the integer as a float.
    // Both throw std::out_of_range when Lv has no element at that index.
    static int32_t MoneyNum() { return LvAt(0); }
    static void MoneyNum(int32_t value) { SetLvAt(0, value); }
    static int32_t Merge() { return LvAt(1); }
    static void Merge(int32_t value) { SetLvAt(1, value); }
    static int32_t CoinLv() { return LvAt(2); }
    static void CoinLv(int32_t value) { SetLvAt(2, value); }
    static int32_t MapLv() { return LvAt(3); }
    static void MapLv(int32_t value) { SetLvAt(3, value); }

    // Coins to 0 and levels to 1, 1, 1, 1; nothing else changes and nothing is saved.
    static void ResetData();

private:
    static int32_t LvAt(size_t index);
    static void SetLvAt(size_t index, int32_t value);
};

// The shop's unlocked items, as two parallel lists: entry i of both names one item.
class User::ShopUnlockData : public User::DataUtil<User::ShopUnlockData> {
public:
    static constexpr const char* StoreName = "User+ShopUnlockData";
    static constexpr const char* ShortName = "ShopUnlockData";
    static const RecordFieldTable& Fields();

    static std::vector<float> Type; // [empty] shop tab or type
    static std::vector<float> Id;   // [empty] 0-based item id
    // [empty] per shop tab (by index), the 0-based id of the item in use; a tab without an entry
    // uses its first item, the look every player starts with.
    static std::vector<float> Use;

    // Records the pair and saves this record.
    static void Unlock(int type, int id);
    static bool IsUnlock(int type, int id);
    // Whether some shop master row, in file order, is affordable with the player's coins and not
    // yet unlocked (the row's id counts from 1, unlocked ids from 0). The header row's record is
    // not an item.
    static bool HasUnlockItem();
};

// A record like the others, though nothing loads or saves it.
class User::Skin : public User::DataUtil<User::Skin> {
public:
    static constexpr const char* StoreName = "User+Skin";
    static constexpr const char* ShortName = "Skin";
    static const RecordFieldTable& Fields();

    static bool Fireball;       // [true]
    static bool SonicBoom;      // [false]
    static bool Buckshot;       // [false]
    static bool UnrulyBall;     // [false]
    static bool Burst;          // [false]
    static bool Double;         // [false]
    static int32_t DefeatEnemy; // [0]
    static int32_t WinCount;    // [0]
};

// In memory only; not a stored record.
class User::Session {
public:
    static bool isTitleFadeout;
    static float ElapsedTimeFromEndTutorial;
    static bool isSentFirstPlayLog;
};

// In memory only; not a stored record.
class User::PushNotificationTime {
public:
    static int64_t BonfireGoingOut;
    static int64_t Shivering;
    static int64_t NewArrival;
    static int64_t CraftComplete;
};
