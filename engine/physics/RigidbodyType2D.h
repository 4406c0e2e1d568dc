#pragma once

namespace engine {

// How a Rigidbody2D moves: under forces and gravity, only by its velocity (or by moving its
// Transform), or not at all.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

} // namespace engine
