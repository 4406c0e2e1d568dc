#include "platform/gles/StaticSplit.h"

#include <algorithm>

namespace platform {

StaticSplit::Decision StaticSplit::Update(uint64_t scene, const std::vector<Item>& items) {
    ++_frame;
    if (_tracks.empty()) {
        // A camera's first frame: most of a scene stands still, so everything is taken as
        // still at once. What then moves leaves, and the picture is drawn again once; waiting
        // to see would draw every mesh on its own, in full, for the first frames.
        _scene = scene;
        _sceneStill = kStillFrames;
        _sinceChange = kStillFrames;
        for (const Item& it : items) {
            Track& t = _tracks[it.key];
            t.hash = it.hash;
            t.still = t.needed;
            t.seen = _frame;
        }
    } else if (scene != _scene) {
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

    // A member that moved, changed or went away leaves the still set.
    bool changed = false;
    for (auto it = _members.begin(); it != _members.end();) {
        auto t = _tracks.find(it->first);
        if (t == _tracks.end() || t->second.hash != it->second) {
            if (t != _tracks.end()) t->second.needed = std::min(kMaxStillFrames, t->second.needed * 2);
            it = _members.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    // Newcomers wait until the set has itself been settled a while, so that meshes stopping one
    // after another join together rather than each costing a new drawing of the cache.
    if (changed || _sinceChange >= kStillFrames)
        for (const Item& it : items) {
            const Track& t = _tracks[it.key];
            if (t.still >= t.needed && _members.emplace(it.key, it.hash).second) changed = true;
        }
    if (changed) {
        ++_version;
        _valid = false;
        _sinceChange = 0;
    } else {
        ++_sinceChange;
    }

    Decision d;
    d.cached.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) d.cached[i] = _members.count(items[i].key) > 0;
    // While the camera itself moves, a cached picture would be stale by the next frame.
    if (_sceneStill < kStillFrames || _members.empty()) {
        _valid = false;
        return d;
    }
    d.useCache = true;
    d.rebuild = !_valid;
    _valid = true;
    return d;
}

} // namespace platform
