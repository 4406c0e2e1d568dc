#pragma once
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace TQUL::Utils {

// One member of an enumeration with the name its text form uses.
template <class E>
struct EnumMember {
    E value;
    const char* name;
};

// Walks the saved fields of a record. A record lists its fields, in declaration order, in one
// member function, and the same list serves writing and reading:
//
//     struct TQAppData {
//         static constexpr std::string_view XmlName = "TQAppData";
//         std::string UUID;
//         int64_t LastLaunchTimeUnix = 0;
//         LanguageEnum Language = LanguageEnum::English;
//         void Serialize(FieldVisitor& v) {
//             v.Field("UUID", UUID);
//             v.Field("LastLaunchTimeUnix", LastLaunchTimeUnix);
//             v.Field("Language", Language, {{LanguageEnum::English, "English"}});
//         }
//     };
//
// A writer reads the fields (and never changes them), a reader assigns them. Use int32_t and
// int64_t for integers (long long does not bind on every platform).
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Field(const char* name, bool& value) = 0;
    virtual void Field(const char* name, int32_t& value) = 0;
    virtual void Field(const char* name, int64_t& value) = 0;
    virtual void Field(const char* name, float& value) = 0;
    virtual void Field(const char* name, double& value) = 0;
    virtual void Field(const char* name, std::string& value) = 0;

    // An enumeration field, written by member name. A value outside the list is written as its
    // number; a name outside the list fails to read.
    template <class E>
        requires std::is_enum_v<E>
    void Field(const char* name, E& value, std::initializer_list<EnumMember<E>> members) {
        std::vector<EnumName> names;
        names.reserve(members.size());
        for (const auto& m : members) names.push_back({static_cast<int64_t>(m.value), m.name});
        int64_t raw = static_cast<int64_t>(value);
        EnumField(name, raw, names);
        value = static_cast<E>(raw);
    }

protected:
    struct EnumName {
        int64_t value;
        const char* name;
    };
    virtual void EnumField(const char* name, int64_t& value, std::span<const EnumName> names) = 0;
};

// A type stored as an XML element of its own: a root name and a field list.
template <class T>
concept XmlRecord = std::default_initializable<T> && std::copy_constructible<T> && requires(T& t, FieldVisitor& v) {
    { T::XmlName } -> std::convertible_to<std::string_view>;
    t.Serialize(v);
};

} // namespace TQUL::Utils
