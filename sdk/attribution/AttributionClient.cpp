/*
 * Hands out one client per API key and logs connects to a text file. GetInstance checks a key when
 * it first sees it and stores the result in the client as its enabled flag, which Connect tests
 * before anything else. The clients and the two message flags live in one State object that owns
 * them, so ResetStatics drops them together and pointers handed out earlier no longer point at a
 * client.
 */
#include "sdk/attribution/AttributionClient.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"

namespace {
// Forgotten with the rest of the process-wide state (between tests).
[[maybe_unused]] const bool kResetRegistered = (engine::Statics::Register(&sdk::attribution::AttributionClient::ResetStatics), true);
} // namespace

namespace sdk::attribution {
namespace {

struct State {
    // Keyed by the key itself, in memory only.
    std::map<std::string, std::unique_ptr<AttributionClient>> clients;
    // Shared by all keys: once one bad key has been reported, a different bad key gets its
    // disabled client silently.
    bool badKeyReported = false;
    bool writeFailureReported = false;
};

State& S() {
    static State s;
    return s;
}

std::string UtcStamp(double unixSeconds) {
    const engine::CivilTime c = engine::Clock::ToCivil(std::floor(unixSeconds));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", c.year, c.month, c.day, c.hour, c.minute, c.second);
    return buf;
}

} // namespace

bool AttributionClient::IsValidApiKey(const std::string& apiKey) {
    return apiKey.size() == 32 &&
           std::all_of(apiKey.begin(), apiKey.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

AttributionClient* AttributionClient::GetInstance(const std::string& apiKey) {
    State& s = S();
    auto it = s.clients.find(apiKey);
    if (it != s.clients.end()) return it->second.get();
    const bool valid = IsValidApiKey(apiKey);
    if (!valid && !s.badKeyReported) {
        s.badKeyReported = true;
        engine::Debug::LogError(std::string("attribution: the API key (setting \"") + ApiKeySetting +
                                "\") is not 32 upper-case letters or digits; attribution is disabled");
    }
    // A bad key still gets a client, a disabled one, so callers need no null check.
    auto client = std::make_unique<AttributionClient>(valid);
    AttributionClient* raw = client.get();
    s.clients.emplace(apiKey, std::move(client));
    return raw;
}

std::string AttributionClient::LogPath() {
    const std::string& dir = engine::Application::PersistentDataPath();
    return dir.empty() ? std::string() : (std::filesystem::path(dir) / FileName).string();
}

void AttributionClient::Connect() {
    if (!_enabled) return;
    // Counted before the write is tried, so a connect that could not be logged leaves a gap: if
    // the second fails, the log goes from 1 to 3.
    ++_connects;
    State& s = S();
    const std::string path = LogPath();
    std::ofstream out;
    if (!path.empty()) out.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (out) out << UtcStamp(engine::Clock::NowUnix()) << " connect " << _connects << '\n';
    if (path.empty() || !out) {
        if (!s.writeFailureReported) {
            s.writeFailureReported = true;
            engine::Debug::LogWarning("attribution: cannot append to " + (path.empty() ? std::string("(no data folder)") : path));
        }
        return;
    }
    // Re-arms the warning, so a folder that fails again later is reported again.
    s.writeFailureReported = false;
}

void AttributionClient::ResetStatics() { S() = State{}; }

} // namespace sdk::attribution
