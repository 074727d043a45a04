#include "svg/read.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <utility>

#include "svg/path_data.h"

namespace tb::svg {
namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

// A length, a number or a percentage (`percent` is set when it ends in %). Units other than px
// count as px: the game's pictures give none.
bool length(std::string_view s, double& out, bool* percent = nullptr) {
    s = trim(s);
    if (!next_number(s, out)) return false;
    s = trim(s);
    if (percent) *percent = !s.empty() && s.front() == '%';
    return true;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColour {
    std::string_view name;
    std::uint32_t rgb;
};
constexpr NamedColour kNamedColours[] = {
    {"black", 0x000000},  {"white", 0xffffff},  {"red", 0xff0000},    {"green", 0x008000},
    {"blue", 0x0000ff},   {"yellow", 0xffff00}, {"orange", 0xffa500}, {"purple", 0x800080},
    {"gray", 0x808080},   {"grey", 0x808080},   {"brown", 0xa52a2a},  {"pink", 0xffc0cb},
    {"silver", 0xc0c0c0}, {"navy", 0x000080},   {"lime", 0x00ff00},   {"gold", 0xffd700},
};

bool colour(std::string_view s, std::uint32_t& rgb) {
    s = trim(s);
    if (!s.empty() && s.front() == '#') {
        s.remove_prefix(1);
        if (s.size() != 3 && s.size() != 6) return false;
        std::uint32_t v = 0;
        for (char c : s) {
            const int d = hex_digit(c);
            if (d < 0) return false;
            v = v * 16 + static_cast<std::uint32_t>(d);
        }
        if (s.size() == 3)
            v = ((v >> 8) & 0xf) * 0x110000 + ((v >> 4) & 0xf) * 0x1100 + (v & 0xf) * 0x11;
        rgb = v;
        return true;
    }
    if (s.starts_with("rgb(") && s.ends_with(")")) {
        std::string_view inside = s.substr(4, s.size() - 5);
        std::uint32_t v = 0;
        for (int i = 0; i < 3; ++i) {
            double c = 0;
            if (!next_number(inside, c)) return false;
            inside = trim(inside);
            if (!inside.empty() && inside.front() == '%') {
                inside.remove_prefix(1);
                c = c * 255 / 100;
            }
            v = v * 256 + static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0, 255.0)));
        }
        rgb = v;
        return true;
    }
    for (const NamedColour& n : kNamedColours)
        if (s == n.name) {
            rgb = n.rgb;
            return true;
        }
    return false;
}

double opacity_value(std::string_view s, double otherwise) {
    double v = 0;
    if (!length(s, v)) return otherwise;
    return std::clamp(v, 0.0, 1.0);
}

