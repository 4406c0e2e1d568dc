#pragma once

namespace TQUL::Utils {

// How a PrefsKeyElement reads and writes its key.
enum class PrefsType { Int = 0, Float = 1, String = 2, IntRange = 3, FloatRange = 4 };

} // namespace TQUL::Utils
