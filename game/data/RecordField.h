#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// One entry of a record type's field table: the field's name (part of its store key), whether it
// is a class-wide static or a member of each instance, where its value lives, and its initial value.
// C++ has no run-time field lists, so every record type lists its fields once, in declaration
// order; loading and saving walk that list.
struct RecordField {
    // Enumerations are stored by their numeric value; this reaches one without knowing its type.
    struct EnumRef {
        std::function<int32_t()> get;
        std::function<void(int32_t)> set;
    };
    // The kinds a record can store. Anything else cannot be put in a table.
    using Ref = std::variant<float*, bool*, std::string*, int64_t*, int32_t*, std::vector<float>*,
                             std::vector<int32_t>*, std::map<float, bool>*, std::map<int32_t, int32_t>*, EnumRef>;

    std::string name;
    bool isStatic = true;
    // The value's place; `inst` is the record instance (ignored, and may be null, for statics).
    std::function<Ref(void* inst)> where;
    // Puts the initial value back: a new player's value, and what a damaged stored value falls back to.
    std::function<void(void* inst)> reset;

    // The values a loaded number (or each element of a loaded list) may take; one outside is
    // brought to the nearer end, a NaN to the low end. A list shorter than `minCount` is filled
    // up with the low end. Unset: any value is kept.
    struct Range {
        double lo = 0.0;
        double hi = 0.0;
        size_t minCount = 0;
    };
    std::optional<Range> range;

    // The same field with a range checked on load.
    RecordField Within(double lo, double hi, size_t minCount = 0) && {
        range = Range{lo, hi, minCount};
        return std::move(*this);
    }

    template <class V> static RecordField Static(std::string name, V& var, std::type_identity_t<V> init) {
        V* p = &var;
        RecordField f;
        f.name = std::move(name);
        f.isStatic = true;
        f.where = [p](void*) { return MakeRef(p); };
        f.reset = [p, init = std::move(init)](void*) { *p = init; };
        return f;
    }

    template <class T, class V> static RecordField Member(std::string name, V T::*member, std::type_identity_t<V> init) {
        RecordField f;
        f.name = std::move(name);
        f.isStatic = false;
        f.where = [member](void* inst) { return MakeRef(&(static_cast<T*>(inst)->*member)); };
        f.reset = [member, init = std::move(init)](void* inst) { static_cast<T*>(inst)->*member = init; };
        return f;
    }

private:
    template <class V> static Ref MakeRef(V* p) {
        if constexpr (std::is_enum_v<V>) {
            static_assert(sizeof(V) <= sizeof(int32_t), "stored enumerations must fit a 32-bit integer");
            return EnumRef{[p] { return static_cast<int32_t>(*p); }, [p](int32_t v) { *p = static_cast<V>(v); }};
        } else {
            static_assert(std::is_constructible_v<Ref, V*>, "a record field must be of a storable kind");
            return p;
        }
    }
};

using RecordFieldTable = std::vector<RecordField>;
