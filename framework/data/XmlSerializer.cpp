/*
 * Turns records, plain values and lists into XML text and back with pugixml, through two visitors
 * behind one field interface. On writing, the caller's body fills an XmlWriter, which appends
 * nodes, and Save prints the finished tree. On reading, Parse checks size, syntax, depth and root
 * name, in that order, before an XmlReader hands text to a field. Both visitors take an empty
 * field name to mean the element itself, so a plain value needs no separate path. Nodes are
 * handles into a document local to each call, so a visitor must not outlive that call.
 */
#include "framework/data/XmlSerializer.h"

#include <charconv>
#include "engine/core/NumberText.h"
#include <cmath>
#include <limits>
#include <sstream>
#include <pugixml.hpp>
#include "engine/data/DataLimits.h"
#include "framework/data/InvalidCastException.h"
#include "framework/data/SerializationException.h"

namespace TQUL::Utils {

namespace {

// No end-of-line normalisation: a string field keeps its "\r\n" exactly. Whitespace-only text is
// kept when it is an element's only content, so a string of spaces survives; the indentation
// between elements is still dropped.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata_single;

// These are the four characters XML counts as white space; unlike std::isspace, the test does not
// depend on the locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result is a view into the caller's text, so it lives no longer than that text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Quotes the text untrimmed, for example: field <hp>: "12x" is not a 32-bit integer. A plain value
// has no field name and is reported as "value".
[[noreturn]] void BadField(const char* name, std::string_view text, const char* type) {
    std::string field = name && *name ? std::string("field <") + name + ">" : std::string("value");
    throw SerializationException(field + ": \"" + std::string(text) + "\" is not " + type);
}

template <class I>
I ParseInteger(const char* name, std::string_view raw, const char* type) {
    // from_chars accepts neither leading spaces nor a plus sign, so both go first: " +12 " is
    // parsed as "12".
    std::string_view s = Trim(raw);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    I v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end test rejects trailing characters, as in "12x", where parsing stops at the x. A
    // number too large for I, such as 3000000000 for int32_t, comes back as an error in ec.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) BadField(name, raw, type);
    return v;
}

template <class F>
F ParseFloating(const char* name, std::string_view raw, const char* type) {
    std::string_view s = Trim(raw);
    // The three specials must be matched before parsing, because the test below refuses an
    // infinity or NaN that comes out of the parser. The match is case-sensitive.
    if (s == "INF") return std::numeric_limits<F>::infinity();
    if (s == "-INF") return -std::numeric_limits<F>::infinity();
    if (s == "NaN") return std::numeric_limits<F>::quiet_NaN();
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    F v{};
    auto [end, ec] = engine::num::FromChars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || std::isinf(v) || std::isnan(v))
        BadField(name, raw, type);
    return v;
}

template <class F>
std::string FormatFloating(F v) {
    // ParseFloating compares against these exact spellings, so the two functions must change
    // together.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    char buf[64];
    auto [end, ec] = engine::num::ToChars(buf, buf + sizeof buf, v); // shortest text that reads back exactly
    return std::string(buf, end);
}

class XmlWriter final : public FieldVisitor {
public:
    explicit XmlWriter(pugi::xml_node node) : _node(node) {}

    void Field(const char* name, bool& v) override { Put(name, v ? "true" : "false"); }
    void Field(const char* name, int32_t& v) override { Put(name, std::to_string(v)); }
    void Field(const char* name, int64_t& v) override { Put(name, std::to_string(v)); }
    void Field(const char* name, float& v) override { Put(name, FormatFloating(v)); }
    void Field(const char* name, double& v) override { Put(name, FormatFloating(v)); }
    void Field(const char* name, std::string& v) override { Put(name, v); }

protected:
    void EnumField(const char* name, int64_t& value, std::span<const EnumName> names) override {
        // When two names share a value, the first one listed is written; the reader accepts
        // either.
        for (const auto& n : names)
            if (n.value == value) return Put(name, n.name);
        Put(name, std::to_string(value));
    }

private:
    void Put(const char* name, const std::string& text) {
        pugi::xml_node target = name && *name ? _node.append_child(name) : _node;
        // Empty text adds no text node but the element stays, so an empty string is told apart
        // from an absent field and reads back as "".
        if (!text.empty()) target.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
    }

    pugi::xml_node _node;
};

class XmlReader final : public FieldVisitor {
public:
    explicit XmlReader(pugi::xml_node node) : _node(node) {}

