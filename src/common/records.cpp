// Text records on integer units: open files with buffered output, the
// free-format and formatted writers, free-format and whole-line input.
#include "common/records.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "common/failures.hpp"

extern char** environ;

// Reading back a text that the output rounded past the largest double needs a
// wider type to compare it with.
static_assert(std::numeric_limits<long double>::max_exponent > std::numeric_limits<double>::max_exponent);

namespace kalnoz {

// Closes every unit as it stands, ignoring further errors: the failure paths
// and the process exit use it once a message has been (or need not be) given.
void close_all_units_as_they_stand();

namespace {

// One open file. Writes go through a stdio buffer. A file rewritten from its
// start is cut at its first record, so that whatever stops the program later
// leaves nothing of the old contents behind the new records. A file written
// whole goes to a temporary file beside it (`tmp`), which takes its name only
// when the unit is closed.
struct Unit {
    FILE* f = nullptr;
    std::string name;
    std::string tmp;  // temporary file of a file written whole, else empty
    bool can_read = true;
    bool can_write = true;
    bool written = false;
    bool cut_pending = false;  // opened without append, nothing written yet
    bool finite_only = false;  // a not-a-number or infinite value read is error 64
    enum { None, Reading, Writing } last = None;
    char* line = nullptr;  // record buffer of getline
    std::size_t cap = 0;
};

std::map<int, Unit> units;
bool exit_hook_set = false;

// The record being built by a writer; kept between statements so that a
// write in the pseudo-time loop does not allocate.
std::string rec;
std::string fmt_field;       // one formatted field
std::string text_value_buf;  // one quoted input text

// Console input keeps its own getline buffer.
char* console_line = nullptr;
std::size_t console_cap = 0;

const char* const NAME_OUT = "standard output";
const char* const NAME_IN = "standard input";
const char* const NAME_NOT_OPEN = "(unit not open)";

// Units still open when the process exits are closed with what was written; a
// failed write there still ends with its message and status 38.
void exit_hook() { close_all_units(); }

Unit* find_unit(int unit) {
    auto it = units.find(unit);
    return it == units.end() ? nullptr : &it->second;
}

// Ends the file at the unit's position (regular files only: a device or a
// pipe has no end to move). Returns false when the platform failed.
bool cut_here(Unit& u) {
    struct stat st;
    const int fd = ::fileno(u.f);
    if (::fstat(fd, &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) return true;
    const off_t at = ::ftello(u.f);
    return at >= 0 && ::ftruncate(fd, at) == 0;
}

// Writes `rec` followed by CR LF as one record on `unit`.
void put_record(int unit) {
    rec.append("\r\n");
    if (unit == CONSOLE_OUT) {
        if (std::fwrite(rec.data(), 1, rec.size(), stdout) != rec.size()) io_failure(38, unit, NAME_OUT);
        rec.clear();
        return;
    }
    Unit* u = find_unit(unit);
    if (u == nullptr) io_failure(38, unit, NAME_NOT_OPEN);
    if (!u->can_write) io_failure(9, unit, u->name);
    if (u->last == Unit::Reading) std::fseek(u->f, 0, SEEK_CUR);
    u->last = Unit::Writing;
    u->written = true;
    if (u->cut_pending) {
        u->cut_pending = false;
        if (!cut_here(*u)) io_failure(38, unit, u->name);
    }
    if (std::fwrite(rec.data(), 1, rec.size(), u->f) != rec.size()) io_failure(38, unit, u->name);
    rec.clear();
}

// The console shows each statement at once (the progress lines, and the
// message before the program waits for the keyboard).
void end_statement(int unit) {
    if (unit == CONSOLE_OUT && std::fflush(stdout) != 0) io_failure(38, unit, NAME_OUT);
}

// Reads the next record of `unit` into `out` (LF removed, one CR before it
// dropped). Returns 0, or at the end of the file -1, or the failure's number
// (39 a failed read, 9 a file the platform lets us only write).
int get_record(int unit, std::string_view& out, const char** name) {
    FILE* f = nullptr;
    char** buf = nullptr;
    std::size_t* cap = nullptr;
    if (unit == CONSOLE_IN) {
        f = stdin;
        buf = &console_line;
        cap = &console_cap;
        *name = NAME_IN;
    } else {
        Unit* u = find_unit(unit);
        if (u == nullptr) {
            *name = NAME_NOT_OPEN;
            return 39;
        }
        *name = u->name.c_str();
        if (!u->can_read) return 9;
        if (u->last == Unit::Writing) std::fseek(u->f, 0, SEEK_CUR);
        u->last = Unit::Reading;
        f = u->f;
        buf = &u->line;
        cap = &u->cap;
    }
    const ssize_t n = ::getline(buf, cap, f);
    if (n < 0) {
        const bool failed = std::ferror(f) != 0;
        std::clearerr(f);
        return failed ? 39 : -1;
    }
    std::size_t len = static_cast<std::size_t>(n);
    if (len > 0 && (*buf)[len - 1] == '\n') {
        --len;
        if (len > 0 && (*buf)[len - 1] == '\r') --len;
    }
    out = std::string_view(*buf, len);
    return 0;
}

void right_justify(std::string& s, std::string_view text, std::size_t w) {
    if (text.size() < w) s.append(w - text.size(), ' ');
    s.append(text);
}

// ---------------------------------------------------------------------------
// Number texts

// Not-a-number and the infinities are written "NaN", "Infinity" and
// "-Infinity" (right-justified in their fields); read_free accepts them back.
const char* special_text(double x) {
    if (std::isnan(x)) return "NaN";
    return x < 0 ? "-Infinity" : "Infinity";
}

// The free-format field of a double, 24 characters, appended to `s`. The
// choice of form is made on |x| rounded to 15 digits.
void append_free_double(std::string& s, double x) {
    if (!std::isfinite(x)) {
        right_justify(s, special_text(x), 24);
        return;
    }
    if (x == 0.0) {
        s.append("  0.000000000000000E+000");
        return;
    }
    const bool neg = std::signbit(x);
    const double a = std::fabs(x);
    char r15[40];
    std::snprintf(r15, sizeof r15, "%.14e", a);  // d.dddddddddddddde+XX
    const int e15 = std::atoi(r15 + 17);
    char text[40];
    std::size_t n = 0;
    if (neg) text[n++] = '-';
    if (e15 >= -1 && e15 <= 14) {
        char digits[15];
        digits[0] = r15[0];
        std::memcpy(digits + 1, r15 + 2, 14);
        if (e15 == -1) {
            text[n++] = '0';
            text[n++] = '.';
            std::memcpy(text + n, digits, 15);
            n += 15;
        } else {
            const int k = e15 + 1;
            std::memcpy(text + n, digits, static_cast<std::size_t>(k));
            n += static_cast<std::size_t>(k);
            text[n++] = '.';
            std::memcpy(text + n, digits + k, static_cast<std::size_t>(15 - k));
            n += static_cast<std::size_t>(15 - k);
        }
        right_justify(s, std::string_view(text, n), 19);
        s.append(5, ' ');
        return;
    }
    char r16[40];
    std::snprintf(r16, sizeof r16, "%.15e", a);  // d.ddddddddddddddde+XX
    const int e16 = std::atoi(r16 + 18);
    std::memcpy(text + n, r16, 17);
    n += 17;
    const int ae = e16 < 0 ? -e16 : e16;
    n += static_cast<std::size_t>(std::snprintf(text + n, sizeof text - n, "E%c%03d", e16 < 0 ? '-' : '+', ae));
    right_justify(s, std::string_view(text, n), 24);
}

void append_free_int(std::string& s, int v) {
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    right_justify(s, std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)), 12);
}

// ---------------------------------------------------------------------------
// Free-format output

enum class Prev { None, Number, Text };

struct FreeWriter {
    int unit;
    std::size_t limit;  // record length limit (80, or none for script records)
    Prev prev = Prev::None;

