#pragma once

namespace engine {

// What a tween linked to a GameObject (Tween::SetLink) does when that object goes away.
// Destroying the object always kills the tween, without completing it.
enum class LinkBehaviour {
    KillOnDestroy,   // only destroy matters
    KillOnDisable,   // also killed once the object is inactive in the hierarchy
    PauseOnDisable,  // stands still while the object is inactive, goes on when it is back
};

} // namespace engine
