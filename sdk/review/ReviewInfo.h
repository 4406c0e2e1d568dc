#pragma once

namespace sdk::review {

// What a successful review request hands back; launching the flow needs it, once.
struct ReviewInfo {
    int token = 0;
    bool Valid() const { return token > 0; }
};

} // namespace sdk::review
