// The content file's JSON, read into one flat list of values that point into the text: no value
// is allocated on its own, so that reading the whole content costs a few milliseconds and little
// memory beside the text. It is as strict as json_text.h (a key given twice in one object is
// refused, naming the object; so is nesting deeper than kMaxJsonDepth) and reads what a JSON
// parser reads: RFC 8259 text, a UTF-8 byte-order mark at the start skipped, strings checked to be
// well-formed UTF-8. The text must outlive the document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/json_text.h"

namespace tb {

class JsonDoc;

// One value of a JsonDoc. Cheap to copy; valid while its document lives.
class JsonValue {
  public:
    JsonValue() = default;
    bool is_object() const;
    bool is_array() const;
    bool is_string() const;
    bool is_number() const;
    bool is_boolean() const;

    // The value of a number, a string's text (escapes decoded), a boolean's truth.
    double number() const;
    std::string_view text() const;
    bool truth() const;

    // An array's elements or an object's members.
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    // The array's element at `place`, which must be below size().
    JsonValue operator[](std::size_t place) const;
    // The array's elements in their order.
    std::vector<JsonValue> elements() const;
    // The object's member of that name, which must be there.
    JsonValue operator[](std::string_view key) const;
    // The object's member of that name, or false.
    bool find(std::string_view key, JsonValue& out) const;
    bool contains(std::string_view key) const;
    // The object's members in the order of their names (as bytes), as a map would give them.
    std::vector<std::pair<std::string_view, JsonValue>> members() const;
    // Calls f(name, value) for each of the object's members, in the order of the text.
    template <class F>
    void each_member(F&& f) const;

  private:
    friend class JsonDoc;
    JsonValue(const JsonDoc* doc, std::uint32_t index) : m_doc(doc), m_index(index) {}
    const JsonDoc* m_doc = nullptr;
    std::uint32_t m_index = 0;
};

class JsonDoc {
  public:
    // Parses the text. Throws JsonTextError: "nested more than 64 deep", "\"key\" is given
    // twice" (with the path of the object that has it), or a syntax error naming the line and
    // column.
    explicit JsonDoc(std::string_view text);
    JsonDoc(const JsonDoc&) = delete;
    JsonDoc& operator=(const JsonDoc&) = delete;

    JsonValue root() const { return JsonValue(this, 0); }

  private:
    friend class JsonValue;
    enum class Kind : std::uint8_t { Null, False, True, Number, String, Array, Object, Key };
    // A string's or a key's text: a part of the file's text, or of m_decoded when it had
    // escapes.
    struct Text {
        std::uint32_t offset, length;
    };
    struct Node {
        Kind kind = Kind::Null;
        bool decoded = false;
        std::uint32_t end = 0;    // the index just past this value and all it holds
        std::uint32_t count = 0;  // an array's elements, an object's members
        union {
            double number;
            Text text;
        };
    };
    std::string_view text_of(const Node& n) const {
        return (n.decoded ? std::string_view(m_decoded) : m_text)
            .substr(n.text.offset, n.text.length);
    }
    std::string_view m_text;
    std::vector<Node> m_nodes;
    std::string m_decoded;  // strings that had escapes, decoded; never grows once parsing began

    friend class JsonParser;
};

template <class F>
void JsonValue::each_member(F&& f) const {
    if (!is_object()) return;
    const auto& nodes = m_doc->m_nodes;
    for (std::uint32_t at = m_index + 1; at < nodes[m_index].end; at = nodes[at].end)
        f(m_doc->text_of(nodes[at]), JsonValue(m_doc, at + 1));
}

}  // namespace tb
