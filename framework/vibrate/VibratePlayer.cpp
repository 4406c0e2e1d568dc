/*
 * Gates each pulse on the settings callback, looks up its key in the shared database and sends the
 * converted duration to Vibrator.
 */
#include "framework/vibrate/VibratePlayer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include "framework/vibrate/Vibrator.h"

namespace Utility::Vibrate {

VibratePlayer::VibratePlayer(std::shared_ptr<const VibrateDatabase> vibrateDB, std::function<bool()> readSettings)
    : _vibrateDB(std::move(vibrateDB)), _readSettings(std::move(readSettings)) {}

int64_t VibratePlayer::ToMilliseconds(float seconds) {
    constexpr float kMaxMs = 3600.0f * 1000.0f;
    const float ms = seconds * 1000.0f;
    // Must precede the cast, as converting NaN or infinity to an integer is undefined. 1.5 s gives
    // 1500; 5000 s is capped at 3600000.
    if (!std::isfinite(ms) || ms <= 0.0f) return 0;
    return static_cast<int64_t>(std::min(ms, kMaxMs));
}

void VibratePlayer::Play(const std::string& key) const {
    // The switch is asked on each play; an empty callback counts as off.
    if (!_readSettings || !_readSettings()) return;
    // A null database ends in the same exception as an unknown key.
    const VibrateDatum* datum = _vibrateDB ? _vibrateDB->Load(key) : nullptr;
    if (!datum)
        throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'key') "
                                "Actual value was " + key + ".");
    TQUL::Utils::Vibrator::Vibrate(ToMilliseconds(datum->AndroidVibrateTime()), datum->IosSoundId());
}

} // namespace Utility::Vibrate
