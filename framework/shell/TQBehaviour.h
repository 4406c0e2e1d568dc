#pragma once
#include "framework/shell/BehaviourBase.h"

// The framework's plain scene behaviour; adds nothing to BehaviourBase.
class TQBehaviour : public TQUL::Behaviour::BehaviourBase {};
