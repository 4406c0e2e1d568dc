#include "engine/core/Statics.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace engine {

namespace {
struct Registry {
    std::mutex lock;
    std::vector<Statics::ResetFn> resets;
};
// Function-local so that registration from other statics' initialisers finds it constructed.
Registry& R() {
    static Registry r;
    return r;
}
} // namespace

void Statics::Register(ResetFn reset) {
    if (!reset) return;
    auto& r = R();
    std::lock_guard<std::mutex> guard(r.lock);
    if (std::find(r.resets.begin(), r.resets.end(), reset) == r.resets.end()) r.resets.push_back(reset);
}

void Statics::ResetStatics() {
    std::vector<ResetFn> resets;
    {
        // A reset may take other locks (the plain-object singleton's); do not hold ours meanwhile.
        auto& r = R();
        std::lock_guard<std::mutex> guard(r.lock);
        resets = r.resets;
    }
    for (ResetFn fn : resets) fn();
}

int Statics::Count() {
    auto& r = R();
    std::lock_guard<std::mutex> guard(r.lock);
    return static_cast<int>(r.resets.size());
}

} // namespace engine
