/*
 * Passes each contact notification on to its matching std::function, so other code can react to
 * contacts without deriving from this class.
 */
#include "game/stage/ColliderDelegator.h"

namespace {
// Calling an empty std::function throws std::bad_function_call, so an unset handler is skipped.
// The collision is passed on by reference, without a copy.
template <class Fn, class Arg> void Call(const Fn& fn, Arg&& arg) {
    if (fn) fn(std::forward<Arg>(arg));
}
} // namespace

void ColliderDelegator::OnCollisionEnter2D(const engine::Collision2D& collision) { Call(EventCollisionEnter2D, collision); }
void ColliderDelegator::OnTriggerEnter2D(engine::Collider2D* other) { Call(EventTriggerEnter2D, other); }
void ColliderDelegator::OnTriggerExit2D(engine::Collider2D* other) { Call(EventTriggerExit2D, other); }
void ColliderDelegator::OnTriggerExit(engine::Collider* other) { Call(EventTriggerExit, other); }
void ColliderDelegator::OnTriggerStay(engine::Collider* other) { Call(EventTriggerStay, other); }
void ColliderDelegator::OnTriggerEnter(engine::Collider* other) { Call(EventTriggerEnter, other); }
void ColliderDelegator::OnCollisionEnter(engine::Collider* other) { Call(EventCollisionEnter, other); }
