#pragma once
#include <string>
#include <unordered_set>
#include <vector>

namespace TQUL::Scripts::Log::EventLog {

// The full names (day tag included) of the events sent so far, in the order first sent, each
// once. Stored as {"_sentLogs":[...]} without white space.
class SentLogData {
public:
    // Exact, case-sensitive comparison.
    bool IsEventAlreadySent(const std::string& eventName) const;
    // Appends unless an equal name is already there.
    void AddSentLog(const std::string& eventName);
    const std::vector<std::string>& SentLogs() const { return _sentLogs; }

    std::string ToJson() const;
    // Reads the stored form; std::invalid_argument for text that is not JSON of that shape.
    // Repeated names keep their first place.
    static SentLogData FromJson(const std::string& text);

private:
    std::vector<std::string> _sentLogs;
    std::unordered_set<std::string> _index; // the same names, for the per-send lookup
};

} // namespace TQUL::Scripts::Log::EventLog
