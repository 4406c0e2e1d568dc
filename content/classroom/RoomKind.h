#pragma once
#include <string>
#include <vector>

namespace content {

// The shape of the room a stage is sat in. Every kind keeps the player's seat, his desk top and
// the watcher where the classroom has them, so a catch is judged alike in each; what differs is
// the room around them. The colour looks (ClassroomLook) apply on top of any kind.
enum class RoomKind {
    Classroom,  // rows of paired desks, windows down the left, a blackboard
    Library,    // a narrow, tall room of bookcases and long reading tables with lamps
    ExamHall,   // a wide, high hall of single desks in rows, a big clock, a row of high windows
    ScienceLab, // long black-topped benches with sinks and stools, a fume hood, a periodic table
};

// Every kind, in the order stages meet them.
const std::vector<RoomKind>& RoomKinds();
const char* RoomName(RoomKind room);
// Stage n (from 1): three stages in each kind in turn, so stages 1-3 are in the classroom, 4-6 in
// the library and so on; with twelve looks every kind meets three of them.
RoomKind RoomForStage(int stage);

} // namespace content
