#pragma once
#include "utils/bases/Operator.h"

// The framework-level name of the presence-tested base.
class TQOperator : public TQUL::Utils::Operator {};
