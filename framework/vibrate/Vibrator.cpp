/*
 * Forwards the duration to AndroidVibrator and drops the sound id on the way.
 */
#include "framework/vibrate/Vibrator.h"

#include "framework/vibrate/AndroidVibrator.h"

namespace TQUL::Utils {

void Vibrator::Vibrate(int64_t milliseconds, int) { AndroidVibrator::Vibrate(milliseconds); }

void Vibrator::PlaySystemSound(int) {}

} // namespace TQUL::Utils
