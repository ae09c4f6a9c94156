// Formatted output: layouts parsed once into a tree of descriptors, then run
// over the items of each statement.
#include "common/fmt_output.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/free_output.hpp"
#include "common/records_internal.hpp"

namespace kalnoz {

using namespace records_detail;

namespace {

std::string fmt_field;  // one formatted field

struct Desc {
    enum Op { I, A, F, E, ES, X, T, TL, Lit, Slash, Scale, Group } op;
    int rep = 1;  // repeat count (groups and data descriptors), count of X/TR/TL/slash
    int w = -1;   // field width (-1: A without width)
    int d = 0;
    int e = 0;  // exponent digits (0: the default form)
    std::string lit;
    std::vector<Desc> kids;
};

struct Layout {
    Desc root;
    std::size_t resume = 0;  // index in root.kids where reversion resumes
};

[[noreturn]] void bad_layout(std::string_view layout, const char* why) {
    throw std::invalid_argument("write_fmt: " + std::string(why) + " in layout " + std::string(layout));
}

struct Parser {
    std::string_view s;
    std::size_t p = 0;

    void skip() {
        while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
    }
    char peek() {
        skip();
        return p < s.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(s[p]))) : '\0';
    }
    bool digit() {
        skip();
        return p < s.size() && s[p] >= '0' && s[p] <= '9';
    }
    int number() {
        skip();
        if (!(p < s.size() && s[p] >= '0' && s[p] <= '9')) bad_layout(s, "number expected");
        long v = 0;
        while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
            v = v * 10 + (s[p] - '0');
            if (v > 1000000) bad_layout(s, "number too large");
            ++p;
        }
        return static_cast<int>(v);
    }
    void width_dot(Desc& d) {
        d.w = number();
        if (d.w < 1) bad_layout(s, "zero width");
        if (peek() != '.') bad_layout(s, "'.' expected");
        ++p;
        d.d = number();
        if (d.d > 300) bad_layout(s, "too many digits");
    }
    // list := item { [','] item } up to ')'
    void list(std::vector<Desc>& out) {
        for (;;) {
            char c = peek();
            if (c == ')') {
                ++p;
                return;
            }
            if (c == '\0') bad_layout(s, "missing ')'");
            if (c == ',') {
                ++p;
                continue;
            }
            out.push_back(item());
        }
    }
    Desc item() {
        Desc d{};
        d.op = Desc::Lit;
        int count = -1;
        if (digit()) count = number();
        char c = peek();
        if (c == '\'' || c == '"') {
            if (count >= 0) bad_layout(s, "count before a text");
            const char q = s[p++];
            for (;;) {
                if (p >= s.size()) bad_layout(s, "unterminated text");
                if (s[p] == q) {
                    if (p + 1 < s.size() && s[p + 1] == q) {
                        d.lit.push_back(q);
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                d.lit.push_back(s[p++]);
            }
            d.op = Desc::Lit;
            return d;
        }
        ++p;
        switch (c) {
            case '(':
                d.op = Desc::Group;
                list(d.kids);
                if (d.kids.empty()) bad_layout(s, "empty group");
                break;
            case '/': d.op = Desc::Slash; break;
            case 'P':
                if (count < 0) bad_layout(s, "scale factor without a count");
                d.op = Desc::Scale;
                d.w = count;
                return d;
            case 'X':
                d.op = Desc::X;
                d.rep = count < 0 ? 1 : count;
                return d;
            case 'I':
                d.op = Desc::I;
                d.w = number();
                break;
            case 'A':
                d.op = Desc::A;
                if (digit()) d.w = number();
                break;
            case 'F':
                d.op = Desc::F;
                width_dot(d);
                break;
            case 'E':
                d.op = Desc::E;
                if (peek() == 'S') {
                    ++p;
                    d.op = Desc::ES;
                }
                width_dot(d);
                if (peek() == 'E') {
                    ++p;
                    d.e = number();
                    if (d.e < 1) bad_layout(s, "exponent width");
                }
                break;
            case 'T': {
                if (count >= 0) bad_layout(s, "count before T");
                char c2 = peek();
                if (c2 == 'R' || c2 == 'L') {
                    ++p;
                    d.op = c2 == 'R' ? Desc::X : Desc::TL;
                    d.rep = number();
                } else {
                    d.op = Desc::T;
                    d.w = number();
                    if (d.w < 1) bad_layout(s, "column 0");
                }
                return d;
            }
            default: bad_layout(s, "unknown descriptor");
        }
        if (count >= 0) {
            if (count < 1) bad_layout(s, "zero count");
            d.rep = count;
        }
        return d;
    }
};

Layout parse_layout(std::string_view s) {
    Parser ps{s};
    if (ps.peek() != '(') bad_layout(s, "'(' expected");
    ++ps.p;
    Layout lay;
    lay.root.op = Desc::Group;
    ps.list(lay.root.kids);
    ps.skip();
    if (ps.p != s.size()) bad_layout(s, "text after the closing ')'");
    for (std::size_t k = 0; k < lay.root.kids.size(); ++k)
        if (lay.root.kids[k].op == Desc::Group) lay.resume = k;
    return lay;
}

struct StrHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
};
std::unordered_map<std::string, Layout, StrHash, std::equal_to<>> layout_cache;

