/*
 * Stands in for a phone's services by turning each request into a Call record and answering from
 * plain fields. Everything goes through Record, which keeps the list bounded.
 */
#include "platform/headless/HeadlessDevice.h"

#include "engine/core/Debug.h"
#include "engine/device/Device.h"

namespace platform {

bool HeadlessDevice::OpenUrl(const std::string& url, std::string& error) {
    Call c;
    c.kind = Call::Kind::OpenUrl;
    c.url = url;
    Record(std::move(c));
    error.clear();
    engine::Debug::Log("device: would open " + url);
    return true;
}

bool HeadlessDevice::Vibrate(int64_t milliseconds, float strength, std::string& error) {
    Call c;
    c.kind = Call::Kind::Vibrate;
    c.milliseconds = milliseconds;
    c.strength = strength;
    Record(std::move(c));
    error.clear();
    // The pulse is recorded before this answer, so a false result still leaves an entry in
    // Calls().
    return vibrator;
}

bool HeadlessDevice::Haptic(engine::HapticStyle style) {
    Call c;
    c.kind = Call::Kind::Haptic;
    c.style = style;
    Record(std::move(c));
    return vibrator;
}

std::vector<std::string> HeadlessDevice::OpenedUrls() const {
    std::vector<std::string> urls;
    for (const Call& c : _calls)
        if (c.kind == Call::Kind::OpenUrl) urls.push_back(c.url);
    return urls;
}

HeadlessDevice* HeadlessDevice::Installed() { return dynamic_cast<HeadlessDevice*>(&engine::Device::Backend()); }

void HeadlessDevice::Record(Call call) {
    _calls.push_back(std::move(call));
    // Calls arrive one at a time, so dropping one is enough: the 257th pushes out the first and
    // 256 remain.
    if (_calls.size() > kHistory) _calls.erase(_calls.begin());
}

} // namespace platform
