#pragma once
#include "engine/core/InstanceList.h"
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// A placement the real camera can take. The CameraBrain on the real camera follows the enabled
// virtual camera of highest priority (among equals, the one enabled last), blending when that
// changes. Turning one off (disabling it or deactivating its object) hands over to the next.
class VirtualCamera : public Behaviour, public InstanceList<VirtualCamera> {
public:
    int priority = 10;
    float fieldOfView = 60.0f;
    // When set, the position is the target's plus followOffset (world space) instead of this
    // object's own.
    Ref<Transform> follow;
    glm::vec3 followOffset{0.0f, 0.0f, -10.0f};
    // When set, the view turns to face the target (world up kept).
    Ref<Transform> lookAt;

    struct State {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float fieldOfView = 60.0f;
    };
    // Where this virtual camera puts the real one right now.
    State CurrentState() const;

    // Order of the last enabling, for breaking ties between equal priorities.
    int64_t EnableSerial() const { return _enableSerial; }
    void OnEnable() override;

    // The enabled virtual camera that wins now; null when none is enabled.
    static VirtualCamera* Live();

private:
    int64_t _enableSerial = 0;
};

} // namespace engine
