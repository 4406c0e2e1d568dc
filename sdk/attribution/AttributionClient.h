#pragma once
#include <string>

namespace sdk::attribution {

// The install-attribution service. The game gets the client for its API key and connects it at
// the start of play and on every return to the foreground; each connect is recorded as one line
// appended to "attribution.log" in the data folder:
//
//   2024-05-01T09:30:00Z connect 3
//
// (UTC time from engine::Clock, then the number of connects of this client in this run). The API
// key is 32 upper-case letters or digits; with any other key the client is disabled, connects
// record nothing, and one error line naming the setting "attribution_api_key" is written (once
// per run, however often a bad key is asked for). The key is never written anywhere. Connection
// problems never reach the game; an unwritable folder gives one warning line.
class AttributionClient {
public:
    static constexpr const char* FileName = "attribution.log";
    static constexpr const char* ApiKeySetting = "attribution_api_key";

    static bool IsValidApiKey(const std::string& apiKey);
    // The one client for this key (created on first use); never null.
    static AttributionClient* GetInstance(const std::string& apiKey);

    void Connect();
    bool Enabled() const { return _enabled; }
    int ConnectCount() const { return _connects; }

    static std::string LogPath();
    // Forgets every client and the once-only messages.
    static void ResetStatics();

    explicit AttributionClient(bool enabled) : _enabled(enabled) {}

private:
    bool _enabled = false;
    int _connects = 0;
};

} // namespace sdk::attribution
