/*
 * Picks the room for a stage by cutting the stages into blocks of three and cycling through one
 * fixed list, so the order of that list decides which room comes when.
 */
#include "content/classroom/RoomKind.h"

namespace content {

const std::vector<RoomKind>& RoomKinds() {
    static const std::vector<RoomKind> kinds = {RoomKind::Classroom, RoomKind::Library, RoomKind::ExamHall,
                                                RoomKind::ScienceLab};
    return kinds;
}

const char* RoomName(RoomKind room) {
    switch (room) {
    case RoomKind::Classroom: return "Classroom";
    case RoomKind::Library: return "Library";
    case RoomKind::ExamHall: return "ExamHall";
    case RoomKind::ScienceLab: return "ScienceLab";
    }
    return "Classroom";
}

RoomKind RoomForStage(int stage) {
    constexpr int kStagesPerRoom = 3;
    const int count = static_cast<int>(RoomKinds().size());
    // Stage numbers below 1 do not occur; they are read as stage 1 rather than indexing outside.
    const int block = (stage < 1 ? 0 : stage - 1) / kStagesPerRoom;
    // Stage 13 gives block 12 / 3 = 4, and 4 % 4 = 0 starts again at the classroom.
    return RoomKinds()[static_cast<size_t>(block % count)];
}

} // namespace content
