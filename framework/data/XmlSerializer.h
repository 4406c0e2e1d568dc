#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include "framework/data/FieldVisitor.h"

namespace TQUL::Utils {

template <class T>
concept XmlScalar = std::same_as<T, bool> || std::same_as<T, int32_t> || std::same_as<T, int64_t> ||
                    std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, std::string>;

// What can be one element: a record, or a plain value.
template <class T>
concept XmlValue = XmlRecord<T> || XmlScalar<T>;

namespace detail {
template <class T>
struct IsXmlList : std::false_type {};
template <class T>
    requires XmlValue<T>
struct IsXmlList<std::vector<T>> : std::true_type {};
} // namespace detail

// What can be a whole document: an element, or a list of them.
template <class T>
concept XmlDocument = XmlValue<T> || detail::IsXmlList<T>::value;

// The XML text form of records and values.
//
// A record is a root element named T::XmlName holding one child per field, in the order its
// Serialize lists them; each child's text is the field's invariant text form: integers in
// decimal, floats in their shortest exact form ("INF", "-INF", "NaN" for the specials), bools as
// "true"/"false", enumerations by member name, strings as they are (escaped as XML needs).
// A plain value is one element ("int", "long", "float", "double", "boolean", "string") holding
// its text. A list is "ArrayOf" + the element name (ArrayOfInt, ArrayOfTQAppData) holding one
// element per item.
//
// Reading is forgiving where it costs nothing (missing fields keep their defaults, unknown
// elements are ignored, field order does not matter) and strict about the rest: malformed XML or
// a field text that is not of the field's type raises SerializationException, a root element of
// another type raises InvalidCastException.
class XmlSerializer {
public:
    template <XmlDocument T>
    static std::string Serialize(const T& value) {
        if constexpr (detail::IsXmlList<T>::value) {
            using Item = typename T::value_type;
            return WriteList(ListName<Item>(), ElementName<Item>(), value.size(), [&](size_t i, FieldVisitor& v) {
                Item copy = value[i];
                Visit(copy, v);
            });
        } else {
            T copy = value; // records are walked through a non-const member; the writer only reads
            return WriteDocument(ElementName<T>(), [&](FieldVisitor& v) { Visit(copy, v); });
        }
    }

    template <XmlDocument T>
    static T Deserialize(const std::string& text) {
        if constexpr (detail::IsXmlList<T>::value) {
            using Item = typename T::value_type;
            T list;
            ReadList(text, ListName<Item>(), ElementName<Item>(), [&](FieldVisitor& v) {
                Item item{};
                Visit(item, v);
                list.push_back(std::move(item));
            });
            return list;
        } else {
            T value{};
            ReadDocument(text, ElementName<T>(), [&](FieldVisitor& v) { Visit(value, v); });
            return value;
        }
    }

    template <XmlValue T>
    static std::string ElementName() {
        if constexpr (XmlRecord<T>) return std::string(std::string_view(T::XmlName));
        else if constexpr (std::same_as<T, bool>) return "boolean";
        else if constexpr (std::same_as<T, int32_t>) return "int";
        else if constexpr (std::same_as<T, int64_t>) return "long";
        else if constexpr (std::same_as<T, float>) return "float";
        else if constexpr (std::same_as<T, double>) return "double";
        else return "string";
    }

    template <XmlValue T>
    static std::string ListName() {
        std::string item = ElementName<T>();
        if (!item.empty() && item[0] >= 'a' && item[0] <= 'z') item[0] = static_cast<char>(item[0] - 'a' + 'A');
        return "ArrayOf" + item;
    }

private:
    // The visitor's field name "" stands for the element's own text (a plain value).
    template <XmlValue T>
    static void Visit(T& value, FieldVisitor& v) {
        if constexpr (XmlRecord<T>) value.Serialize(v);
        else v.Field("", value);
    }

    using Body = std::function<void(FieldVisitor&)>;
    static std::string WriteDocument(const std::string& root, const Body& body);
    static void ReadDocument(const std::string& text, const std::string& root, const Body& body);
    static std::string WriteList(const std::string& root, const std::string& item, size_t count,
                                 const std::function<void(size_t, FieldVisitor&)>& body);
    static void ReadList(const std::string& text, const std::string& root, const std::string& item,
                         const Body& readItem);
};

} // namespace TQUL::Utils
