// Texts: operations on fixed-length texts, and the texts of numbers in
// messages and in records built by hand.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kalnoz {

// Text operations on fixed-length texts.
std::string trim(std::string_view s);            // without trailing blanks
std::string adjustl(std::string_view s);         // leading blanks moved to the end
std::string fixed_text(std::string_view s, std::size_t len);  // cut or blank-padded
std::string int_text(long long v);               // digits, "-" first, no blanks
// A real of a message as a free-format record writes it, without its blanks
// (-7.00000000000000, 0.000000000000000E+000, NaN).
std::string real_text(double x);
// A real of a message: up to 15 significant digits, no blanks (0.05, -7,
// 1004.5, 1e-20; NaN and Infinity as the records write them).
std::string number_text(double x);

// The form of a double in a free-format record (24 characters) and of an
// integer (12 characters); exposed for the writers that build records by hand.
std::string free_double(double x);
std::string free_int(int v);

}  // namespace kalnoz
