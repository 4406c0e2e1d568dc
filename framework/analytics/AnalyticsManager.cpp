/*
 * Forwards events with an acceptable name to the analytics service and brings that service up in
 * steps. Awake initialises it, Start asks for the dependency check, and the answer arrives in
 * OnDependenciesChecked, which configures the service only when the status is Available. The send
 * methods are static and look at none of the state this leaves behind.
 */
#include "framework/analytics/AnalyticsManager.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "sdk/analytics/AnalyticsService.h"

namespace TQUL::Manager {

using sdk::analytics::AnalyticsService;
using sdk::analytics::DependencyStatus;
using sdk::analytics::Parameter;

namespace {
// Characters, not bytes: a UTF-8 continuation byte does not start a character.
std::size_t CharacterCount(const std::string& s) {
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx, so the mask 0xC0 leaves 0x80 for them alone. A
    // two-byte letter such as C3 A9 therefore counts once.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
} // namespace

bool AnalyticsManager::CheckEventName(const std::string& eventName) {
    if (eventName.empty()) {
        engine::Debug::LogError("SendLogEvent: eventName is null or empty.");
        return false;
    }
    // Exactly 40 characters still pass. A day tag added by EventLogger counts as well: "Day3_"
    // leaves 35 for the rest of the name.
    if (CharacterCount(eventName) > MaxEventNameLength) {
        engine::Debug::LogError("SendLogEvent: eventName length error. Must be 40 characters or less.");
        return false;
    }
    return true;
}

void AnalyticsManager::SendLogEvent(const std::string& eventName, const std::optional<Parameter>& parameter) {
    if (!CheckEventName(eventName)) return;
    if (parameter)
        AnalyticsService::LogEvent(eventName, *parameter);
    else
        AnalyticsService::LogEvent(eventName);
}

void AnalyticsManager::SendLogEvents(const std::string& eventName, std::span<const Parameter> parameters) {
    if (!CheckEventName(eventName)) return;
    AnalyticsService::LogEvent(eventName, parameters);
}

std::string AnalyticsManager::NewGuid() {
    // Seeded per process from the OS, not from engine::Random: that one is seeded for replays
    // and tests, and would hand every player the same id.
    static std::mt19937_64 gen{[] {
        std::random_device rd;
        // Joins two draws into one 64-bit seed. The cast comes before the shift because shifting a
        // 32-bit value by 32 is undefined.
        return (static_cast<uint64_t>(rd()) << 32) ^ rd();
    }()};
    uint8_t b[16];
    for (int i = 0; i < 16; i += 8) {
        // Each 64-bit draw fills eight bytes, lowest first, so two rounds fill the array.
        uint64_t r = gen();
        for (int k = 0; k < 8; ++k) b[i + k] = static_cast<uint8_t>(r >> (8 * k));
    }
    // Keeps the low four random bits and forces the high four to 0100: 0xAB becomes 0x4B.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40); // version 4
    // Keeps six random bits and sets the top two to 10, so this byte's first hex digit is 8, 9, a
    // or b.
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80); // RFC 4122 variant
    // 32 hex digits, 4 hyphens and the terminating null.
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

void AnalyticsManager::Awake() {
    SingletonBehaviour<AnalyticsManager>::Awake();
    if (Inst != this) return;
    AnalyticsService::Initialize();
}

void AnalyticsManager::Start() {
    // A duplicate has already scheduled its own destruction in Awake; it must not start the service.
    if (Inst != this) return;
    AnalyticsService::CheckAndFixDependenciesAsync(
        engine::WhileAlive(this, [](AnalyticsManager& m, DependencyStatus status) { m.OnDependenciesChecked(status); }));
}

void AnalyticsManager::OnDependenciesChecked(DependencyStatus status) {
    _dependencyStatus = status;
    // On any other status the method stops here: the status stays readable, but _initialized
    // remains false.
    if (status != DependencyStatus::Available) {
        engine::Debug::LogError(std::string("Could not resolve all analytics dependencies: ") +
                                sdk::analytics::ToString(status));
        return;
    }
    engine::Debug::Log("Enabling data collection.");
    AnalyticsService::SetAnalyticsCollectionEnabled(true);

    engine::Debug::Log("Set user properties.");
    AnalyticsService::SetUserProperty(AnalyticsService::UserPropertySignUpMethod, "Google");

    const std::string guid = NewGuid();
    engine::Debug::Log("guid: " + guid);
    AnalyticsService::SetUserId(guid);

    // Minutes to milliseconds: 30 * 60 * 1000 = 1,800,000, computed in 64 bits from the first
    // factor on.
    AnalyticsService::SetSessionTimeoutDuration(int64_t{SessionTimeoutMinutes} * 60 * 1000);
    // Set last, so Initialized() turns true only after all the settings above have been handed
    // over.
    _initialized = true;
}

} // namespace TQUL::Manager
