#include "content/json_view.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

namespace tb {

// Reads the text once, front to back, into the document's list of values.
class JsonParser {
  public:
    JsonParser(JsonDoc& doc, std::string_view text) : m_doc(doc), m_text(text) {}

    void parse() {
        // A UTF-8 byte-order mark before the text is not part of it.
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_at = 3;
        if (m_text.size() >= UINT32_MAX / 2) fail("the text is too long");
        // Reserved once: every value but the first follows a '[', ',' or ':', and every key a
        // ':' (counted in strings too, which only reserves more), so the values' list is not
        // copied as it grows, nor made much larger than it needs (the web's memory never gives
        // back what it once held). No string is longer decoded than written.
        m_doc.m_text = m_text;
        std::size_t most = 1;
        for (const char c : m_text) most += c == '[' || c == ',' ? 1 : c == ':' ? 2 : 0;
        m_doc.m_nodes.reserve(most);
        m_doc.m_decoded.reserve(m_text.size());
        skip_space();
        value(0);
        skip_space();
        if (m_at != m_text.size()) fail("the text goes on after the document");
    }

  private:
    using Kind = JsonDoc::Kind;
    using Node = JsonDoc::Node;

    // One open array or object: where its value lies in the path of a key given twice.
    struct Level {
        bool array = false;
        std::size_t place = 0;
        std::string_view key;
    };

    [[noreturn]] void fail(const std::string& what) const {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < m_at && i < m_text.size(); ++i) {
            if (m_text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw JsonTextError("syntax error at line " + std::to_string(line) + ", column " +
                            std::to_string(column) + ": " + what);
    }

    bool at_end() const { return m_at >= m_text.size(); }
    char peek() const { return at_end() ? '\0' : m_text[m_at]; }

    void skip_space() {
        while (!at_end()) {
            const char c = m_text[m_at];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
            ++m_at;
        }
    }

    void expect(char c, const char* what) {
        skip_space();
        if (peek() != c) fail(std::string("expected ") + what);
        ++m_at;
    }

    std::uint32_t add(Kind kind) {
        Node node;
        node.kind = kind;
        node.number = 0;
        m_doc.m_nodes.push_back(node);
        return static_cast<std::uint32_t>(m_doc.m_nodes.size() - 1);
    }
    void close(std::uint32_t node) {
        m_doc.m_nodes[node].end = static_cast<std::uint32_t>(m_doc.m_nodes.size());
    }

    void value(std::size_t depth) {
        skip_space();
        if (at_end()) fail("unexpected end of the text; expected a value");
        const char c = m_text[m_at];
        if (c == '{' || c == '[') {
            if (depth >= kMaxJsonDepth)
                throw JsonTextError("nested more than " + std::to_string(kMaxJsonDepth) + " deep");
            if (c == '{')
                object(depth);
            else
                array(depth);
        } else if (c == '"') {
            const std::uint32_t node = add(Kind::String);
            string(m_doc.m_nodes[node]);
            close(node);
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            const std::uint32_t node = add(Kind::Number);
            m_doc.m_nodes[node].number = number();
            close(node);
        } else if (literal("true")) {
            close(add(Kind::True));
        } else if (literal("false")) {
            close(add(Kind::False));
        } else if (literal("null")) {
            close(add(Kind::Null));
        } else {
            fail("expected a value");
        }
    }

    bool literal(std::string_view word) {
        if (m_text.substr(m_at, word.size()) != word) return false;
        m_at += word.size();
        return true;
    }

    void array(std::size_t depth) {
        const std::uint32_t node = add(Kind::Array);
        ++m_at;
        m_levels.push_back(Level{true, 0, {}});
        skip_space();
        std::uint32_t count = 0;
        if (peek() == ']') {
            ++m_at;
        } else {
            for (;;) {
                m_levels.back().place = count;
                value(depth + 1);
                ++count;
                skip_space();
                if (peek() == ',') {
                    ++m_at;
                    continue;
                }
                if (peek() == ']') {
                    ++m_at;
                    break;
                }
                fail("expected ',' or ']'");
            }
        }
        m_levels.pop_back();
        m_doc.m_nodes[node].count = count;
        close(node);
    }

    void object(std::size_t depth) {
        const std::uint32_t node = add(Kind::Object);
        ++m_at;
        m_levels.push_back(Level{false, 0, {}});
        // The keys so far: looked through in turn while there are few, else kept in a set.
        std::vector<std::uint32_t> keys;
        std::unordered_set<std::string_view> many;
        constexpr std::size_t kFew = 16;
        skip_space();
        std::uint32_t count = 0;
        if (peek() == '}') {
            ++m_at;
        } else {
            for (;;) {
                skip_space();
                if (peek() != '"') fail("expected a key in quotes");
                const std::uint32_t key = add(Kind::Key);
                string(m_doc.m_nodes[key]);
                const std::string_view name = m_doc.text_of(m_doc.m_nodes[key]);
                bool twice = false;
                if (keys.size() < kFew) {
                    twice = std::any_of(keys.begin(), keys.end(), [&](std::uint32_t k) {
                        const JsonDoc::Node& other = m_doc.m_nodes[k];
                        // Most keys differ in length: those are not compared.
                        return other.text.length == name.size() && m_doc.text_of(other) == name;
                    });
                    keys.push_back(key);
                    if (keys.size() == kFew)
                        for (std::uint32_t k : keys) many.insert(m_doc.text_of(m_doc.m_nodes[k]));
                } else {
                    twice = !many.insert(name).second;
                }
                if (twice) {
                    m_levels.pop_back();  // the path names the object that has the key twice
                    throw JsonTextError("\"" + std::string(name) + "\" is given twice", path());
                }
                m_levels.back().key = name;
                expect(':', "':' after a key");
                value(depth + 1);
                close(key);
                ++count;
                skip_space();
                if (peek() == ',') {
                    ++m_at;
                    continue;
                }
                if (peek() == '}') {
                    ++m_at;
                    break;
                }
                fail("expected ',' or '}'");
            }
        }
        m_levels.pop_back();
        m_doc.m_nodes[node].count = count;
        close(node);
    }

    std::vector<std::string> path() const {
        std::vector<std::string> out;
        for (const Level& l : m_levels)
            out.push_back(l.array ? std::to_string(l.place) : std::string(l.key));
        return out;
    }

    static std::uint32_t small(std::size_t n) { return static_cast<std::uint32_t>(n); }

    // A string at m_at (its opening quote), its text decoded, into the node.
    void string(Node& node) {
        ++m_at;
        const std::size_t start = m_at;
        // Most strings have no escape: their text is the text of the file.
        while (!at_end()) {
            const auto c = static_cast<unsigned char>(m_text[m_at]);
            if (c == '"') {
                node.text = {small(start), small(m_at - start)};
                ++m_at;
                return;
            }
            if (c == '\\') break;
            if (c < 0x20) fail("a control character in a string");
            if (c < 0x80)
                ++m_at;
            else
                utf8();
        }
        if (at_end()) fail("unexpected end of the text in a string");
        std::string& out = m_doc.m_decoded;
        const std::size_t from = out.size();
        out.append(m_text.substr(start, m_at - start));
        while (!at_end()) {
            const auto c = static_cast<unsigned char>(m_text[m_at]);
            if (c == '"') {
                ++m_at;
                node.decoded = true;
                node.text = {small(from), small(out.size() - from)};
                return;
            }
            if (c < 0x20) fail("a control character in a string");
            if (c >= 0x80) {
                const std::size_t begin = m_at;
                utf8();
                out.append(m_text.substr(begin, m_at - begin));
                continue;
            }
            ++m_at;
            if (c != '\\') {
                out.push_back(static_cast<char>(c));
                continue;
            }
            if (at_end()) break;
            const char e = m_text[m_at++];
            switch (e) {
                case '"':
                    out.push_back('"');
                    break;
                case '\\':
                    out.push_back('\\');
                    break;
                case '/':
                    out.push_back('/');
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'u':
                    code_point(out);
                    break;
                default:
                    fail("an unknown escape in a string");
            }
        }
        fail("unexpected end of the text in a string");
    }

    unsigned hex4() {
        if (m_at + 4 > m_text.size()) fail("\\u must be followed by four hex digits");
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = m_text[m_at++];
            v <<= 4;
            if (h >= '0' && h <= '9')
                v |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f')
                v |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                v |= static_cast<unsigned>(h - 'A' + 10);
            else
                fail("\\u must be followed by four hex digits");
        }
        return v;
    }

