#pragma once
#include "utils/statemachine/GameProcessStarter.h"

namespace Vantor::VTUL::Utils {

// The starter of scenes that run beside the common scene; it behaves as GameProcessStarter.
class GameProcessStarterWithCommon : public GameProcessStarter {};

} // namespace Vantor::VTUL::Utils