const Layout& cached_layout(std::string_view s) {
    auto it = layout_cache.find(s);
    if (it != layout_cache.end()) return it->second;
    return layout_cache.emplace(std::string(s), parse_layout(s)).first->second;
}

void asterisks(std::string& out, int w) { out.append(static_cast<std::size_t>(w), '*'); }

// Appends `text` right-justified in w columns, or w asterisks when too long.
void fit(std::string& out, std::string_view text, int w) {
    if (w == 0) {
        out.append(text);
        return;
    }
    if (text.size() > static_cast<std::size_t>(w))
        asterisks(out, w);
    else
        right_justify(out, text, static_cast<std::size_t>(w));
}

// Not-a-number and infinities in a numeric field; "Inf" when "Infinity" is too wide.
void special_field(std::string& out, double x, int w) {
    std::string_view t = special_text(x);
    if (std::isinf(x) && t.size() > static_cast<std::size_t>(w)) t = x < 0 ? "-Inf" : "Inf";
    fit(out, t, w);
}

void int_field(std::string& out, int v, int w) {
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    fit(out, std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)), w);
}

// Fw.d: a negative value keeps its "-" even when it rounds to zero; negative
// zero has none; the "0" before the point goes when the field lacks room.
void f_field(std::string& out, double x, int w, int d) {
    if (!std::isfinite(x)) return special_field(out, x, w);
    const bool neg = std::signbit(x) && x != 0.0;
    char buf[720];
    buf[0] = '-';
    int n = std::snprintf(buf + 1, sizeof buf - 1, "%#.*f", d, std::fabs(x));  // the point even when d = 0
    const char* t = neg ? buf : buf + 1;
    std::size_t len = static_cast<std::size_t>(n) + (neg ? 1 : 0);
    if (len > static_cast<std::size_t>(w) && d > 0 && buf[1] == '0') {
        // drop the optional leading zero
        buf[1] = '-';
        t = neg ? buf + 1 : buf + 2;
        len -= 1;
    }
    fit(out, std::string_view(t, len), w);
}

// Ew.d and ESw.d. With scale 1 (1P E, ES) one nonzero digit stands before
// the point; with scale 0 the digits follow "0.". The exponent takes "E", its
// sign and 2 digits, or its sign and 3 digits without the "E" beyond 99; with
// Ee always "E", its sign and e digits.
void e_field(std::string& out, double x, int w, int d, int e, int scale) {
    if (!std::isfinite(x)) return special_field(out, x, w);
    const bool neg = std::signbit(x) && x != 0.0;
    char mant[400];
    int ex = 0;
    std::size_t m = 0;
    if (scale >= 1) {
        if (x == 0.0) {
            mant[m++] = '0';
            mant[m++] = '.';
            std::memset(mant + m, '0', static_cast<std::size_t>(d));
            m += static_cast<std::size_t>(d);
        } else {
            char buf[400];
            std::snprintf(buf, sizeof buf, "%.*e", d, std::fabs(x));
            const char* pe = std::strchr(buf, 'e');
            ex = std::atoi(pe + 1);
            mant[m++] = buf[0];
            mant[m++] = '.';
            if (d > 0) {
                std::memcpy(mant + m, buf + 2, static_cast<std::size_t>(d));
                m += static_cast<std::size_t>(d);
            }
        }
    } else {
        mant[m++] = '0';
        mant[m++] = '.';
        if (x == 0.0 || d == 0) {
            std::memset(mant + m, '0', static_cast<std::size_t>(d));
            m += static_cast<std::size_t>(d);
        } else {
            char buf[400];
            std::snprintf(buf, sizeof buf, "%.*e", d - 1, std::fabs(x));
            const char* pe = std::strchr(buf, 'e');
            ex = std::atoi(pe + 1) + 1;
            mant[m++] = buf[0];
            if (d > 1) {
                std::memcpy(mant + m, buf + 2, static_cast<std::size_t>(d - 1));
                m += static_cast<std::size_t>(d - 1);
            }
        }
    }
    const int ae = ex < 0 ? -ex : ex;
    const char sign = ex < 0 ? '-' : '+';
    char exp[16];
    int en;
    if (e == 0) {
        if (ae <= 99)
            en = std::snprintf(exp, sizeof exp, "E%c%02d", sign, ae);
        else if (ae <= 999)
            en = std::snprintf(exp, sizeof exp, "%c%03d", sign, ae);
        else
            return asterisks(out, w);
    } else {
        char digits[16];
        const int nd = std::snprintf(digits, sizeof digits, "%d", ae);
        if (nd > e) return asterisks(out, w);
        en = std::snprintf(exp, sizeof exp, "E%c%0*d", sign, e, ae);
    }
    std::size_t len = (neg ? 1 : 0) + m + static_cast<std::size_t>(en);
    if (scale < 1 && len > static_cast<std::size_t>(w)) {
        // the optional zero before the point
        std::memmove(mant, mant + 1, --m);
        --len;
    }
    if (len > static_cast<std::size_t>(w)) return asterisks(out, w);
    out.append(static_cast<std::size_t>(w) - len, ' ');
    if (neg) out.push_back('-');
    out.append(mant, m);
    out.append(exp, static_cast<std::size_t>(en));
}

