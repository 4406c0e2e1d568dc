#pragma once
#include <memory>
#include <optional>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/stage/IReadStageObject.h"
#include "game/stage/StageDatabase.h"

class CameraManager;
namespace Utility::Vibrate { class VibrateDatabase; }

namespace Assets::MainGame {

// The main scene's composition root. On creation it loads the papers and the player's records,
// builds the stage for the player's stage number, prepares every screen (hidden), counts a
// session and hands everything to the GameSceneManager on the same object, reporting each step
// to analytics. Add it after the rest of the scene is built: it looks the screens up by type.
class DependencyInjector : public engine::Behaviour {
public:
    // Data assets; loaded from assets/Data when the scene left them empty.
    std::optional<InGame::Stages::StageDatabase> _stageDB;
    std::shared_ptr<const Utility::Vibrate::VibrateDatabase> _vibrateDatabase;
    std::shared_ptr<InGame::StageLoad::IReadStageObject> _readStageObject;
    std::shared_ptr<InGame::StageLoad::IReadStageObject> _readBonusStageObject;
    engine::Ref<::CameraManager> _cameraManager;

    // The stage a stage number plays: 1 ... count, cycling.
    static int StageIdFor(int stageNumber, int stageCount);

    void Awake() override;
};

} // namespace Assets::MainGame
