#pragma once
#include "engine/core/Ref.h"

class StageObject;

namespace Assets::MainGame::InGame::StageLoad {

// Read-only access to a stage.
class IReadStageObject {
public:
    virtual ~IReadStageObject() = default;
    virtual StageObject* GetStageObject() const = 0;
};

// Reads a stage given at construction, for as long as it lives.
class ExistStageObjectReader final : public IReadStageObject {
public:
    explicit ExistStageObjectReader(StageObject* stage) : _stage(stage) {}
    StageObject* GetStageObject() const override { return _stage.Get(); }

private:
    engine::Ref<StageObject> _stage;
};

} // namespace Assets::MainGame::InGame::StageLoad