// Runs a parsed layout over the items of one statement.
struct FmtWriter {
    FmtWriter(int u, std::string_view l, std::initializer_list<OutItem> it)
        : unit(u), layout(l), items(it), item(it.begin()) {}
    int unit;
    std::string_view layout;
    std::initializer_list<OutItem> items;
    const OutItem* item;     // current item
    std::size_t elem = 0;    // element within a Doubles item
    std::size_t pos = 0;     // column of the next character, from 0
    int scale = 0;           // the P scale factor
    bool consumed = false;   // an item was used since the last reversion
    std::string& field = fmt_field;

    bool items_left() {
        while (item != items.end() && item->kind == OutItem::Doubles && elem >= item->n) {
            ++item;
            elem = 0;
        }
        return item != items.end();
    }
    void advance() {
        consumed = true;
        if (item->kind == OutItem::Doubles) {
            ++elem;
        } else {
            ++item;
            elem = 0;
        }
    }
    double item_double() {
        if (item->kind == OutItem::Double) return item->x;
        if (item->kind == OutItem::Doubles) return item->arr[elem];
        bad_layout(layout, "a number descriptor meets an item that is not a double");
    }
    // Places text at the current column, filling skipped columns with blanks
    // and replacing what a Tn move passed back over.
    void put(std::string_view t) {
        if (pos > rec.size()) rec.append(pos - rec.size(), ' ');
        if (pos == rec.size()) {
            rec.append(t);
        } else {
            const std::size_t over = std::min(t.size(), rec.size() - pos);
            rec.replace(pos, over, t.substr(0, over));
            rec.append(t.substr(over));
        }
        pos += t.size();
    }
    void end_record() {
        check_record(unit);
        put_record(unit);
        pos = 0;
    }
    // Returns false when output stops at a data descriptor without an item.
    bool run_list(const std::vector<Desc>& kids, std::size_t from) {
        for (std::size_t k = from; k < kids.size(); ++k)
            if (!run(kids[k])) return false;
        return true;
    }
    bool run(const Desc& d) {
        switch (d.op) {
            case Desc::Group:
                for (int r = 0; r < d.rep; ++r)
                    if (!run_list(d.kids, 0)) return false;
                return true;
            case Desc::Lit: put(d.lit); return true;
            case Desc::X: pos += static_cast<std::size_t>(d.rep); return true;
            case Desc::TL: pos = pos > static_cast<std::size_t>(d.rep) ? pos - static_cast<std::size_t>(d.rep) : 0; return true;
            case Desc::T: pos = static_cast<std::size_t>(d.w - 1); return true;
            case Desc::Slash:
                for (int r = 0; r < d.rep; ++r) end_record();
                return true;
            case Desc::Scale: scale = d.w; return true;
            default: break;
        }
        for (int r = 0; r < d.rep; ++r) {
            if (!items_left()) return false;
            field.clear();
            switch (d.op) {
                case Desc::I:
                    if (item->kind != OutItem::Int) bad_layout(layout, "I meets an item that is not an integer");
                    int_field(field, item->i, d.w);
                    break;
                case Desc::A:
                    if (item->kind != OutItem::Text) bad_layout(layout, "A meets an item that is not a text");
                    if (d.w < 0)
                        field.append(item->s);
                    else if (item->s.size() >= static_cast<std::size_t>(d.w))
                        field.append(item->s.substr(0, static_cast<std::size_t>(d.w)));
                    else
                        right_justify(field, item->s, static_cast<std::size_t>(d.w));
                    break;
                case Desc::F:
                case Desc::E:
                case Desc::ES: {
                    const double x = item_double();
                    if (!std::isfinite(x)) note_non_finite(x);
                    if (d.op == Desc::F)
                        f_field(field, x, d.w, d.d);
                    else
                        e_field(field, x, d.w, d.d, d.e, d.op == Desc::E ? scale : 1);
                    break;
                }
                default: break;
            }
            advance();
            put(field);
        }
        return true;
    }
    void go(const Layout& lay) {
        rec.clear();
        item = items.begin();
        bool more = run_list(lay.root.kids, 0);
        while (more && items_left()) {
            if (!consumed) bad_layout(layout, "no data descriptor for the items");
            consumed = false;
            end_record();
            more = run_list(lay.root.kids, lay.resume);
        }
        end_record();
        end_statement(unit);
    }
};

}  // namespace

void write_fmt_items(int unit, std::string_view layout, std::initializer_list<OutItem> items) {
    const Layout& lay = cached_layout(layout);
    FmtWriter w(unit, layout, items);
    w.go(lay);
}

}  // namespace kalnoz
