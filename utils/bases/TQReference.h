#pragma once
#include "utils/bases/IReference.h"

// The framework-level name of the data reference wrapper.
template <typename _Ty, typename _Derived>
class TQReference : public TQUL::Utils::IReference<_Ty, _Derived> {
public:
    using TQUL::Utils::IReference<_Ty, _Derived>::IReference;
};
