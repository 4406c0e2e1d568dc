#pragma once
#include "engine/core/Behaviour.h"

// A marker behaviour of the layout; it does nothing.
class UILowerBase : public engine::Behaviour {};