    void end_record() {
        put_record(unit);
        prev = Prev::None;
    }
    void number(bool is_double, double x, int i) {
        const std::size_t w = is_double ? 24 : 12;
        if (!rec.empty() && limit - rec.size() < w) end_record();
        if (is_double)
            append_free_double(rec, x);
        else
            append_free_int(rec, i);
        prev = Prev::Number;
    }
    // Places the text from the current position, continuing on records that
    // begin with one blank when it does not fit.
    void split(std::string_view s) {
        for (;;) {
            const std::size_t room = rec.size() < limit ? limit - rec.size() : 0;
            if (s.size() <= room) {
                rec.append(s);
                break;
            }
            rec.append(s.substr(0, room));
            s.remove_prefix(room);
            end_record();
            rec.push_back(' ');
        }
        prev = Prev::Text;
    }
    void text(std::string_view s) {
        if (rec.empty()) {
            rec.push_back(' ');
            split(s);
            return;
        }
        const std::size_t left = limit - rec.size();
        const bool blank = prev == Prev::Number && left > 0;
        if (left < s.size()) {
            if (blank) rec.push_back(' ');
            end_record();
            rec.push_back(' ');
        } else if (blank) {
            rec.push_back(' ');
        }
        split(s);
    }
    void run(std::initializer_list<OutItem> items) {
        rec.clear();
        for (const OutItem& it : items) {
            switch (it.kind) {
                case OutItem::Int: number(false, 0.0, it.i); break;
                case OutItem::Double: number(true, it.x, 0); break;
                case OutItem::Text: text(it.s); break;
                case OutItem::Doubles:
                    for (std::size_t k = 0; k < it.n; ++k) number(true, it.arr[k], 0);
                    break;
            }
        }
        if (rec.empty()) rec.push_back(' ');
        put_record(unit);
        end_statement(unit);
    }
};

// ---------------------------------------------------------------------------
// Formatted output: layouts parsed once into a tree of descriptors.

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
                case Desc::F: f_field(field, item_double(), d.w, d.d); break;
                case Desc::E: e_field(field, item_double(), d.w, d.d, d.e, scale); break;
                case Desc::ES: e_field(field, item_double(), d.w, d.d, d.e, 1); break;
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

// ---------------------------------------------------------------------------
// Free-format input

bool is_sep(char c) { return c == ' ' || c == '\t' || c == ',' || c == '/'; }

bool ieq(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k]))) return false;
    return true;
}

