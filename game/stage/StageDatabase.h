#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "game/stage/WatcherTiming.h"

namespace engine { class GameObject; }

namespace Utility::Scriptable {

// One stage of the database: its id, the prefab names of its main and bonus stages, and the
// watcher's timing in it (none: the room's own).
class StageElement {
public:
    int id = 0;
    std::string _mainStage;
    std::vector<std::string> _bonusStage;
    std::optional<WatcherTiming> _watcher;

    int ID() const { return id; }
    const std::string& Main() const { return _mainStage; }
    const std::vector<std::string>& Bonus() const { return _bonusStage; }
    const std::optional<WatcherTiming>& Watcher() const { return _watcher; }
};

// Generic elements for data assets keyed by an id or a name.
template <class T>
class IdElement {
public:
    int _id = 0;
    T _element{};
    int Id() const { return _id; }
    const T& Element() const { return _element; }
};

template <class T>
class KeyElement {
public:
    std::string _key;
    T _element{};
    const std::string& Key() const { return _key; }
    const T& Element() const { return _element; }
};

} // namespace Utility::Scriptable

namespace Assets::MainGame::InGame::Stages {

// The stages the game cycles through, as a data asset (assets/Data/StageDatabase.json).
class StageDatabase {
public:
    std::vector<Utility::Scriptable::StageElement> _stages;

    int MaxId() const;
    int StageCount() const { return static_cast<int>(_stages.size()); }
    // The main stage prefab of the first element with this id; std::out_of_range when none.
    const std::string& GetMainStage(int id) const;
    // The watcher's timing of the first element with this id; none when it has none or there is
    // no such element.
    std::optional<WatcherTiming> GetWatcherTiming(int id) const;
    // A uniformly random bonus stage prefab of the first element with this id, or none.
    std::optional<std::string> GetBonusStage(int id) const;

    // Whether a prefab name can be instantiated (a stage's main or bonus stage).
    using PrefabCheck = std::function<bool(const std::string&)>;

    // Parses the JSON form {"stages":[{"id":1,"main":"Stage01","bonus":[],
    //   "watcher":{"board":6,"class":2.5,"tell":1.2,"spread":0.5,"feint":0.1}},...]}; a watcher
    // key left out takes WatcherTiming's default. A stage that cannot be played is left out, and
    // why goes to `skipped`: a missing or mistyped field, an id below 1 or given twice, a main
    // stage `isPrefab` does not know (an unknown bonus stage is only dropped from its list), a
    // watcher timing with a WatcherTiming::Problem. The stages left are numbered 1..n again in id order where
    // their ids have gaps, since stage numbers cycle through ids 1..n; `skipped` says so. None,
    // with the reason in `error`, when the text is not such JSON or no stage is left.
    static std::optional<StageDatabase> Parse(const std::string& json, std::string* error = nullptr,
                                              std::vector<std::string>* skipped = nullptr,
                                              const PrefabCheck& isPrefab = {});
    // The database at a resource path ("Data/StageDatabase"), checking prefabs against the
    // registered ones: each skip is a warning naming the file (once per run); none with `error`
    // naming the file and the reason when no stage can be played.
    static std::optional<StageDatabase> Load(const std::string& resourcePath, std::string* error);
};

// Makes stage instances from the database's prefabs.
class StageInstantiator {
public:
    explicit StageInstantiator(const StageDatabase& stageDB) : _stageDB(stageDB) {}
    engine::GameObject* GenerateMainStageInstance(int id) const;
    engine::GameObject* GenerateBonusStageInstance(int id) const;

private:
    const StageDatabase& _stageDB;
};

} // namespace Assets::MainGame::InGame::Stages