// transform="translate(...) rotate(...) ..." applied to `m` (each item inside the one before).
bool transform(std::string_view s, Matrix& m) {
    Matrix result;
    s = trim(s);
    while (!s.empty()) {
        const std::size_t open = s.find('(');
        const std::size_t close = s.find(')');
        if (open == std::string_view::npos || close == std::string_view::npos || close < open)
            return false;
        const std::string_view name = trim(s.substr(0, open));
        std::string_view args = s.substr(open + 1, close - open - 1);
        double v[6];
        int n = 0;
        while (n < 6 && next_number(args, v[n])) ++n;
        Matrix t;
        if (name == "translate" && (n == 1 || n == 2)) {
            t.e = v[0];
            t.f = n == 2 ? v[1] : 0;
        } else if (name == "scale" && (n == 1 || n == 2)) {
            t.a = v[0];
            t.d = n == 2 ? v[1] : v[0];
        } else if (name == "rotate" && (n == 1 || n == 3)) {
            const double r = v[0] * std::numbers::pi / 180;
            const double cx = n == 3 ? v[1] : 0, cy = n == 3 ? v[2] : 0;
            t = {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
            t.e = cx - t.a * cx - t.c * cy;
            t.f = cy - t.b * cx - t.d * cy;
        } else if (name == "matrix" && n == 6) {
            t = {v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (name == "skewX" && n == 1) {
            t.c = std::tan(v[0] * std::numbers::pi / 180);
        } else if (name == "skewY" && n == 1) {
            t.b = std::tan(v[0] * std::numbers::pi / 180);
        } else {
            return false;
        }
        result = result.after(t);
        s = trim(s.substr(close + 1));
        if (!s.empty() && s.front() == ',') s = trim(s.substr(1));
    }
    m = m.after(result);
    return true;
}

// Each "name: value" of a style attribute ("fill:#fff; stroke:none").
template <typename F>
void style_items(std::string_view style, const F& each) {
    while (!style.empty()) {
        const std::size_t semi = style.find(';');
        const std::string_view item = style.substr(0, semi);
        const std::size_t colon = item.find(':');
        if (colon != std::string_view::npos)
            each(trim(item.substr(0, colon)), trim(item.substr(colon + 1)));
        if (semi == std::string_view::npos) break;
        style.remove_prefix(semi + 1);
    }
}

// One element's attributes, as name and value, in the order written.
struct Attribute {
    std::string_view name, value;
};

struct Element {
    std::string_view name;
    std::vector<Attribute> attributes;
    bool self_closing = false;
    bool closing = false;

    std::string_view get(std::string_view key) const {
        for (const Attribute& a : attributes)
            if (a.name == key) return a.value;
        return {};
    }
    bool has(std::string_view key) const {
        for (const Attribute& a : attributes)
            if (a.name == key) return true;
        return false;
    }
};

// The next tag of the text, skipping text, comments, declarations and processing instructions.
// False at the end or on a tag that is not well formed (`bad` set).
bool next_tag(std::string_view& text, Element& out, bool& bad) {
    out = Element{};
    for (;;) {
        const std::size_t lt = text.find('<');
        if (lt == std::string_view::npos) return false;
        text.remove_prefix(lt);
        auto skip_to = [&](std::string_view end) {
            const std::size_t at = text.find(end);
            if (at == std::string_view::npos) {
                bad = true;
                return false;
            }
            text.remove_prefix(at + end.size());
            return true;
        };
        if (text.starts_with("<!--")) {
            if (!skip_to("-->")) return false;
        } else if (text.starts_with("<?")) {
            if (!skip_to("?>")) return false;
        } else if (text.starts_with("<!")) {
            if (!skip_to(">")) return false;
        } else {
            break;
        }
    }
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '/') {
        out.closing = true;
        text.remove_prefix(1);
    }
    std::size_t i = 0;
    while (i < text.size() && !is_space(text[i]) && text[i] != '>' && text[i] != '/') ++i;
    out.name = text.substr(0, i);
    text.remove_prefix(i);
    for (;;) {
        while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
        if (text.empty()) {
            bad = true;
            return false;
        }
        if (text.front() == '>') {
            text.remove_prefix(1);
            return !out.name.empty() || (bad = true, false);
        }
        if (text.starts_with("/>")) {
            out.self_closing = true;
            text.remove_prefix(2);
            return !out.name.empty() || (bad = true, false);
        }
        std::size_t n = 0;
        while (n < text.size() && !is_space(text[n]) && text[n] != '=' && text[n] != '>' &&
               text[n] != '/')
            ++n;
        const std::string_view name = text.substr(0, n);
        text.remove_prefix(n);
        while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
        if (name.empty() || text.empty() || text.front() != '=') {
            bad = true;
            return false;
        }
        text.remove_prefix(1);
        while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
        if (text.empty() || (text.front() != '"' && text.front() != '\'')) {
            bad = true;
            return false;
        }
        const char quote = text.front();
        const std::size_t end = text.find(quote, 1);
        if (end == std::string_view::npos) {
            bad = true;
            return false;
        }
        out.attributes.push_back({name, text.substr(1, end - 1)});
        text.remove_prefix(end + 1);
    }
}

class Reader {
  public:
    std::optional<Picture> read(std::string_view text, std::string& why, ReadWork& work);

  private:
    struct State {
        Style style;
        Matrix transform;
        bool drawn = true;  // false inside defs and other parts that are not drawn
    };

    void apply_style(const Element& e, State& s);
    void apply_property(std::string_view name, std::string_view value, State& s);
    bool paint(std::string_view value, Paint& p);
    void shape(const Element& e, const State& s);
    void gradient(const Element& e);
    void stop(const Element& e);

    Picture m_picture;
    std::vector<std::string> m_gradient_refs;  // what Paint::gradient means until the end
    int m_open_gradient = -1;
};

bool Reader::paint(std::string_view value, Paint& p) {
    value = trim(value);
    if (value == "none" || value == "transparent") {
        p = Paint{};
        return true;
    }
    if (value.starts_with("url(#") && value.ends_with(")")) {
        p = Paint{Paint::Kind::Gradient, 0, static_cast<int>(m_gradient_refs.size())};
        m_gradient_refs.emplace_back(value.substr(5, value.size() - 6));
        return true;
    }
    std::uint32_t rgb = 0;
    if (!colour(value, rgb)) return false;
    p = Paint{Paint::Kind::Colour, rgb, -1};
    return true;
}

void Reader::apply_property(std::string_view name, std::string_view value, State& s) {
    Style& st = s.style;
    double v = 0;
    if (name == "fill") {
        paint(value, st.fill);
    } else if (name == "stroke") {
        paint(value, st.stroke);
    } else if (name == "stroke-width") {
        if (length(value, v) && v >= 0) st.stroke_width = v;
    } else if (name == "fill-opacity") {
        st.fill_opacity = opacity_value(value, st.fill_opacity);
    } else if (name == "stroke-opacity") {
        st.stroke_opacity = opacity_value(value, st.stroke_opacity);
    } else if (name == "opacity") {
        st.opacity *= opacity_value(value, 1);
    } else if (name == "stroke-linejoin") {
        value = trim(value);
        if (value == "round") st.join = Join::Round;
        if (value == "bevel") st.join = Join::Bevel;
        if (value == "miter") st.join = Join::Miter;
    } else if (name == "stroke-linecap") {
        value = trim(value);
        if (value == "round") st.cap = Cap::Round;
        if (value == "square") st.cap = Cap::Square;
        if (value == "butt") st.cap = Cap::Butt;
    } else if (name == "stroke-miterlimit") {
        if (length(value, v) && v >= 1) st.miter_limit = v;
    } else if (name == "fill-rule") {
        st.even_odd = trim(value) == "evenodd";
    } else if (name == "stroke-dasharray") {
        st.dashes.clear();
        if (trim(value) == "none") return;
        double total = 0;
        while (next_number(value, v)) {
            if (v < 0) {
                st.dashes.clear();
                return;
            }
            st.dashes.push_back(v);
            total += v;
        }
        if (total <= 0) st.dashes.clear();
        if (st.dashes.size() % 2 == 1) {  // an odd list is written out twice
            const std::size_t n = st.dashes.size();
            for (std::size_t i = 0; i < n; ++i) st.dashes.push_back(st.dashes[i]);
        }
    } else if (name == "stroke-dashoffset") {
        if (length(value, v)) st.dash_offset = v;
    } else if (name == "transform") {
        transform(value, s.transform);
    }
}

void Reader::apply_style(const Element& e, State& s) {
    for (const Attribute& a : e.attributes) {
        if (a.name == "style") {
            style_items(a.value, [&](std::string_view name, std::string_view value) {
                apply_property(name, value, s);
            });
        } else {
            apply_property(a.name, a.value, s);
        }
    }
}

void Reader::shape(const Element& e, const State& s) {
    auto num = [&](std::string_view key, double otherwise = 0) {
        double v = otherwise;
        if (!length(e.get(key), v)) return otherwise;
        return v;
    };
    Shape out;
    out.style = s.style;
    out.transform = s.transform;
    if (e.name == "path") {
        out.outline = path_data(e.get("d"));
    } else if (e.name == "rect") {
        const double x = num("x"), y = num("y"), w = num("width"), h = num("height");
        if (w <= 0 || h <= 0) return;
        double rx = num("rx", -1), ry = num("ry", -1);
        if (rx < 0) rx = ry;
        if (ry < 0) ry = rx;
        rx = std::clamp(rx, 0.0, w / 2);
        ry = std::clamp(ry, 0.0, h / 2);
        out.outline.push_back(rounded_rect(x, y, w, h, rx, ry));
    } else if (e.name == "circle" || e.name == "ellipse") {
        const double r = num("r", -1);
        const double rx = e.name == "circle" ? r : num("rx", -1);
        const double ry = e.name == "circle" ? r : num("ry", -1);
        if (rx <= 0 || ry <= 0) return;
        out.outline.push_back(ellipse(num("cx"), num("cy"), rx, ry));
    } else if (e.name == "line") {
        SubPath p;
        p.start = {num("x1"), num("y1")};
        p.kinds.push_back(SubPath::Kind::Line);
        p.points.push_back({num("x2"), num("y2")});
        out.outline.push_back(std::move(p));
        out.style.fill = Paint{};  // a line has no inside
    } else if (e.name == "polyline" || e.name == "polygon") {
        std::string_view list = e.get("points");
        SubPath p;
        double x = 0, y = 0;
        bool first = true;
        while (next_number(list, x) && next_number(list, y)) {
            if (first) {
                p.start = {x, y};
                first = false;
            } else {
                p.kinds.push_back(SubPath::Kind::Line);
                p.points.push_back({x, y});
            }
        }
        if (first) return;
        p.closed = e.name == "polygon";
        out.outline.push_back(std::move(p));
    } else {
        return;
    }
    if (!out.outline.empty()) m_picture.shapes.push_back(std::move(out));
}

void Reader::gradient(const Element& e) {
    Gradient g;
    g.id = std::string(e.get("id"));
    g.user_space = trim(e.get("gradientUnits")) == "userSpaceOnUse";
    auto coord = [&](std::string_view key, double& into) {
        if (!e.has(key)) return;
        bool percent = false;
        double v = 0;
        if (!length(e.get(key), v, &percent)) return;
        into = percent ? v / 100 : v;
    };
    g.radial = e.name == "radialGradient";
    coord("x1", g.x1);
    coord("y1", g.y1);
    coord("x2", g.x2);
    coord("y2", g.y2);
    coord("cx", g.cx);
    coord("cy", g.cy);
    coord("r", g.r);
    m_picture.gradients.push_back(std::move(g));
    m_open_gradient = static_cast<int>(m_picture.gradients.size()) - 1;
}

void Reader::stop(const Element& e) {
    if (m_open_gradient < 0) return;
    GradientStop s;
    bool percent = false;
    double offset = 0;
    if (length(e.get("offset"), offset, &percent)) s.offset = percent ? offset / 100 : offset;
    s.offset = std::clamp(s.offset, 0.0, 1.0);
    auto property = [&](std::string_view name, std::string_view value) {
        if (name == "stop-color") colour(value, s.rgb);
        if (name == "stop-opacity") s.opacity = opacity_value(value, 1);
    };
    for (const Attribute& a : e.attributes) {
        if (a.name == "style") {
            style_items(a.value, property);
        } else {
            property(a.name, a.value);
        }
    }
    auto& stops = m_picture.gradients[static_cast<std::size_t>(m_open_gradient)].stops;
    if (!stops.empty()) s.offset = std::max(s.offset, stops.back().offset);
    stops.push_back(s);
}

bool is_drawn_shape(std::string_view name) {
    return name == "path" || name == "rect" || name == "circle" || name == "ellipse" ||
           name == "line" || name == "polyline" || name == "polygon";
}

std::optional<Picture> Reader::read(std::string_view text, std::string& why, ReadWork& work) {
    std::vector<State> stack;
    std::vector<std::string_view> open;  // the names of the elements open, for their ends
    bool bad = false;
    bool root = false;
    Element e;
    while (next_tag(text, e, bad)) {
        if (e.closing) {
            if (open.empty() || open.back() != e.name) {
                why = "its tags do not match (</" + std::string(e.name) + ">)";
                return std::nullopt;
            }
            open.pop_back();
            stack.pop_back();
            if (e.name == "linearGradient" || e.name == "radialGradient") m_open_gradient = -1;
            continue;
        }
        if (!root) {
            if (e.name != "svg") {
                why = "it is not an SVG (its first element is <" + std::string(e.name) + ">)";
                return std::nullopt;
            }
            root = true;
            double w = 0, h = 0;
            const bool sized = length(e.get("width"), w) && length(e.get("height"), h);
            std::string_view box = e.get("viewBox");
            double vb[4];
            int n = 0;
            while (n < 4 && next_number(box, vb[n])) ++n;
            const bool boxed = n == 4 && vb[2] > 0 && vb[3] > 0;
            if (!sized && boxed) {
                w = vb[2];
                h = vb[3];
            }
            if (!(w > 0 && h > 0 && w <= 1e5 && h <= 1e5)) {
                why = "it has no size";
                return std::nullopt;
            }
            m_picture.width = w;
            m_picture.height = h;
            State s;
            if (boxed) {
                // The view box fitted in the picture keeping its shape, in the middle (as SVG
                // does unless told otherwise).
                const double k = std::min(w / vb[2], h / vb[3]);
                s.transform = {
                    k, 0, 0, k, (w - vb[2] * k) / 2 - vb[0] * k, (h - vb[3] * k) / 2 - vb[1] * k};
            }
            apply_style(e, s);
            if (e.self_closing) break;  // a picture of nothing
            stack.push_back(s);
            open.push_back(e.name);
            continue;
        }
        if (stack.empty()) break;  // something after the root's end
        State s = stack.back();
        const bool drawn_part = e.name == "g" || e.name == "a" || is_drawn_shape(e.name);
        if (!drawn_part) s.drawn = false;
        if (s.drawn) apply_style(e, s);
        if (e.name == "linearGradient" || e.name == "radialGradient") gradient(e);
        if (e.name == "stop") stop(e);
        if (s.drawn && is_drawn_shape(e.name)) shape(e, s);
        if (!e.self_closing) {
            if (static_cast<int>(open.size()) >= kMaxDepth) {
                why = "its groups are nested over " + std::to_string(kMaxDepth) + " deep";
                return std::nullopt;
            }
            stack.push_back(s);
            open.push_back(e.name);
        }
    }
    if (bad || !root || !open.empty()) {
        why = root ? "it is cut short or not well formed" : "it is not an SVG (no <svg>)";
        return std::nullopt;
    }
    // Paint by gradient: the gradient named (the last of that id with stops), or nothing when
    // there is no such gradient.
    std::unordered_map<std::string_view, int> by_id;
    for (std::size_t g = 0; g < m_picture.gradients.size(); ++g)
        if (!m_picture.gradients[g].stops.empty())
            by_id[m_picture.gradients[g].id] = static_cast<int>(g);
    for (Shape& shape : m_picture.shapes) {
        for (Paint* p : {&shape.style.fill, &shape.style.stroke}) {
            if (p->kind != Paint::Kind::Gradient) continue;
            ++work.gradients_looked_at;
            const auto found = by_id.find(m_gradient_refs[static_cast<std::size_t>(p->gradient)]);
            if (found == by_id.end()) {
                *p = Paint{};
                continue;
            }
            p->gradient = found->second;
        }
    }
    return std::move(m_picture);
}

}  // namespace

std::optional<Picture> read(std::string_view text, std::string& why, ReadWork* work) {
    ReadWork ignored;
    return Reader().read(text, why, work ? *work : ignored);
}

}  // namespace tb::svg
