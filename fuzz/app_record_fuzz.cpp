// The app record as the save store holds it (XML text): reading must end in a record or in the
// serialiser's own errors, and a record read once must write and read back to the same record.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "framework/data/InvalidCastException.h"
#include "framework/data/SerializationException.h"
#include "framework/data/XmlSerializer.h"
#include "framework/shell/TQAppData.h"
#include "fuzz/FuzzCheck.h"

namespace {

using TQUL::Utils::InvalidCastException;
using TQUL::Utils::SerializationException;
using TQUL::Utils::XmlSerializer;

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

bool Same(const TQAppData& a, const TQAppData& b) {
    return a.UUID == b.UUID && a.LastLaunchTimeUnix == b.LastLaunchTimeUnix && a.SoundBGMVolume == b.SoundBGMVolume &&
           a.SoundSEVolume == b.SoundSEVolume && a.SuperCash == b.SuperCash && a.GameMoneyStr == b.GameMoneyStr &&
           SameFloat(a.AdBoostTime, b.AdBoostTime) && a.Language == b.Language;
}

template <class T>
bool Read(const std::string& text, T& out) {
    try {
        out = XmlSerializer::Deserialize<T>(text);
        return true;
    } catch (const SerializationException&) {
    } catch (const InvalidCastException&) {
    }
    return false;
}

template <class T>
void RoundTrip(const std::string& text) {
    T first{};
    if (!Read(text, first)) return;
    T second{};
    FUZZ_CHECK(Read(XmlSerializer::Serialize(first), second));
    FUZZ_CHECK(second == first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    csfuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    TQAppData record;
    if (Read(text, record)) {
        TQAppData again;
        FUZZ_CHECK(Read(XmlSerializer::Serialize(record), again));
        FUZZ_CHECK(Same(record, again));
    }
    // The plain values and lists the same store keeps beside it.
    RoundTrip<std::vector<int32_t>>(text);
    RoundTrip<std::vector<std::string>>(text);
    RoundTrip<std::string>(text);
    RoundTrip<int64_t>(text);
    return 0;
}
