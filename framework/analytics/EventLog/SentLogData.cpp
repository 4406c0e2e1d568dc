/*
 * Holds the sent names twice, as a list that keeps their order for the JSON text and as an index
 * for look-ups. AddSentLog fills both, and FromJson goes through it as well, so the two stay in
 * step and repeated names collapse into one.
 */
#include "framework/analytics/EventLog/SentLogData.h"

#include <stdexcept>
#include <nlohmann/json.hpp>
#include "engine/data/DataLimits.h"

namespace TQUL::Scripts::Log::EventLog {

bool SentLogData::IsEventAlreadySent(const std::string& eventName) const { return _index.contains(eventName); }

void SentLogData::AddSentLog(const std::string& eventName) {
    if (_index.insert(eventName).second) _sentLogs.push_back(eventName);
}

std::string SentLogData::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    j["_sentLogs"] = _sentLogs;
    // Bytes that are not valid UTF-8 become a replacement character; the library's default handler
    // would throw instead.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

SentLogData SentLogData::FromJson(const std::string& text) {
    std::string why;
    const std::optional<nlohmann::json> parsed = engine::DataLimits::ParseJson<nlohmann::json>(text, why);
    if (!parsed) throw std::invalid_argument("not JSON: " + why);
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) throw std::invalid_argument("not a JSON object");
    auto it = j.find("_sentLogs");
    if (it == j.end() || !it->is_array()) throw std::invalid_argument("no \"_sentLogs\" array");
    SentLogData data;
    for (const auto& name : *it) {
        // One bad entry rejects the whole text; EventLogger catches the exception and starts with
        // an empty list.
        if (!name.is_string()) throw std::invalid_argument("\"_sentLogs\" holds a value that is not text");
        data.AddSentLog(name.get<std::string>());
    }
    return data;
}

} // namespace TQUL::Scripts::Log::EventLog
