#pragma once
#include "engine/core/Behaviour.h"

// Marks an object as one capsule of a capsule machine (GachaPon); it has no state of its own.
class Pon : public engine::Behaviour {};
