#pragma once

namespace content {

// Debug scenes to look at the classroom outside a stage:
//  "Classroom"       play it: hold an object (the mouse stands for finger 0) while he faces the
//                    board; a catch restarts the room in the next look. CRIBSHEET_LOOK=<n>
//                    picks the first look.
//  "ClassroomPull"   a scripted finger holds the answer open while he faces the board.
//  "ClassroomCatch"  a scripted finger is still holding when he turns round.
void RegisterClassroomScenes();

} // namespace content