bool number_char(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E' || c == 'd' ||
           c == 'D' || c == 'q' || c == 'Q';
}

struct FreeReader {
    explicit FreeReader(int u) : unit(u) {}
    int unit;
    const char* name = "";
    std::string_view r;  // current record
    std::size_t p = 0;
    std::string& text = text_value_buf;  // value of a quoted text item
    bool finite_only = false;
    // A look-ahead (values_ahead): the records read and the value texts are
    // kept instead of converted, and a failure ends the scan, not the run.
    ReadAhead* ahead = nullptr;
    struct AheadStop {
        int number;
    };

    [[noreturn]] void fail(int number) {
        if (ahead != nullptr) throw AheadStop{number};
        io_failure(number, unit, name);
    }

    void next_record() {
        const int got = get_record(unit, r, &name);
        if (got != 0) fail(got < 0 ? 24 : got);
        if (ahead != nullptr) ahead->records.emplace_back(r);
        p = 0;
    }

    int to_int(std::string_view t) {
        for (char c : t)
            if (!number_char(c)) fail(59);
        std::size_t k = 0;
        bool neg = false;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) neg = t[k++] == '-';
        if (k == t.size()) fail(64);
        long long v = 0;
        for (; k < t.size(); ++k) {
            if (t[k] < '0' || t[k] > '9') fail(64);
            v = v * 10 + (t[k] - '0');
            if (v > 2147483648LL) fail(64);
        }
        if (neg) v = -v;
        if (v > std::numeric_limits<std::int32_t>::max() || v < std::numeric_limits<std::int32_t>::min()) fail(64);
        return static_cast<int>(v);
    }

    double to_double(std::string_view t) {
        std::string_view u = t;
        bool neg = false;
        if (!u.empty() && (u[0] == '+' || u[0] == '-')) {
            neg = u[0] == '-';
            u.remove_prefix(1);
        }
        if (ieq(u, "nan") || ieq(u, "inf") || ieq(u, "infinity")) {
            if (finite_only) fail(64);
            if (ieq(u, "nan")) return std::numeric_limits<double>::quiet_NaN();
            return neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        }
        for (char c : t)
            if (!number_char(c)) fail(59);
        // [sign] digits [. digits] [ (E|D|Q) [sign] digits | sign digits ]
        char buf[512];
        if (t.size() + 2 > sizeof buf) fail(64);
        std::size_t n = 0, k = 0;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) buf[n++] = t[k++];
        std::size_t ndig = 0;
        while (k < t.size() && t[k] >= '0' && t[k] <= '9') buf[n++] = t[k++], ++ndig;
        if (k < t.size() && t[k] == '.') {
            buf[n++] = t[k++];
            while (k < t.size() && t[k] >= '0' && t[k] <= '9') buf[n++] = t[k++], ++ndig;
        }
        if (ndig == 0) fail(64);
        if (k < t.size()) {
            char c = t[k];
            if (c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q') ++k;
            else if (c != '+' && c != '-') fail(64);
            buf[n++] = 'e';
            if (k < t.size() && (t[k] == '+' || t[k] == '-')) buf[n++] = t[k++];
            std::size_t edig = 0;
            while (k < t.size() && t[k] >= '0' && t[k] <= '9') buf[n++] = t[k++], ++edig;
            if (edig == 0 || k != t.size()) fail(64);
        }
        buf[n] = '\0';
        errno = 0;
        char* end = nullptr;
        double v = std::strtod(buf, &end);
        if (end != buf + n) fail(64);
        if (errno == ERANGE && std::isinf(v)) {
            // The output rounds the largest double up in its last digit
            // (1.797693134862316E+308); such a text stands for that double.
            std::size_t sig = 0;
            bool lead = true;
            for (std::size_t j = 0; j < n && buf[j] != 'e'; ++j) {
                if (buf[j] < '0' || buf[j] > '9') continue;
                if (lead && buf[j] == '0') continue;
                lead = false;
                ++sig;
            }
            const double big = std::numeric_limits<double>::max();
            char top[64];
            std::snprintf(top, sizeof top, "%.*e", static_cast<int>(std::min<std::size_t>(sig, 40)) - 1, big);
            if (std::fabs(std::strtold(buf, nullptr)) > std::strtold(top, nullptr)) fail(64);
            return std::signbit(v) ? -big : big;
        }
        return v;
    }

    // A value of a text item: quoted, or up to the next separator. A quoted
    // value that is not closed ends with its record, so that a stray quote
    // cannot swallow the records that follow.
    std::string_view text_value() {
        const char q = r[p];
        if (q != '\'' && q != '"') {
            std::size_t b = p;
            while (p < r.size() && !is_sep(r[p])) ++p;
            return r.substr(b, p - b);
        }
        text.clear();
        ++p;
        while (p < r.size()) {
            if (r[p] == q) {
                if (p + 1 < r.size() && r[p + 1] == q) {
                    text.push_back(q);
                    p += 2;
                    continue;
                }
                ++p;
                break;
            }
            text.push_back(r[p++]);
        }
        return text;
    }

    std::string_view plain_value() {
        std::size_t b = p;
        while (p < r.size() && !is_sep(r[p])) ++p;
        return r.substr(b, p - b);
    }

    void run(std::initializer_list<InItem> items) {
        const Unit* u = find_unit(unit);
        finite_only = u != nullptr && u->finite_only;
        std::size_t total = 0;
        for (const InItem& it : items) total += it.kind == InItem::Doubles ? it.n : 1;
        next_record();
        if (total == 0) return;

        const InItem* item = items.begin();
        std::size_t elem = 0;
        auto skip_empty = [&] {
            while (item != items.end() && item->kind == InItem::Doubles && elem >= item->n) {
                ++item;
                elem = 0;
            }
        };
        auto advance = [&] {
            if (item->kind == InItem::Doubles) {
                ++elem;
            } else {
                ++item;
                elem = 0;
            }
            skip_empty();
        };
        skip_empty();
        bool expect_sep = false;  // a value was read and its comma not yet seen
        while (item != items.end()) {
            while (p < r.size() && (r[p] == ' ' || r[p] == '\t')) ++p;
            if (p == r.size()) {
                next_record();
                continue;
            }
            const char c = r[p];
            if (c == '/') return;
            if (c == ',') {
                ++p;
                if (expect_sep)
                    expect_sep = false;
                else
                    advance();  // null value
                continue;
            }
            // r*v and r*
            long rep = 1;
            {
                std::size_t k = p;
                while (k < r.size() && r[k] >= '0' && r[k] <= '9') ++k;
                if (k > p && k < r.size() && r[k] == '*') {
                    long v = 0;
                    for (std::size_t j = p; j < k; ++j) {
                        v = v * 10 + (r[j] - '0');
                        if (v > 1000000000L) fail(64);
                    }
                    if (v == 0) fail(64);
                    rep = v;
                    p = k + 1;
                    if (p == r.size() || is_sep(r[p])) {
                        for (long j = 0; j < rep && item != items.end(); ++j) advance();
                        expect_sep = true;
                        continue;
                    }
                }
            }
            const bool quoted_ok = item->kind == InItem::Text;
            std::string_view v = quoted_ok ? text_value() : plain_value();
            // the value text may live in `text`, which a later value reuses;
            // every copy is taken before that.
            for (long j = 0; j < rep && item != items.end(); ++j) {
                switch (item->kind) {
                    case InItem::Int: *item->i = to_int(v); break;
                    case InItem::Double: *item->x = to_double(v); break;
                    case InItem::Doubles:
                        if (ahead != nullptr)
                            ahead->values[elem] = std::string(v);
                        else
                            item->arr[elem] = to_double(v);
                        break;
                    case InItem::Text: *item->s = fixed_text(v, item->len); break;
                }
                advance();
            }
            expect_sep = true;
        }
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Units

namespace {

// The failure of an open that the platform refused with `err`.
[[noreturn]] void open_failure(int err, int unit, const std::string& name) {
    switch (err) {
        case ENOENT:
        case ENOTDIR: io_failure(29, unit, name);
        case EACCES:
        case EPERM:
        case EROFS: io_failure(9, unit, name);
        case ENAMETOOLONG:
        case EILSEQ: io_failure(43, unit, name);
        default: io_failure(30, unit, name);
    }
}

// The checks every open makes first; returns the trimmed name.
std::string unit_name_to_open(int unit, const std::string& name_in) {
    std::string name = trim(name_in);
    if (unit == CONSOLE_OUT || unit == CONSOLE_IN) io_failure(30, unit, name);
    if (find_unit(unit) != nullptr) close_unit(unit);
    if (name.empty() || name.find('\0') != std::string::npos) io_failure(43, unit, name);
    if (!exit_hook_set) {
        std::atexit(exit_hook);
        exit_hook_set = true;
    }
    return name;
}

Unit& new_unit(int unit, int fd, const std::string& name, bool can_read, bool can_write) {
    FILE* f = ::fdopen(fd, can_read && can_write ? "r+" : can_read ? "r" : "w");
    if (f == nullptr) {
        ::close(fd);
        io_failure(30, unit, name);
    }
    std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
    Unit& u = units[unit];
    u.f = f;
    u.name = name;
    u.can_read = can_read;
    u.can_write = can_write;
    return u;
}

// The temporary file beside `name`: its folder, a dot, its own name and
// ".tmp". The program writes no other file whose name begins with a dot.
std::string temporary_name(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    return name.substr(0, base) + "." + name.substr(base) + ".tmp";
}

// Makes a rename in the folder of `name` durable (best effort: some file
// systems cannot sync a folder).
void sync_folder_of(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void open_unit(int unit, const std::string& name_in, bool append) {
    const std::string name = unit_name_to_open(unit, name_in);
    bool can_read = true, can_write = true;
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        // a file we may only read (or only write) is still opened
        const int first = errno;
        fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        can_write = false;
        if (fd < 0 && errno == EACCES) {
            fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
            can_write = true;
            can_read = false;
        }
        if (fd < 0) errno = first;
    }
    if (fd < 0) open_failure(errno, unit, name);
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        io_failure(30, unit, name);
    }
    Unit& u = new_unit(unit, fd, name, can_read, can_write);
    if (append && std::fseek(u.f, 0, SEEK_END) != 0) io_failure(30, unit, name);
    u.cut_pending = !append;
}

void open_unit_whole(int unit, const std::string& name_in) {
    const std::string name = unit_name_to_open(unit, name_in);
    // What the file's own open would refuse is refused here too.
    struct stat st;
    const bool exists = ::stat(name.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) io_failure(30, unit, name);
    if (exists && ::access(name.c_str(), W_OK) != 0) open_failure(errno, unit, name);
    const std::string tmp = temporary_name(name);
    // A temporary file left by a run that was killed is replaced.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) open_failure(errno, unit, name);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) open_failure(errno, unit, name);
    if (exists) ::fchmod(fd, st.st_mode & 07777);
    Unit& u = new_unit(unit, fd, name, false, true);
    u.tmp = tmp;
}

namespace {
// Writes out and closes one unit; returns false when the platform failed. A
// file written whole takes its name only when `commit` is set and every
// record reached the disk; otherwise its temporary file is removed and the
// file of that name stays as it was.
bool close_file(Unit& u, bool commit) {
    bool ok = std::fflush(u.f) == 0;
    if (u.tmp.empty()) {
        if (ok && u.written && !cut_here(u)) ok = false;
        if (std::fclose(u.f) != 0) ok = false;
    } else {
        if (ok && commit && ::fsync(::fileno(u.f)) != 0) ok = false;
        if (std::fclose(u.f) != 0) ok = false;
        if (ok && commit && ::rename(u.tmp.c_str(), u.name.c_str()) == 0) {
            sync_folder_of(u.name);
        } else {
            ::unlink(u.tmp.c_str());
            if (commit) ok = false;
        }
    }
    std::free(u.line);
    return ok;
}
}  // namespace

void close_unit(int unit) {
    auto it = units.find(unit);
    if (it == units.end()) return;
    Unit u = std::move(it->second);
    units.erase(it);
    if (!close_file(u, true)) io_failure(38, unit, u.name);
}

void refuse_non_finite(int unit) {
    Unit* u = find_unit(unit);
    if (u != nullptr) u->finite_only = true;
}

void flush_unit(int unit) {
    if (unit == CONSOLE_OUT) {
        if (std::fflush(stdout) != 0) io_failure(38, unit, NAME_OUT);
        return;
    }
    Unit* u = find_unit(unit);
    if (u != nullptr && std::fflush(u->f) != 0) io_failure(38, unit, u->name);
}

bool file_exists(const std::string& name) {
    struct stat st;
    const std::string n = trim(name);
    return !n.empty() && n.find('\0') == std::string::npos && ::stat(n.c_str(), &st) == 0;
}

void close_all_units() {
    // A file written whole that its routine did not finish keeps its old
    // contents; every other unit keeps what was written.
    while (!units.empty()) {
        auto it = units.begin();
        if (it->second.tmp.empty()) {
            close_unit(it->first);
            continue;
        }
        Unit u = std::move(it->second);
        units.erase(it);
        close_file(u, false);
    }
    if (std::fflush(stdout) != 0) io_failure(38, CONSOLE_OUT, NAME_OUT);
}

void close_all_units_as_they_stand() {
    while (!units.empty()) {
        auto it = units.begin();
        Unit u = std::move(it->second);
        units.erase(it);
        close_file(u, false);
    }
    std::fflush(stdout);
}

void connect_standard_streams() {
    // The descriptors are taken in increasing order and open() returns the
    // lowest free one: every descriptor below `fd` is open by then, so the
    // null device lands on `fd` itself.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) < 0)
            io_failure(30, fd == 0 ? CONSOLE_IN : CONSOLE_OUT, "/dev/null");
    }
}

