#include "framework/data/GameData.h"

#include "engine/prefs/Prefs.h"

namespace TQUL::Utils {

using TQUL::Manager::SaveLoadManager;

// The queue holds objects by address; one that goes away must not stay behind in it.
GameData::~GameData() { SaveLoadManager::ReleaseAll(this); }

void GameData::Save() {
    SetData();
    _isInput = false;
}

void GameData::SetSave() { Save(); }

void GameData::Enqueue() {
    if (_isInput) return;
    SaveLoadManager::AddSaveData(this);
    _isInput = true;
}

void GameData::SavePrefs() {
    SetData();
    engine::Prefs::Save();
    SaveLoadManager::Release(this);
    _isInput = false;
}

} // namespace TQUL::Utils
