#pragma once
#include <string>
#include "framework/shell/TQAppDefine.h"

// Kinds of facility in per-stage saved-data keys; the member name goes into the key.
enum class TQAppDefine::FacilityType : int { Empty = 0, Sell = 1, Transport = 2, Mine = 3 };

namespace TQUL::Utils {
// "Empty", "Sell", "Transport", "Mine"; any other value as its number.
std::string FacilityTypeName(TQAppDefine::FacilityType type);
} // namespace TQUL::Utils
