#pragma once
#include <string>
#include "engine/core/Behaviour.h"

namespace Vantor::VTUL::Utils {

// Keeps its object active only in the scene named _currentSceneName: on creation it switches
// the object off in any other scene, and always when the name is empty.
class InactiveBehaviour : public engine::Behaviour {
public:
    void Awake() override;

    std::string _currentSceneName; // set by the scene builder
};

} // namespace Vantor::VTUL::Utils
