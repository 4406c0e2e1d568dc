/*
 * The first live instance claims the static pointer and survives scene loads; a later one destroys
 * its own game object.
 */
#include "framework/shell/TQDontDestroySingleObject.h"

#include "engine/core/GameObject.h"

void TQDontDestroySingleObject::Awake() {
    if (Instance && !Instance->IsDestroyed()) {
        engine::Object::Destroy(GetGameObject());
        return;
    }
    Instance = this;
    engine::Object::DontDestroyOnLoad(GetGameObject());
}

void TQDontDestroySingleObject::OnDestroy() {
    // A destroyed duplicate must not clear the survivor's pointer.
    if (Instance == this) Instance = nullptr;
}
