/*
 * Keeps one table of setters keyed by property name; registering a name again replaces its setter.
 */
#include "engine/anim/AnimationChannels.h"

#include <map>

namespace engine {

namespace {
// Allocated once and never freed, so it can still be used while static objects are destroyed.
std::map<std::string, AnimationChannels::Setter>& Table() {
    static auto* table = new std::map<std::string, AnimationChannels::Setter>();
    return *table;
}
} // namespace

void AnimationChannels::Register(const std::string& property, Setter setter) { Table()[property] = std::move(setter); }
void AnimationChannels::Unregister(const std::string& property) { Table().erase(property); }

// The pointer refers into the table and dies when that property is unregistered.
const AnimationChannels::Setter* AnimationChannels::Find(const std::string& property) {
    auto it = Table().find(property);
    return it == Table().end() ? nullptr : &it->second;
}

} // namespace engine
