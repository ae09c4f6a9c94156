// Number texts: the free-format fields of doubles and integers, and the texts
// of not-a-number and the infinities.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/records_internal.hpp"

namespace kalnoz::records_detail {

void right_justify(std::string& s, std::string_view text, std::size_t w) {
    if (text.size() < w) s.append(w - text.size(), ' ');
    s.append(text);
}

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

}  // namespace kalnoz::records_detail
