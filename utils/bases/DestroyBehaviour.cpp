/*
 * Requests one delayed destruction at Start, so later changes to _target or _delay have no effect.
 */
#include "utils/bases/DestroyBehaviour.h"

#include "engine/core/GameObject.h"

namespace Vantor::VTUL::Utils {

void DestroyBehaviour::Start() {
    engine::Object* target = _target ? _target.Get() : GetGameObject();
    engine::Object::Destroy(target, _delay);
}

} // namespace Vantor::VTUL::Utils
