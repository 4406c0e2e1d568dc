#pragma once

namespace Assets::MainGame::InGame::FieldObjects::Enemy {

// Designer switches for the watcher's effects.
class EnemyEffectSettings {
public:
    bool _enableBloodEffect = false;
    bool EnableBloodEffect() const { return _enableBloodEffect; }
};

} // namespace Assets::MainGame::InGame::FieldObjects::Enemy