    void Field(const char* name, bool& v) override {
        const char* text = nullptr;
        if (!Get(name, text)) return;
        // Only the lower-case words and the digits 1 and 0 pass; "True" raises.
        const std::string_view s = Trim(text);
        if (s == "true" || s == "1") v = true;
        else if (s == "false" || s == "0") v = false;
        else BadField(name, text, "a boolean");
    }
    void Field(const char* name, int32_t& v) override {
        const char* text = nullptr;
        if (Get(name, text)) v = ParseInteger<int32_t>(name, text, "a 32-bit integer");
    }
    void Field(const char* name, int64_t& v) override {
        const char* text = nullptr;
        if (Get(name, text)) v = ParseInteger<int64_t>(name, text, "a 64-bit integer");
    }
    void Field(const char* name, float& v) override {
        const char* text = nullptr;
        if (Get(name, text)) v = ParseFloating<float>(name, text, "a float");
    }
    void Field(const char* name, double& v) override {
        const char* text = nullptr;
        if (Get(name, text)) v = ParseFloating<double>(name, text, "a double");
    }
    // The text is taken untrimmed, unlike in the other field types, because spaces at the ends of
    // a string are part of its value.
    void Field(const char* name, std::string& v) override {
        const char* text = nullptr;
        if (Get(name, text)) v = text;
    }

protected:
    void EnumField(const char* name, int64_t& value, std::span<const EnumName> names) override {
        const char* text = nullptr;
        if (!Get(name, text)) return;
        const std::string_view s = Trim(text);
        for (const auto& n : names)
            if (s == n.name) {
                value = n.value;
                return;
            }
        BadField(name, text, "a member of the enumeration");
    }

private:
    // False when the field's element is absent (the field keeps its value).
    bool Get(const char* name, const char*& text) const {
        // child() finds the first element of that name, so a repeated field takes its first
        // occurrence. An element that is there but empty yields "", which clears a string field
        // and raises for a number.
        pugi::xml_node source = name && *name ? _node.child(name) : _node;
        if (!source) return false;
        text = source.text().get();
        return true;
    }

    pugi::xml_node _node;
};

std::string Save(pugi::xml_document& doc) {
    // The root element is already in the document by now, and an XML declaration must come before
    // it, hence prepend rather than append.
    pugi::xml_node decl = doc.prepend_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

// Stops at the first element nested deeper than the data limit.
class DepthCheck final : public pugi::xml_tree_walker {
public:
    // tooDeep is overwritten at each node, so it stays true only because returning false ends the
    // walk there.
    bool for_each(pugi::xml_node& node) override {
        // depth() counts from 0 for the document element; text inside an element is no level.
        tooDeep = node.type() == pugi::node_element && depth() + 1 > engine::DataLimits::MAX_DEPTH;
        return !tooDeep;
    }
    bool tooDeep = false;
};

// The returned node points into doc, so the caller owns the document and must keep it alive while
// reading. The size is checked first, so an oversized text is never parsed.
pugi::xml_node Parse(pugi::xml_document& doc, const std::string& text, const std::string& root) {
    if (auto tooBig = engine::DataLimits::SizeProblem(text.size()))
        throw SerializationException("the XML " + *tooBig);
    const pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (!r)
        throw SerializationException(std::string("malformed XML: ") + r.description() + " at offset " +
                                     std::to_string(r.offset));
    DepthCheck depth;
    doc.traverse(depth);
    if (depth.tooDeep) throw SerializationException("the XML " + engine::DataLimits::DepthProblem());
    pugi::xml_node el = doc.document_element();
    // A successful load guarantees a document element, so el is not null here. The names must
    // match exactly: a list saved as ArrayOfInt does not load as int.
    if (root != el.name())
        throw InvalidCastException("the XML holds a <" + std::string(el.name()) + ">, not a <" + root + ">");
    return el;
}

} // namespace

std::string XmlSerializer::WriteDocument(const std::string& root, const Body& body) {
    pugi::xml_document doc;
    XmlWriter writer(doc.append_child(root.c_str()));
    body(writer);
    return Save(doc);
}

void XmlSerializer::ReadDocument(const std::string& text, const std::string& root, const Body& body) {
    pugi::xml_document doc;
    XmlReader reader(Parse(doc, text, root));
    body(reader);
}

std::string XmlSerializer::WriteList(const std::string& root, const std::string& item, size_t count,
                                     const std::function<void(size_t, FieldVisitor&)>& body) {
    pugi::xml_document doc;
    pugi::xml_node list = doc.append_child(root.c_str());
    // With a count of 0 the root is still written without children, and ReadList turns that into
    // no calls, so an empty list survives the round trip.
    for (size_t i = 0; i < count; ++i) {
        XmlWriter writer(list.append_child(item.c_str()));
        body(i, writer);
    }
    return Save(doc);
}

void XmlSerializer::ReadList(const std::string& text, const std::string& root, const std::string& item,
                             const Body& readItem) {
    pugi::xml_document doc;
    pugi::xml_node list = Parse(doc, text, root);
    // Children with other names are skipped, and items arrive in document order. An exception from
    // one item ends the whole read.
    for (pugi::xml_node el : list.children(item.c_str())) {
        XmlReader reader(el);
        readItem(reader);
    }
}

} // namespace TQUL::Utils