// ---------------------------------------------------------------------------
// Statements

void write_free_items(int unit, std::initializer_list<OutItem> items) {
    FreeWriter w{unit, 80};
    w.run(items);
}

void write_script_items(int unit, std::initializer_list<OutItem> items) {
    FreeWriter w{unit, std::numeric_limits<std::size_t>::max() / 2};
    w.run(items);
}

void write_fmt_items(int unit, std::string_view layout, std::initializer_list<OutItem> items) {
    const Layout& lay = cached_layout(layout);
    FmtWriter w(unit, layout, items);
    w.go(lay);
}

void read_free_items(int unit, std::initializer_list<InItem> items) {
    FreeReader rd(unit);
    rd.run(items);
}

ReadAhead values_ahead(int unit, int count) {
    ReadAhead a;
    a.values.assign(static_cast<std::size_t>(std::max(count, 0)), std::string());
    Unit* u = find_unit(unit);
    if (u == nullptr || !u->can_read) {
        a.past_end = true;
        return a;
    }
    if (u->last == Unit::Writing) std::fseek(u->f, 0, SEEK_CUR);
    u->last = Unit::Reading;
    const off_t at = ::ftello(u->f);
    if (at < 0) {
        a.past_end = true;
        return a;
    }
    // The read itself, of `count` reals whose texts are kept.
    std::vector<double> slots(a.values.size());
    FreeReader rd(unit);
    rd.ahead = &a;
    try {
        rd.run({InItem(std::span<double>(slots))});
    } catch (const FreeReader::AheadStop& stop) {
        a.past_end = stop.number != 64;  // a refused repeat count ends the scan
    }
    std::clearerr(u->f);
    if (::fseeko(u->f, at, SEEK_SET) != 0) a.past_end = true;
    return a;
}

