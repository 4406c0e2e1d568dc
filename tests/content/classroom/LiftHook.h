#pragma once
#include <vector>
#include "content/classroom/Classroom.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/stage/StageHooks.h"

namespace classroomtest {

// What the stage's scene controller gives a pulled object: the built room's lift points, by index.
inline void BindLiftPoints(const content::ClassroomRefs& refs) {
    std::vector<engine::Ref<engine::Transform>> lifts(refs.liftPoints.begin(), refs.liftPoints.end());
    StageHooks::Current().liftPos = [lifts](int i) -> engine::Transform* {
        return i >= 0 && i < static_cast<int>(lifts.size()) ? lifts[static_cast<size_t>(i)].Get() : nullptr;
    };
}

} // namespace classroomtest
