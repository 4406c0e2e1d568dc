#pragma once
#include <cstdint>
#include <memory>
#include <string>

// The game's constants and the state of the stage in play. State::Inst lives for the whole run
// (it outlives scene reloads); Reset replaces it rather than editing it, so whatever a caller
// still holds of the old instance no longer counts.
class GameParams {
public:
    static constexpr int LEVEL_MAX = 999;
    static constexpr int COIN_GET_DEFAULT = 200;
    static constexpr float COIN_GET_INTERVAL = 1.0f;
    static constexpr int CPL = 3;
    static constexpr int INT_ADS_SHOW_STAGE = 2;
    static constexpr int INT_ADS_SHOW_RETRY_COUNT = 3;

    // BREAK: play stands still between two questions while an advert is up. The watcher and the
    // pulls act in PLAY only, so nothing moves under the advert and nothing is caught there.
    enum class Phase : int { Title = 0, START = 1, PLAY = 2, GOAL_READY = 3, GOAL = 4, RESULT = 5, BREAK = 6 };

    // Collider type tags; only CheatObj is matched by the game.
    struct ObjType {
        static inline const std::string Player = "Player";
        static inline const std::string CheatObj = "CheatObject";
        static inline const std::string CheckPoint = "CheckPoint";
        static inline const std::string ConveyorHole = "ConveyorHole";
        static inline const std::string Goal = "Goal";
        static inline const std::string Field = "Field";
    };
    // Keys of the vibration database.
    struct VibrateKey {
        static inline const std::string Short = "Short";
        static inline const std::string Long = "Long";
    };
    struct PullVibtare {
        static inline int64_t Milliseconds = 1;
        static inline int iosSoundID = 1519;
        static inline float Interval = 0.02f;
    };
    // Answer colours.
    struct EffColor {
        static inline const std::string Correct = "#00DD42";
        static inline const std::string Wrong = "#EF4346";
    };
    enum class EnhanceID : int { NUM = 0, MERGE = 1, INCOME = 2, NEXT = 3 };
    struct MoneyParam {
        static constexpr int LevelMax = 5;
        static constexpr int MergeNum = 3;
    };
    struct BoostParam {
        static constexpr int SpeedBoostTime = 30;
        static constexpr int MoneyBoostTime = 60;
        static constexpr int IncomeBoostTime = 30;
    };
    enum class BoostID : int { SPEED = 0, SPECIAL_MONEY = 1, INCOME = 2, ADDITIONAL_MONEY = 3 };

    // Coin price of the next level of a level-up kind.
    static float LvUpCost(int id, int level);

    class State {
    public:
        int RetryCount = 0;
        int Score = 0;
        GameParams::Phase Phase = GameParams::Phase::Title;
        bool IsInBonusArea = false;
        int CorrectObject = -1;
        std::string CurrentQuestion;
        std::string CurrentAnswer;
        int InnnerStageID = 1;
        int QuestionNum = 0;

        State(int retryCount, int correct, std::string q, std::string a);

        // The shared state; never null.
        static inline std::shared_ptr<State> Inst = std::make_shared<State>(0, -1, "", "");
        // Replaces Inst with a fresh state built from these values.
        static void Reset(int retryCount, int correct, const std::string& q, const std::string& a);
    };
};