bool read_line(int unit, std::string& line) {
    std::string_view r;
    const char* name;
    if (get_record(unit, r, &name) != 0) return true;
    line.assign(r.substr(0, std::min<std::size_t>(r.size(), 1000)));
    line.resize(1000, ' ');
    return false;
}

// ---------------------------------------------------------------------------
// Processes and files

int run_command(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return command_not_started;
    // what the child may show or read must be out first
    std::fflush(stdout);
    for (auto& [n, u] : units)
        if (u.last == Unit::Writing) std::fflush(u.f);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    // A program that is not found or cannot be executed fails the spawn
    // itself, so it is never mistaken for one that ran and failed.
    // The run ignores SIGXFSZ to report its own writes past the file-size
    // limit; the child gets the signal's default action back.
    posix_spawnattr_t attr;
    ::posix_spawnattr_init(&attr);
    sigset_t defaults;
    ::sigemptyset(&defaults);
    ::sigaddset(&defaults, SIGXFSZ);
    ::posix_spawnattr_setsigdefault(&attr, &defaults);
    ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    const int spawned = ::posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
    ::posix_spawnattr_destroy(&attr);
    if (spawned != 0) return command_not_started;
    int status = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, 0);
        if (r == pid) break;
        if (r < 0 && errno == EINTR) continue;
        return command_lost;
    }
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : command_lost;
}

int rename_file(const std::string& old_name, const std::string& new_name) {
    const std::string a = trim(old_name), b = trim(new_name);
    if (std::rename(a.c_str(), b.c_str()) == 0) return 0;
    return errno;
}

// ---------------------------------------------------------------------------
// Texts

std::string trim(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

std::string adjustl(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    std::string out(s.substr(b));
    out.append(b, ' ');
    return out;
}

std::string fixed_text(std::string_view s, std::size_t len) {
    std::string out(s.substr(0, std::min(len, s.size())));
    out.resize(len, ' ');
    return out;
}

std::string int_text(long long v) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string real_text(double x) { return trim(adjustl(free_double(x))); }

std::string number_text(double x) {
    if (!std::isfinite(x)) return real_text(x);
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", x);
    return text;
}

std::string free_double(double x) {
    std::string s;
    append_free_double(s, x);
    return s;
}

std::string free_int(int v) {
    std::string s;
    append_free_int(s, v);
    return s;
}

}  // namespace kalnoz
