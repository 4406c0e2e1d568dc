#include "platform/gles/StaticSplit.h"

#include <algorithm>

namespace platform {

StaticSplit::Decision StaticSplit::Update(uint64_t scene, const std::vector<Item>& items) {
    ++_frame;
    if (scene != _scene) {
        _scene = scene;
        _sceneStill = 0;
        _valid = false;
    } else {
        ++_sceneStill;
    }
    for (const Item& it : items) {
        Track& t = _tracks[it.key];
        if (t.seen == 0 || t.hash != it.hash) {
            t.hash = it.hash;
            t.still = 0;
        } else {
            ++t.still;
        }
        t.seen = _frame;
    }
    std::erase_if(_tracks, [this](const auto& kv) { return kv.second.seen != _frame; });

    // A cached item that moved, changed or went away makes the cache wrong.
    if (_valid) {
        for (const auto& [key, hash] : _inCache) {
            auto t = _tracks.find(key);
            if (t == _tracks.end() || t->second.hash != hash) {
                _valid = false;
                if (t != _tracks.end()) t->second.needed = std::min(kMaxStillFrames, t->second.needed * 2);
            }
        }
    }
    size_t still = 0;
    bool newcomer = false;
    for (const Item& it : items) {
        const Track& t = _tracks[it.key];
        if (t.still < t.needed) continue;
        ++still;
        newcomer = newcomer || !_inCache.count(it.key);
    }

    Decision d;
    d.cached.assign(items.size(), false);
    // While the camera itself moves, a cache would be stale by the next frame.
    if (_sceneStill < kStillFrames || still == 0) {
        _valid = false;
        _inCache.clear();
        return d;
    }
    if (!_valid || newcomer) {
        d.rebuild = true;
        _inCache.clear();
        for (const Item& it : items) {
            const Track& t = _tracks[it.key];
            if (t.still >= t.needed) _inCache[it.key] = it.hash;
        }
        _valid = true;
    }
    d.useCache = true;
    for (size_t i = 0; i < items.size(); ++i) d.cached[i] = _inCache.count(items[i].key) > 0;
    return d;
}

} // namespace platform
