/*
 * Names a marker's progress; ProgressPoint::Output rejects the zero value, Undefined.
 */
#pragma once

namespace UITemplate::Parts::Scripts::Title::Progress {

enum class ProgressState : int { Undefined = 0, None = 1, Next = 2, Cleared = 3 };

} // namespace UITemplate::Parts::Scripts::Title::Progress
