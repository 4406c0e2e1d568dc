/*
 * Forwards each fixed step to the 2D simulation and resets the settings of both physics halves.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"

namespace engine {

void PhysicsSystem::FixedStep(float fixedDt) { Physics2D::Simulate(fixedDt); }

void PhysicsSystem::Reset() {
    Physics2D::ResetStatics();
    Physics::ResetSettings();
}

} // namespace engine
