#pragma once
#include <functional>
#include <vector>

namespace Assets::MainGame::InGame::FieldObjects {
// What changes a level by a rule of its own.
class IChangeLevel {
public:
    virtual ~IChangeLevel() = default;
    virtual float CalcLevel(float baseLevel) = 0;
    virtual void SendHitSignal() = 0;
};
} // namespace Assets::MainGame::InGame::FieldObjects

namespace Assets::MainGame::InGame::Players {

class IReadLevel {
public:
    virtual ~IReadLevel() = default;
    virtual int GetNowLevel() const = 0;
};

// A small level counter: every operation stores the new level first, then tells the listeners
// the new level and the change.
class LevelStatus final : public IReadLevel {
public:
    static constexpr int MinLevel = 1;
    using Listener = std::function<void(int level, int change)>;

    explicit LevelStatus(int level) : NowLevel(level) {}
    int GetNowLevel() const override { return NowLevel; }

    void Raise(int level);
    void RaiseTimes(int times);
    void Drop(int level);
    void Divide(int times);
    void ChangeLevel(FieldObjects::IChangeLevel& c);

    std::vector<Listener> OnLevelChanged;
    int NowLevel;

private:
    void Notify(int change) const;
};

} // namespace Assets::MainGame::InGame::Players
