#pragma once
#include "engine/routine/Routine.h"
#include "framework/shell/BehaviourBase.h"

// The launch scene's behaviour: hands over to the loading manager once the common scene is up.
class AppLaunch : public TQUL::Behaviour::BehaviourBase {
public:
    void Start() override;

private:
    engine::Routine Launch();
};