    void code_point(std::string& out) {
        unsigned cp = hex4();
        if (cp >= 0xDC00 && cp <= 0xDFFF) fail("a low surrogate without a high one");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (m_text.substr(m_at, 2) != "\\u") fail("a high surrogate without a low one");
            m_at += 2;
            const unsigned low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("a high surrogate without a low one");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }

    // One well-formed UTF-8 sequence of two to four bytes at m_at.
    void utf8() {
        const auto byte = [&](std::size_t i) {
            return m_at + i < m_text.size() ? static_cast<unsigned char>(m_text[m_at + i]) : 0u;
        };
        const unsigned lead = byte(0);
        unsigned low = 0x80, high = 0xBF;
        std::size_t length = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            fail("ill-formed UTF-8 in a string");
        }
        for (std::size_t i = 1; i < length; ++i) {
            const unsigned b = byte(i);
            const unsigned lo = i == 1 ? low : 0x80, hi = i == 1 ? high : 0xBF;
            if (b < lo || b > hi) fail("ill-formed UTF-8 in a string");
        }
        m_at += length;
    }

    // A number at m_at, by JSON's grammar.
    double number() {
        const std::size_t start = m_at;
        auto digits = [&] {
            const std::size_t from = m_at;
            while (!at_end() && m_text[m_at] >= '0' && m_text[m_at] <= '9') ++m_at;
            return m_at - from;
        };
        if (peek() == '-') ++m_at;
        if (peek() == '0') {
            ++m_at;
        } else if (digits() == 0) {
            fail("a number must have digits");
        }
        bool whole = true;
        if (peek() == '.') {
            ++m_at;
            whole = false;
            if (digits() == 0) fail("a number must have digits after its point");
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_at;
            whole = false;
            if (peek() == '+' || peek() == '-') ++m_at;
            if (digits() == 0) fail("a number must have digits in its exponent");
        }
        const char* first = m_text.data() + start;
        const char* last = m_text.data() + m_at;
        // A whole number is read as one, as a JSON parser keeps integers; one too large for
        // 64 bits is read as a double.
        if (whole) {
            std::int64_t i = 0;
            if (auto r = std::from_chars(first, last, i); r.ec == std::errc() && r.ptr == last)
                return static_cast<double>(i);
            std::uint64_t u = 0;
            if (auto r = std::from_chars(first, last, u); r.ec == std::errc() && r.ptr == last)
                return static_cast<double>(u);
        }
        // As a JSON parser reads it: the nearest double; one too small for a double is 0 (or
        // the nearest tiny one), one too large is refused.
        const std::string written(first, last);
        char* end = nullptr;
        double d = std::strtod(written.c_str(), &end);
        if (end != written.c_str() + written.size()) {
            // A C library whose decimal point is not '.' (another locale) reads it with its own
            // point in place of the '.'.
            std::string local = written;
            const char* point = std::localeconv()->decimal_point;
            if (const auto dot = local.find('.'); dot != std::string::npos && point && *point)
                local.replace(dot, 1, point);
            d = std::strtod(local.c_str(), &end);
            if (end != local.c_str() + local.size())
                fail("a number that could not be read: '" + written + "'");
        }
        if (!std::isfinite(d)) fail("number overflow parsing '" + written + "'");
        return d;
    }

