#pragma once
#include <cstddef>

namespace TQUL::Extensions {

// A plain presence test of a pointer (or smart pointer). It does not ask whether an engine object
// behind it was destroyed: use engine::Ref for that.
class NullExtensions {
public:
    template <class P>
    static bool IsNull(const P& x) {
        return x == nullptr;
    }
    template <class P>
    static bool IsNotNull(const P& x) {
        return x != nullptr;
    }
};

} // namespace TQUL::Extensions
