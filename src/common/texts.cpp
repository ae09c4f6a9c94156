// Texts: operations on fixed-length texts and the texts of numbers in
// messages.
#include "common/texts.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/records_internal.hpp"

namespace kalnoz {

using namespace records_detail;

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