    JsonDoc& m_doc;
    std::string_view m_text;
    std::size_t m_at = 0;
    std::vector<Level> m_levels;
};

JsonDoc::JsonDoc(std::string_view text) {
    JsonParser(*this, text).parse();
}

bool JsonValue::is_object() const {
    return m_doc->m_nodes[m_index].kind == JsonDoc::Kind::Object;
}
bool JsonValue::is_array() const {
    return m_doc->m_nodes[m_index].kind == JsonDoc::Kind::Array;
}
bool JsonValue::is_string() const {
    return m_doc->m_nodes[m_index].kind == JsonDoc::Kind::String;
}
bool JsonValue::is_number() const {
    return m_doc->m_nodes[m_index].kind == JsonDoc::Kind::Number;
}
bool JsonValue::is_boolean() const {
    const auto kind = m_doc->m_nodes[m_index].kind;
    return kind == JsonDoc::Kind::True || kind == JsonDoc::Kind::False;
}

double JsonValue::number() const {
    return m_doc->m_nodes[m_index].number;
}
std::string_view JsonValue::text() const {
    return m_doc->text_of(m_doc->m_nodes[m_index]);
}
bool JsonValue::truth() const {
    return m_doc->m_nodes[m_index].kind == JsonDoc::Kind::True;
}

std::size_t JsonValue::size() const {
    return m_doc->m_nodes[m_index].count;
}

JsonValue JsonValue::operator[](std::size_t place) const {
    std::uint32_t at = m_index + 1;
    for (std::size_t i = 0; i < place; ++i) at = m_doc->m_nodes[at].end;
    return JsonValue(m_doc, at);
}

std::vector<JsonValue> JsonValue::elements() const {
    std::vector<JsonValue> out;
    if (!is_array()) return out;
    const auto& nodes = m_doc->m_nodes;
    out.reserve(nodes[m_index].count);
    for (std::uint32_t at = m_index + 1; at < nodes[m_index].end; at = nodes[at].end)
        out.push_back(JsonValue(m_doc, at));
    return out;
}

JsonValue JsonValue::operator[](std::string_view key) const {
    JsonValue found;
    find(key, found);
    return found;
}

bool JsonValue::find(std::string_view key, JsonValue& out) const {
    if (!is_object()) return false;
    const auto& nodes = m_doc->m_nodes;
    for (std::uint32_t at = m_index + 1; at < nodes[m_index].end; at = nodes[at].end)
        if (m_doc->text_of(nodes[at]) == key) {
            out = JsonValue(m_doc, at + 1);
            return true;
        }
    return false;
}

bool JsonValue::contains(std::string_view key) const {
    JsonValue found;
    return find(key, found);
}

std::vector<std::pair<std::string_view, JsonValue>> JsonValue::members() const {
    std::vector<std::pair<std::string_view, JsonValue>> out;
    if (!is_object()) return out;
    const auto& nodes = m_doc->m_nodes;
    out.reserve(nodes[m_index].count);
    for (std::uint32_t at = m_index + 1; at < nodes[m_index].end; at = nodes[at].end)
        out.emplace_back(m_doc->text_of(nodes[at]), JsonValue(m_doc, at + 1));
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

}  // namespace tb
