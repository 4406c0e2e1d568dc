#pragma once
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "utils/bases/Operator.h"

namespace TQUL::Utils {

// Wraps one data value (_ref) and knows itself as its concrete subclass (_this).
//
// _this is resolved on first use, not in the constructor: while a base constructor runs, the
// object is not yet a _Derived, so dynamic_cast there would always fail. An object that is not
// a _Derived throws std::bad_cast from GetInst().
template <typename _Ty, typename _Derived>
class IReference : public Operator {
public:
    IReference() = default;
    explicit IReference(_Ty data) : _ref(std::move(data)) {}

    // A copy is a different object, so it must not inherit the source's cached _this.
    IReference(const IReference& other) : Operator(other), _ref(other._ref) {}
    IReference(IReference&& other) noexcept(std::is_nothrow_move_constructible_v<_Ty>)
        : Operator(std::move(other)), _ref(std::move(other._ref)) {}
    IReference& operator=(const IReference& other) {
        _ref = other._ref;
        return *this;
    }
    IReference& operator=(IReference&& other) noexcept(std::is_nothrow_move_assignable_v<_Ty>) {
        _ref = std::move(other._ref);
        return *this;
    }
    ~IReference() override = default;

    void SetData(_Ty data) { _ref = std::move(data); }
    _Ty CreateDataInst() const { return _Ty{}; }

    _Derived* GetInst() { return ResolveThis(); }
    const _Derived* GetInst() const { return ResolveThis(); }

    _Ty& GetData() { return _ref; }
    const _Ty& GetData() const { return _ref; }

protected:
    _Ty _ref{};
    mutable _Derived* _this = nullptr;

private:
    _Derived* ResolveThis() const {
        if (_this == nullptr) {
            const auto* self = dynamic_cast<const _Derived*>(this);
            if (self == nullptr) throw std::bad_cast();
            // Cached as non-const; the const GetInst hands it out as const again.
            _this = const_cast<_Derived*>(self);
        }
        return _this;
    }
};

} // namespace TQUL::Utils
