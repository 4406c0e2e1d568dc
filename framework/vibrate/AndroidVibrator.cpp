/*
 * Passes the duration, in milliseconds, unchanged to the SDK's device vibrator.
 */
#include "framework/vibrate/AndroidVibrator.h"

#include "sdk/vibrator/DeviceVibrator.h"

namespace TQUL::Utils {

void AndroidVibrator::Vibrate(int64_t milliseconds) { sdk::vibrator::DeviceVibrator::Vibrate(milliseconds); }

} // namespace TQUL::Utils
