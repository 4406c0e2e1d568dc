#pragma once
#include <optional>
#include <string>
#include <vector>
#include "framework/data/Prefs.h"
#include "framework/data/SaveLoadManager.h"
#include "utils/bases/Operator.h"

namespace TQUL::Utils {

// Base of a saved-data object: SetData writes its fields to the preference store, LoadData
// reads them back. Enqueue() defers the write to the save queue (at most one entry per object
// at a time); SavePrefs() writes and flushes at once.
class GameData : public Operator, public TQUL::Manager::SaveLoadManager::IGameData {
public:
    GameData() = default;
    // A copy is a new object: it is not in the queue, whatever the original is.
    GameData(const GameData&) : Operator(), IGameData() {}
    GameData& operator=(const GameData&) { return *this; }
    ~GameData() override;

    // The queue's save: SetData(), then no longer waiting. The queue drops the entry itself.
    void Save() override;
    bool IsInput() const override { return _isInput; }
    virtual void SetData() = 0;
    virtual void LoadData() = 0;

    void Enqueue();
    // Same as Save().
    void SetSave();
    // Writes and flushes now and leaves the queue, so the queue does not save it again.
    void SavePrefs();

protected:
    template <XmlValue T>
    static void SetPrefs(const std::string& name, const T& value) {
        Prefs::SetData(name, value);
    }
    template <XmlValue T>
    static void SetPrefs(const std::string& name, const std::vector<T>& list) {
        Prefs::SetData(name, list);
    }
    template <XmlValue T>
    static std::optional<T> LoadPrefs(const std::string& name, std::optional<T>& value) {
        return Prefs::Load(name, value);
    }
    template <XmlValue T>
    static std::optional<std::vector<T>> LoadPrefs(const std::string& name, std::optional<std::vector<T>>& array) {
        return Prefs::Load(name, array);
    }
    template <XmlValue T>
    static std::vector<T> LoadPrefs(const std::string& name, std::vector<T>& list) {
        return Prefs::Load(name, list);
    }
    static void DeletePrefs(const std::string& name) { Prefs::Delete(name); }
    static bool Check(const std::string& name) { return Prefs::Check(name); }

private:
    bool _isInput = false;
};

} // namespace TQUL::Utils
