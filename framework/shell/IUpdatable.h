#pragma once

namespace TQUL::Utils {

// Something a manager steps once per frame with that frame's time.
class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    virtual void Update(float dt) = 0;
};

} // namespace TQUL::Utils
