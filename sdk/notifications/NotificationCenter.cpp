/*
 * Keeps channels and scheduled and displayed notifications in one JSON file, with no copy held in
 * memory between calls. The public operations other than FilePath start with Load, which reads the
 * file, moves what has fired from scheduled to displayed and saves if anything moved. Those that
 * change something then edit that Store and write it back whole, while the queries turn its JSON
 * entries into structs. Calls must not overlap, since each is a read, a change and a rewrite of
 * the same file.
 */
#include "sdk/notifications/NotificationCenter.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>
#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/data/DataLimits.h"

namespace sdk::notifications {
namespace {

using nlohmann::ordered_json;
namespace fs = std::filesystem;

const char* ImportanceName(NotificationChannel::Importance i) {
    switch (i) {
    case NotificationChannel::Importance::None: return "none";
    case NotificationChannel::Importance::Low: return "low";
    case NotificationChannel::Importance::Default: return "default";
    case NotificationChannel::Importance::High: return "high";
    }
    return "default";
}

// The inverse of ImportanceName, except that unknown text, such as a hand-edited "urgent", also
// gives Default.
NotificationChannel::Importance ImportanceOf(const std::string& s) {
    if (s == "none") return NotificationChannel::Importance::None;
    if (s == "low") return NotificationChannel::Importance::Low;
    if (s == "high") return NotificationChannel::Importance::High;
    return NotificationChannel::Importance::Default;
}

std::string FormatLocal(const engine::CivilTime& c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
    return buf;
}

// Reads what FormatLocal writes. sscanf stops at the first mismatch, so an empty or cut-off string
// leaves the remaining fields as CivilTime initialises them, and no error is reported.
engine::CivilTime ParseLocal(const std::string& s) {
    engine::CivilTime c;
    std::sscanf(s.c_str(), "%d-%d-%dT%d:%d:%d", &c.year, &c.month, &c.day, &c.hour, &c.minute, &c.second);
    return c;
}

// The file's contents in memory, defaulting to what an absent file means: no entries and a first
// id of 1. Entries stay raw JSON, so extra fields in those carried over survive a rewrite.
struct Store {
    int nextId = 1;
    ordered_json channels = ordered_json::array();
    ordered_json scheduled = ordered_json::array();
    ordered_json displayed = ordered_json::array();
};

std::string Path() {
    const std::string& dir = engine::Application::PersistentDataPath();
    if (dir.empty()) return {};
    return (fs::path(dir) / NotificationCenter::FileName).string();
}

// An absent file gives the defaults silently; one that cannot be read, parsed or used as an object
// gives them with a warning. The file is left alone here and overwritten by the next Write.
Store Read() {
    Store s;
    const std::string path = Path();
    if (path.empty()) return s;
    std::string text, error;
    const auto status = engine::DataLimits::ReadFile(path, text, error);
    if (status == engine::DataLimits::ReadStatus::Missing) return s; // nothing stored yet
    std::optional<ordered_json> doc;
    if (status == engine::DataLimits::ReadStatus::Read) doc = engine::DataLimits::ParseJson<ordered_json>(text, error);
    if (doc && !doc->is_object()) error = "is not a JSON object";
    if (!doc || !doc->is_object()) {
        engine::Debug::LogWarning("notifications: " + path + " is unreadable (" + error + "); it will be replaced");
        return s;
    }
    const ordered_json& j = *doc;
    s.nextId = j.value("next_id", 1);
    // A missing or non-array list becomes an empty one, so later code can loop over it and append
    // to it.
    auto arrayAt = [&](const char* key) { return j.contains(key) && j[key].is_array() ? j[key] : ordered_json::array(); };
    s.channels = arrayAt("channels");
    s.scheduled = arrayAt("scheduled");
    s.displayed = arrayAt("displayed");
    return s;
}

bool Write(const Store& s) {
    const std::string path = Path();
    if (path.empty()) {
        engine::Debug::LogWarning("notifications: no data folder is set; nothing was stored");
        return false;
    }
    ordered_json j = ordered_json::object();
    j["next_id"] = s.nextId;
    j["channels"] = s.channels;
    j["scheduled"] = s.scheduled;
    j["displayed"] = s.displayed;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // With the replace handler, invalid UTF-8 in a title or text is written as U+FFFD; the default
    // handler would throw instead.
    return engine::AtomicFile::WriteOrWarn(path, j.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n");
}

// Moves what has fired into the displayed list; true when anything moved.
bool Deliver(Store& s, double now) {
    ordered_json still = ordered_json::array();
    bool moved = false;
    for (auto& n : s.scheduled) {
        // A fire time equal to now counts as fired, and so does an entry without one, since it
        // reads as 0, the start of 1970.
        if (n.value("fire_unix", 0.0) <= now) {
            s.displayed.push_back(n);
            moved = true;
        } else {
            still.push_back(n);
        }
    }
    s.scheduled = std::move(still);
    return moved;
}

// The store as of now, with what has fired delivered (and saved, when anything moved).
Store Load() {
    Store s = Read();
    // The result of Write can be ignored: if saving fails, the same entries are still scheduled in
    // the file and the next Load moves them again.
    if (Deliver(s, engine::Clock::NowUnix())) Write(s);
    return s;
}

NotificationRecord RecordOf(const ordered_json& n) {
    NotificationRecord r;
    r.id = n.value("id", 0);
    r.channelId = n.value("channel", "");
    r.fireUnix = n.value("fire_unix", 0.0);
    Notification& m = r.notification;
    m.title = n.value("title", "");
    m.text = n.value("text", "");
    m.smallIcon = n.value("small_icon", "");
    m.largeIcon = n.value("large_icon", "");
    m.fireTime = ParseLocal(n.value("fire_time", ""));
    m.number = n.value("number", 0);
    if (n.contains("color") && n["color"].is_array() && n["color"].size() == 4) {
        const auto& c = n["color"];
        m.color = glm::vec4(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>());
    }
    return r;
}

std::vector<NotificationRecord> RecordsOf(const ordered_json& list) {
    std::vector<NotificationRecord> out;
    for (const auto& n : list) out.push_back(RecordOf(n));
    return out;
}

} // namespace

std::string NotificationCenter::FilePath() { return Path(); }

void NotificationCenter::RegisterChannel(const NotificationChannel& channel) {
    Store s = Load();
    ordered_json c = ordered_json::object();
    c["id"] = channel.id;
    c["name"] = channel.name;
    c["description"] = channel.description;
    c["importance"] = ImportanceName(channel.importance);
    c["can_show_badge"] = channel.canShowBadge;
    c["enable_vibration"] = channel.enableVibration;
    c["enable_lights"] = channel.enableLights;
    // The old entry is left out and the new one appended, so an updated channel moves to the end:
    // registering a again in [a, b] gives [b, a].
    ordered_json kept = ordered_json::array();
    for (auto& existing : s.channels)
        if (existing.value("id", "") != channel.id) kept.push_back(existing);
    kept.push_back(std::move(c));
    s.channels = std::move(kept);
    Write(s);
}

void NotificationCenter::CancelAllScheduledNotifications() {
    Store s = Load();
    // Load has already moved what fired by now to displayed, so those entries outlive this call
    // and just the pending ones go.
    s.scheduled = ordered_json::array();
    Write(s);
}

void NotificationCenter::CancelAllDisplayedNotifications() {
    Store s = Load();
    // Includes what fired since the last call, because Load delivers it first. The id counter is
    // kept, so cleared ids are not handed out again.
    s.displayed = ordered_json::array();
    Write(s);
}

int NotificationCenter::SendNotification(const Notification& notification, const std::string& channelId) {
    Store s = Load();
    // The raised counter is saved together with the entry by Write below. If that fails, both are
    // lost and the next call uses the same id.
    const int id = s.nextId++;
    // The local wall time is read in the zone in effect now, as the device would.
    const double fireUnix = engine::Clock::FromCivil(notification.fireTime) - engine::Clock::UtcOffsetSeconds();
    ordered_json n = ordered_json::object();
    n["id"] = id;
    n["channel"] = channelId;
    n["title"] = notification.title;
    n["text"] = notification.text;
    n["small_icon"] = notification.smallIcon;
    n["large_icon"] = notification.largeIcon;
    n["fire_time"] = FormatLocal(notification.fireTime);
    // Whole UTC seconds: 09:30 local with an offset of 7200 seconds is stored as 07:30 UTC. A time
    // already past is accepted and delivered by the next Load.
    n["fire_unix"] = static_cast<int64_t>(std::floor(fireUnix));
    if (notification.color) {
        const glm::vec4& c = *notification.color;
        n["color"] = ordered_json::array({c.r, c.g, c.b, c.a});
    } else {
        n["color"] = nullptr;
    }
    n["number"] = notification.number;
    s.scheduled.push_back(std::move(n));
    return Write(s) ? id : -1;
}

std::vector<NotificationChannel> NotificationCenter::Channels() {
    std::vector<NotificationChannel> out;
    // The loop binds to a member of the temporary Store, which keeps the whole Store alive until
    // the loop ends.
    for (const auto& c : Load().channels) {
        NotificationChannel ch;
        ch.id = c.value("id", "");
        ch.name = c.value("name", "");
        ch.description = c.value("description", "");
        ch.importance = ImportanceOf(c.value("importance", "default"));
        ch.canShowBadge = c.value("can_show_badge", true);
        ch.enableVibration = c.value("enable_vibration", true);
        ch.enableLights = c.value("enable_lights", false);
        out.push_back(std::move(ch));
    }
    return out;
}

std::vector<NotificationRecord> NotificationCenter::Scheduled() { return RecordsOf(Load().scheduled); }
std::vector<NotificationRecord> NotificationCenter::Displayed() { return RecordsOf(Load().displayed); }

} // namespace sdk::notifications
