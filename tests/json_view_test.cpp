// The content's own JSON reader reads what a JSON parser reads and refuses what it refuses: the
// game's whole content file read both ways gives the same values, and a table of small texts
// shows the edges (escapes, numbers, UTF-8, keys given twice in a large object).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/json_view.h"
#include "content/load.h"

namespace tb {
namespace {

// Whether the two readings hold the same values, with the place of the first difference.
std::string difference(const nlohmann::json& want, JsonValue got, const std::string& at) {
    if (want.is_object()) {
        if (!got.is_object()) return at + ": not an object";
        if (got.size() != want.size()) return at + ": another number of members";
        const auto members = got.members();
        std::size_t i = 0;
        for (auto it = want.begin(); it != want.end(); ++it, ++i) {
            // Both in the order of the names.
            if (members[i].first != it.key()) return at + ": member " + it.key() + " out of place";
            const std::string d = difference(it.value(), members[i].second, at + "/" + it.key());
            if (!d.empty()) return d;
        }
        return "";
    }
    if (want.is_array()) {
        if (!got.is_array() || got.size() != want.size()) return at + ": another array";
        // Each element both by its place and in the list of them.
        const auto elements = got.elements();
        for (std::size_t i = 0; i < want.size(); ++i) {
            const std::string place = at + "/" + std::to_string(i);
            for (const std::string& d :
                 {difference(want[i], elements[i], place), difference(want[i], got[i], place)})
                if (!d.empty()) return d;
        }
        return "";
    }
    if (want.is_string())
        return got.is_string() && got.text() == want.get<std::string>() ? "" : at + ": string";
    if (want.is_number()) {
        const double w = want.get<double>();
        return got.is_number() && got.number() == w && std::signbit(got.number()) == std::signbit(w)
                   ? ""
                   : at + ": number";
    }
    if (want.is_boolean())
        return got.is_boolean() && got.truth() == want.get<bool>() ? "" : at + ": boolean";
    return got.is_object() || got.is_array() || got.is_string() || got.is_number() ||
                   got.is_boolean()
               ? at + ": not null"
               : "";
}

TEST(JsonView, TheGameContentReadsAsAJsonParserReadsIt) {
    std::ifstream in(builtin_content_path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    ASSERT_GT(bytes.size(), 1000u);
    const JsonDoc doc(bytes);
    EXPECT_EQ(difference(nlohmann::json::parse(bytes), doc.root(), ""), "");
}

struct Same {
    const char* what;
    std::string text;
};

TEST(JsonView, SmallTextsReadAsAJsonParserReadsThem) {
    const Same cases[] = {
        {"escapes", R"({"a": "q\"b\\s\/\b\f\n\r\t", "b": "\u00e9\u20ac"})"},
        {"a surrogate pair", R"(["\ud83d\ude00", "x\u0000y"])"},
        {"UTF-8 as it is", "[\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"]"},
        {"numbers",
         "[0, -0, 1, -1, 1.5, -2.25e3, 1E2, 9223372036854775807, "
         "18446744073709551615, 18446744073709551616, 1e-400, 5e-324, 0.1]"},
        {"nesting and spacing", " \t\r\n{ \"a\" : [ [ ] , { } , true , false , null ] } \n"},
        {"many keys, in the order of their names",
         R"({"q":1,"b":2,"z":3,"a":4,"c":5,"d":6,"e":7,"f":8,"g":9,"h":10,"i":11,"j":12,"k":13,)"
         R"("l":14,"m":15,"n":16,"o":17,"p":18,"\u0061a":19})"},
        {"a byte-order mark first", "\xEF\xBB\xBF{\"a\": 1}"},
    };
    for (const Same& c : cases) {
        SCOPED_TRACE(c.what);
        const JsonDoc doc(c.text);
        EXPECT_EQ(difference(nlohmann::json::parse(c.text), doc.root(), ""), "");
    }
}

struct Refused {
    const char* what;
    std::string text;
    std::string message;  // the start of the message
};

TEST(JsonView, RefusesWhatAJsonParserRefuses) {
    const Refused cases[] = {
        {"nothing", "", "syntax error at line 1, column 1"},
        {"a trailing comma", "[1, 2,]", "syntax error at line 1, column 7"},
        {"a leading zero", "[01]", "syntax error at line 1, column 3"},
        {"a point without digits", "[1.]", "syntax error"},
        {"a plus sign", "[+1]", "syntax error"},
        {"more after the document", "{} {}", "syntax error at line 1, column 4"},
        {"a number too large", "[1e400]", "syntax error at line 1, column 7: number overflow"},
        {"an unknown escape", R"(["\x"])", "syntax error"},
        {"a lone low surrogate", R"(["\udc00"])", "syntax error"},
        {"a high surrogate alone", R"(["\ud800x"])", "syntax error"},
        {"a control character", "[\"a\tb\"]", "syntax error"},
        {"an overlong UTF-8 form", "[\"\xc0\xaf\"]", "syntax error"},
        {"a UTF-16 surrogate in UTF-8", "[\"\xed\xa0\x80\"]", "syntax error"},
        {"a cut-off string", "[\"abc", "syntax error"},
        {"a comment", "[1 // no\n]", "syntax error"},
        {"a line further on", "{\n\"a\":\n tru}", "syntax error at line 3, column 2"},
        {"nesting too deep", std::string(65, '[') + std::string(65, ']'),
         "nested more than 64 deep"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        // The strict reader the content had before refuses it too.
        EXPECT_THROW(parse_json_strictly(c.text), JsonTextError);
        try {
            const JsonDoc doc(c.text);
            ADD_FAILURE() << "read";
        } catch (const JsonTextError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
            EXPECT_FALSE(e.duplicate_key());
        }
    }
    EXPECT_NO_THROW(JsonDoc(std::string(64, '[') + std::string(64, ']')));
}

TEST(JsonView, AKeyGivenTwiceNamesTheObjectThatHasIt) {
    // The seventeenth key is the first one again: past the few looked through one by one.
    std::string many = "{";
    for (char k = 'a'; k <= 'p'; ++k) many += std::string("\"") + k + "\": 1, ";
    many += "\"a\": 2}";
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {R"({"a": 1, "a": 2})", {}},
        {R"({"rooms": [{}, {"x": {}, "y": [1, {"k": 1, "k": 1}]}]})", {"rooms", "1", "y", "1"}},
        {R"({"s": )" + many + "}", {"s"}},
    };
    for (const auto& [text, path] : cases) {
        SCOPED_TRACE(text);
        try {
            const JsonDoc doc(text);
            ADD_FAILURE() << "read";
        } catch (const JsonTextError& e) {
            EXPECT_TRUE(e.duplicate_key());
            EXPECT_EQ(e.path(), path);
        }
    }
}

}  // namespace
}  // namespace tb
