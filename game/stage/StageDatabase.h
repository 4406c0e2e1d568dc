#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine { class GameObject; }

namespace Utility::Scriptable {

// One stage of the database: its id and the prefab names of its main and bonus stages.
class StageElement {
public:
    int id = 0;
    std::string _mainStage;
    std::vector<std::string> _bonusStage;

    int ID() const { return id; }
    const std::string& Main() const { return _mainStage; }
    const std::vector<std::string>& Bonus() const { return _bonusStage; }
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
    // A uniformly random bonus stage prefab of the first element with this id, or none.
    std::optional<std::string> GetBonusStage(int id) const;

    // Parses the JSON form {"stages":[{"id":1,"main":"Stage01","bonus":[]},...]}. On malformed
    // text it returns none and fills error.
    static std::optional<StageDatabase> Parse(const std::string& json, std::string* error = nullptr);
    // The database at a resource path ("Data/StageDatabase"); none with an error line when it is
    // missing or malformed.
    static std::optional<StageDatabase> Load(const std::string& resourcePath);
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
