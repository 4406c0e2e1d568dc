/*
 * Turns a marked-up string into a flat list of styled text and sprite spans. Parse builds a
 * short-lived parser that scans from left to right, gathering ordinary characters and flushing
 * them as a span before a bracketed candidate is tried as a tag. Opening tags add to per-attribute
 * state and closing tags remove from it, and a flush takes its style from whatever is open at that
 * moment. A rejected tag goes back into the gathered text. ParseColor also works on its own,
 * without the parser.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

// Works byte by byte and keeps the length, because Tag and Attribute find offsets in the lowered
// copy and use them on the original. The unsigned char cast matters for UTF-8 bytes: tolower is
// undefined for negative values other than EOF.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

std::string Unquote(std::string s) {
    s = Trim(s);
    // The size check keeps a lone quote from matching itself as both ends. One pair is stripped,
    // and spaces inside it stay.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool ParseNumber(const std::string& s, float& out) {
    std::string t = Unquote(s);
    if (t.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(t.c_str(), &end);
    // The whole string must be consumed, so 12px fails. Writing the test as !(v > 0) rejects NaN
    // along with zero and negative sizes.
    if (end == t.c_str() || *end != '\0' || !(v > 0.0f)) return false;
    out = v;
    return true;
}

bool ParseIndex(const std::string& s, int& out) {
    std::string t = Unquote(s);
    if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    // At most six digits, so atoi cannot overflow an int. Signs were already refused above, which
    // keeps -1 free to mean "no index".
    if (t.size() > 6) return false;
    out = std::atoi(t.c_str());
    return true;
}

// The value of `key=` inside a tag body such as `sprite name="x" tint=1`.
bool Attribute(const std::string& body, const std::string& key, std::string& out) {
    std::string lower = Lower(body);
    size_t at = 0;
    while ((at = lower.find(key + "=", at)) != std::string::npos) {
        // The key must start the body or follow a space; otherwise a search for name would match
        // inside filename="x".
        if (at == 0 || lower[at - 1] == ' ') break;
        at += key.size();
    }
    if (at == std::string::npos) return false;
    size_t v = at + key.size() + 1;
    if (v >= body.size()) return false;
    if (body[v] == '"' || body[v] == '\'') {
        size_t close = body.find(body[v], v + 1);
        if (close == std::string::npos) return false;
        out = body.substr(v + 1, close - v - 1);
    } else {
        size_t sp = body.find(' ', v);
        out = body.substr(v, sp == std::string::npos ? std::string::npos : sp - v);
    }
    return !out.empty();
}

// Holds the state of one parse. Bold needs just a depth count, while colors and sizes are stacks
// so that a closing tag restores the enclosing value. The three are independent: closing bold
// inside an open colour leaves the colour in force. The base style is held by reference and must
// outlive the parser.
struct Parser {
    const FontStyle& base;
    std::vector<TextSpan> out;
    int bold = 0;
    std::vector<glm::vec4> colors;
    std::vector<float> sizes;

    FontStyle Style() const {
        FontStyle s = base;
        if (bold > 0) s.bold = true;
        if (!sizes.empty()) s.size = sizes.back();
        return s;
    }

    void Emit(const std::string& text) {
        if (text.empty()) return;
        FontStyle st = Style();
        bool hasColor = !colors.empty();
        glm::vec4 col = hasColor ? colors.back() : glm::vec4(1.0f);
        if (!out.empty()) {
            TextSpan& last = out.back();
            // Extends the previous span when nothing visible changed, for example after a rejected
            // tag or after bold inside an already bold base. Colours are compared only if both
            // spans have one. A sprite in between fails the kind test and so starts a new span.
            if (last.kind == TextSpan::Kind::Text && last.style.font == st.font && last.style.size == st.size &&
                last.style.bold == st.bold && last.hasColor == hasColor && (!hasColor || last.color == col)) {
                last.text += text;
                return;
            }
        }
        TextSpan s;
        s.text = text;
        s.style = st;
        s.hasColor = hasColor;
        s.color = col;
        out.push_back(std::move(s));
    }

    // Applies a tag; false when it is not one we know (it is then shown as written).
    bool Tag(const std::string& raw) {
        std::string body = Trim(raw);
        std::string lower = Lower(body);
        if (lower == "b") {
            ++bold;
            return true;
        }
        if (lower == "/b") {
            // Refusing a close with nothing open makes Run print it, and keeps the depth from
            // going negative.
            if (bold == 0) return false;
            --bold;
            return true;
        }
        if (lower == "/color") {
            if (colors.empty()) return false;
            colors.pop_back();
            return true;
        }
        if (lower == "/size") {
            if (sizes.empty()) return false;
            sizes.pop_back();
            return true;
        }
        if (lower.rfind("color=", 0) == 0) {
            glm::vec4 c;
            if (!RichText::ParseColor(Unquote(body.substr(6)), c)) return false;
            colors.push_back(c);
            return true;
        }
        if (lower.rfind("size=", 0) == 0) {
            float v;
            if (!ParseNumber(body.substr(5), v)) return false;
            sizes.push_back(v);
            return true;
        }
        if (lower.rfind("sprite", 0) == 0) {
            TextSpan s;
            s.kind = TextSpan::Kind::Sprite;
            s.style = Style();
            std::string rest = body.substr(6);
            if (!rest.empty() && rest[0] == '=') {
                std::string value = rest.substr(1);
                size_t sp = value.find(' ');
                // Whatever follows the first space is dropped, so sprite=3 tint=1 yields index 3.
                if (sp != std::string::npos) value = value.substr(0, sp);
                if (!ParseIndex(value, s.spriteIndex)) return false;
            } else if (!rest.empty() && rest[0] == ' ') {
                // A missing or empty name returns before the push, so a failed sprite tag leaves
                // no half-filled span in the output.
                if (!Attribute(rest, "name", s.spriteName)) return false;
            } else {
                return false;
            }
            out.push_back(std::move(s));
            return true;
        }
        return false;
    }

    void Run(const std::string& text) {
        std::string pending;
        size_t i = 0;
        while (i < text.size()) {
            char c = text[i];
            if (c == '<') {
                size_t close = text.find('>', i + 1);
                // A '<' opening another '<' before closing is text; so is one never closed.
                size_t nextOpen = text.find('<', i + 1);
                if (close != std::string::npos && (nextOpen == std::string::npos || nextOpen > close)) {
                    std::string body = text.substr(i + 1, close - i - 1);
                    // Flush first: the tag changes the style of what follows.
                    Emit(pending);
                    pending.clear();
                    // The rejected tag is put back with its brackets and original case. Scanning
                    // resumes after the closing bracket, so its inside is not examined again.
                    if (!Tag(body)) pending += text.substr(i, close - i + 1);
                    i = close + 1;
                    continue;
                }
            }
            // Copying single bytes keeps UTF-8 intact, since bytes of a multi-byte character never
            // equal an angle bracket.
            pending += c;
            ++i;
        }
        Emit(pending);
    }
};

} // namespace

bool RichText::ParseColor(const std::string& value, glm::vec4& out) {
    std::string v = Lower(Trim(value));
    if (!v.empty() && v[0] == '#') {
        std::string h = v.substr(1);
        if (h.size() != 6 && h.size() != 8) return false;
        // Alpha starts at 255, so the six-digit form is opaque. For example, #FF8000 gives 255,
        // 128, 0, 255, or about (1, 0.502, 0, 1) after the division. On failure the caller's
        // colour is left untouched.
        int bytes[4] = {255, 255, 255, 255};
        for (size_t k = 0; k < h.size() / 2; ++k) {
            int hi = HexDigit(h[2 * k]), lo = HexDigit(h[2 * k + 1]);
            if (hi < 0 || lo < 0) return false;
            bytes[k] = hi * 16 + lo;
        }
        out = glm::vec4(bytes[0], bytes[1], bytes[2], bytes[3]) / 255.0f;
        return true;
    }
    struct Named {
        const char* name;
        glm::vec4 color;
    };
    static const Named kNamed[] = {
        {"red", {1, 0, 0, 1}},         {"white", {1, 1, 1, 1}},           {"black", {0, 0, 0, 1}},
        {"yellow", {1, 1, 0, 1}},      {"green", {0, 1, 0, 1}},           {"blue", {0, 0, 1, 1}},
        {"cyan", {0, 1, 1, 1}},        {"magenta", {1, 0, 1, 1}},         {"orange", {1, 0.647f, 0, 1}},
        {"purple", {0.502f, 0, 0.502f, 1}}, {"grey", {0.502f, 0.502f, 0.502f, 1}}, {"gray", {0.502f, 0.502f, 0.502f, 1}},
    };
    for (const Named& n : kNamed)
        if (v == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

std::vector<TextSpan> RichText::Parse(const std::string& text, const FontStyle& base) {
    // Positional initialisation: the values must follow the order of the fields in Parser.
    Parser p{base, {}, 0, {}, {}};
    p.Run(text);
    // A member of a local is not moved implicitly on return, so without std::move the whole vector
    // would be copied.
    return std::move(p.out);
}

std::vector<TextSpan> RichText::Plain(const std::string& text, const FontStyle& base) {
    std::vector<TextSpan> out;
    // Empty text gives no spans, as it does in Parse.
    if (text.empty()) return out;
    TextSpan s;
    s.text = text;
    s.style = base;
    out.push_back(std::move(s));
    return out;
}

} // namespace engine
