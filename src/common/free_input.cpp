// Free-format input: values separated by blanks, commas and slashes, with
// null values, repeats and quoted texts; the look-ahead of a read; whole-line
// input.
#include "common/free_input.hpp"

#include <sys/types.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/failures.hpp"
#include "common/records_internal.hpp"
#include "common/texts.hpp"

// Reading back a text that the output rounded past the largest double needs a
// wider type to compare it with.
static_assert(std::numeric_limits<long double>::max_exponent > std::numeric_limits<double>::max_exponent);

namespace kalnoz {

using namespace records_detail;

namespace {

std::string text_value_buf;  // one quoted input text

bool is_blank(char c) { return record_blanks.find(c) != std::string_view::npos; }

bool is_sep(char c) { return is_blank(c) || c == ',' || c == '/'; }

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

// The conversions of the text of one value, shared by the read and by
// free_int_text/free_real_text: each sets `out` and returns 0, or returns the
// number the read fails with on that text (59 a character that no number
// has, 64 a text that is no number of the item's kind or lies out of range).
int int_conversion(std::string_view t, int& out) {
    for (char c : t)
        if (!number_char(c)) return 59;
    std::size_t k = 0;
    bool neg = false;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) neg = t[k++] == '-';
    if (k == t.size()) return 64;
    long long v = 0;
    for (; k < t.size(); ++k) {
        if (t[k] < '0' || t[k] > '9') return 64;
        v = v * 10 + (t[k] - '0');
        if (v > 2147483648LL) return 64;
    }
    if (neg) v = -v;
    if (v > std::numeric_limits<std::int32_t>::max() || v < std::numeric_limits<std::int32_t>::min()) return 64;
    out = static_cast<int>(v);
    return 0;
}

int real_conversion(std::string_view t, bool finite_only, double& out) {
    std::string_view u = t;
    bool neg = false;
    if (!u.empty() && (u[0] == '+' || u[0] == '-')) {
        neg = u[0] == '-';
        u.remove_prefix(1);
    }
    if (ieq(u, "nan") || ieq(u, "inf") || ieq(u, "infinity")) {
        if (finite_only) return 64;
        if (ieq(u, "nan")) {
            out = std::numeric_limits<double>::quiet_NaN();
            return 0;
        }
        out = neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return 0;
    }
    for (char c : t)
        if (!number_char(c)) return 59;
    // [sign] digits [. digits] [ (E|D|Q) [sign] digits | sign digits ]
    char buf[512];
    if (t.size() + 2 > sizeof buf) return 64;
    std::size_t n = 0, k = 0;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) buf[n++] = t[k++];
    std::size_t ndig = 0;
    while (k < t.size() && t[k] >= '0' && t[k] <= '9') buf[n++] = t[k++], ++ndig;
    if (k < t.size() && t[k] == '.') {
        buf[n++] = t[k++];
        while (k < t.size() && t[k] >= '0' && t[k] <= '9') buf[n++] = t[k++], ++ndig;
    }
    if (ndig == 0) return 64;
    if (k < t.size()) {
        char c = t[k];
        if (c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q') ++k;
        else if (c != '+' && c != '-') return 64;
        buf[n++] = 'e';
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) buf[n++] = t[k++];
        std::size_t edig = 0;
        while (k < t.size() && t[k] >= '0' && t[k] <= '9') buf[n++] = t[k++], ++edig;
        if (edig == 0 || k != t.size()) return 64;
    }
    buf[n] = '\0';
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(buf, &end);
    if (end != buf + n) return 64;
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
        if (std::fabs(std::strtold(buf, nullptr)) > std::strtold(top, nullptr)) return 64;
        out = std::signbit(v) ? -big : big;
        return 0;
    }
    out = v;
    return 0;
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
    FreeTaken* taken = nullptr;  // what the statement took, when its caller asks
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
        if (taken != nullptr) ++taken->records;
        p = 0;
    }

    int to_int(std::string_view t) {
        int v = 0;
        if (const int failure = int_conversion(t, v)) fail(failure);
        return v;
    }

    double to_double(std::string_view t) {
        double v = 0.0;
        if (const int failure = real_conversion(t, finite_only, v)) fail(failure);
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
            while (p < r.size() && is_blank(r[p])) ++p;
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
                if (taken != nullptr) ++taken->given;
                advance();
            }
            expect_sep = true;
        }
    }
};

}  // namespace

void read_free_items(int unit, std::initializer_list<InItem> items, FreeTaken* taken) {
    FreeReader rd(unit);
    if (taken != nullptr) {
        taken->records = 0;
        taken->given = 0;
        rd.taken = taken;
    }
    rd.run(items);
    // the last record is still the one the reader holds
    if (taken != nullptr) taken->last_record.assign(rd.r);
}

bool free_int_text(std::string_view text, int& v) { return int_conversion(text, v) == 0; }

bool free_real_text(std::string_view text, double& v) { return real_conversion(text, false, v) == 0; }

ReadAhead values_ahead(int unit, int count) {
    ReadAhead a;
    a.values.assign(static_cast<std::size_t>(std::max(count, 0)), std::string());
    // A unit that cannot be read, or whose position cannot be kept, is not
    // scanned: the read that follows meets whatever stops it.
    Unit* u = find_unit(unit);
    if (u == nullptr || !u->can_read) return a;
    if (u->last == Unit::Writing) std::fseek(u->f, 0, SEEK_CUR);
    u->last = Unit::Reading;
    const off_t at = ::ftello(u->f);
    if (at < 0) return a;
    // The read itself, of `count` reals whose texts are kept.
    std::vector<double> slots(a.values.size());
    FreeReader rd(unit);
    rd.ahead = &a;
    try {
        rd.run({InItem(std::span<double>(slots))});
    } catch (const FreeReader::AheadStop& stop) {
        a.past_end = stop.number == 24;  // any other failure is left to the read
    }
    std::clearerr(u->f);
    // A unit that cannot be put back would give the next read other records.
    if (::fseeko(u->f, at, SEEK_SET) != 0) io_failure(39, unit, u->name);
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

bool blank_record(std::string_view record) {
    return record.find_first_not_of(record_blanks) == std::string_view::npos;
}

std::string without_blanks(std::string_view record) {
    const std::size_t b = record.find_first_not_of(record_blanks);
    if (b == std::string_view::npos) return std::string();
    return std::string(record.substr(b, record.find_last_not_of(record_blanks) + 1 - b));
}

bool blanks_and_crs_only(std::string_view record) {
    return std::all_of(record.begin(), record.end(),
                       [](char c) { return c == '\r' || record_blanks.find(c) != std::string_view::npos; });
}

std::string shown_record(std::string_view record) {
    std::string r(record);
    std::erase(r, '\r');
    return without_blanks(r);
}

std::size_t first_held(const ReadAhead& a) {
    std::size_t first = 0;
    while (first + 1 < a.records.size() && blank_record(a.records[first])) ++first;
    return first;
}

}  // namespace kalnoz
