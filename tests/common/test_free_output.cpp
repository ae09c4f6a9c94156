// Free-format output: the fields of doubles and integers, the splitting of a
// statement into records of at most 80 characters, and script records.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "records_fixture.hpp"

using namespace kalnoz;
using kalnoz_test::RecordsTest;

namespace {

// Cycles through 26 letters, so a text cut or joined at the wrong place differs from the expected
// one. Starting at 'A' tells a second text from the first.
std::string chars(std::size_t n, char first = 'a') {
    std::string s;
    for (std::size_t k = 0; k < n; ++k) s.push_back(static_cast<char>(first + k % 26));
    return s;
}
// Records joined with their CR LF ends.
std::string records(std::initializer_list<std::string> rs) {
    std::string out;
    for (const std::string& r : rs) out += r + "\r\n";
    return out;
}

const double inf = std::numeric_limits<double>::infinity();

struct DoubleCase {
    double x;
    const char* field;  // 24 characters
};

}  // namespace

TEST(FreeDouble, FieldsFollowTheFixedAndExponentForms) {
    // The value rounded to 15 digits picks the form: from 0.1 up to below 1e15 in size it is
    // fixed, with 15 significant digits and five trailing blanks; other finite values, zero
    // included, are exponential with 16 digits and a three-digit exponent. In the fixed form the
    // point moves with the size: 101.5 has three digits before it and twelve after.
    const DoubleCase cases[] = {
        {1.0, "   1.00000000000000     "},
        {0.5, "  0.500000000000000     "},
        {-2.5, "  -2.50000000000000     "},
        {101.5, "   101.500000000000     "},
        {0.05, "  5.000000000000000E-002"},
        {1.0 / 3, "  0.333333333333333     "},
        {0.01 / 3, "  3.333333333333334E-003"},
        {1.0e15, "  1.000000000000000E+015"},
        {1.0e100, "  1.000000000000000E+100"},
        {0.0, "  0.000000000000000E+000"},
        {-0.0, "  0.000000000000000E+000"},
        // 0.09999999999999999167 rounds to 0.1 at 15 digits: fixed form
        {std::nextafter(0.1, 0.0), "  0.100000000000000     "},
        {0.1, "  0.100000000000000     "},
        {-0.1, " -0.100000000000000     "},
        // 999999999999999.875 rounds to 1e15 at 15 digits: exponent form,
        // which carries 16 digits
        {std::nextafter(1.0e15, 0.0), "  9.999999999999999E+014"},
        // the largest fixed-form value: 15 digits and the point
        {999999999999999.0, "   999999999999999.     "},
        {-123456789012345.6, "  -123456789012346.     "},
        // rounding to 15 digits adds a digit before the point
        {std::nextafter(10.0, 0.0), "   10.0000000000000     "},
        {-1.0e-5, " -1.000000000000000E-005"},
        {1.0e-300, "  1.000000000000000E-300"},
        {std::numeric_limits<double>::denorm_min(), "  4.940656458412465E-324"},
        {std::numeric_limits<double>::max(), "  1.797693134862316E+308"},
        {std::nan(""), "                     NaN"},
        {inf, "                Infinity"},
        {-inf, "               -Infinity"},
    };
    for (const DoubleCase& c : cases) {
        EXPECT_EQ(free_double(c.x), c.field) << c.x;
    }
}

TEST(FreeInt, FieldIsTwelveColumnsRightJustified) {
    EXPECT_EQ(free_int(42), "          42");
    EXPECT_EQ(free_int(0), "           0");
    // The widest int takes 11 of the 12 columns, so a blank remains between neighbouring integer
    // fields.
    EXPECT_EQ(free_int(-2147483647 - 1), " -2147483648");
}

TEST_F(RecordsTest, FreeFormatStatementsSplitIntoRecordsOfAtMost80) {
    const std::string d1 = free_double(1.0), i7 = free_int(7);
    // Lengths around the edge of a record: after a 24-column double and a blank, 55 characters end
    // exactly at column 80. With 56 the last one continues in the next record; with 57 the whole
    // text moves there and the first record keeps its separating blank. The 86 characters do not
    // fit even alone: 79 follow the leading blank and 7 are left.
    const std::string t55 = chars(55), t56 = chars(56), t57 = chars(57), t86 = chars(86);
    Field two(2, 1.0), none;

    struct Case {
        const char* what;
        std::function<void(int)> body;
        std::string expected;
    };
    // Numbers are not split across records: three doubles take 72 columns and a fourth would need
    // 96, six integers take 72 and a seventh 84. Rows that use `two`, `none` or a prepared text
    // capture by reference, so those have to outlive the loop.
    const std::vector<Case> cases = {
        {"no items: one blank", [](int u) { write_free(u); }, records({" "})},
        {"only an empty array", [&](int u) { write_free(u, none); }, records({" "})},
        {"four doubles: 72 and 24", [](int u) { write_free(u, 1.0, 1.0, 1.0, 1.0); },
         records({d1 + d1 + d1, d1})},
        {"seven integers: 72 and 12", [](int u) { write_free(u, 7, 7, 7, 7, 7, 7, 7); },
         records({i7 + i7 + i7 + i7 + i7 + i7, i7})},
        {"an integer and two doubles fit", [](int u) { write_free(u, 7, 1.0, 1.0); }, records({i7 + d1 + d1})},
        {"an array item is its elements", [&](int u) { write_free(u, 7, two, 1.0); },
         records({i7 + d1 + d1, d1})},
        {"86-character text: 79 then 7", [&](int u) { write_free(u, t86); },
         records({" " + t86.substr(0, 79), " " + t86.substr(79)})},
        {"55 characters after a double", [&](int u) { write_free(u, 1.0, t55); }, records({d1 + " " + t55})},
        {"56 characters after a double: the last one continues",
         [&](int u) { write_free(u, 1.0, t56); }, records({d1 + " " + t56.substr(0, 55), " " + t56.substr(55)})},
        {"57 characters after a double: a new record", [&](int u) { write_free(u, 1.0, t57); },
         records({d1 + " ", " " + t57})},
        {"texts join without a separator", [](int u) { write_free(u, "ab", "cd"); }, records({" abcd"})},
        {"a number follows a text directly", [](int u) { write_free(u, "x =", 7); }, records({" x =" + i7})},
        {"a text that does not fit after a text starts a new record",
         [](int u) { write_free(u, chars(70), chars(20, 'A')); },
         records({" " + chars(70), " " + chars(20, 'A')})},
        {"a number that does not fit starts a new record",
         [](int u) { write_free(u, chars(60), 1.0); }, records({" " + chars(60), d1})},
        {"an empty text first is the leading blank", [](int u) { write_free(u, ""); }, records({" "})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written(c.body), c.expected) << c.what;
    }
}

TEST_F(RecordsTest, ScriptRecordsAreOneRecordWhateverTheirLength) {
    const std::string t200 = chars(200);
    EXPECT_EQ(written([&](int u) { write_script(u, "set out '", t200, "'"); }), records({" set out '" + t200 + "'"}));
    EXPECT_EQ(written([](int u) { write_script(u); }), records({" "}));
    // A text after a number gets a separating blank, while a number follows a text directly, its
    // own field supplying the blanks.
    EXPECT_EQ(written([](int u) { write_script(u, "plot ", 1.0, "x"); }),
              records({" plot " + free_double(1.0) + " x"}));
    // Four doubles make 96 columns in one record, where write_free would break after the third.
    EXPECT_EQ(written([](int u) { write_script(u, 1.0, 2.0, 3.0, 4.0); }),
              records({free_double(1.0) + free_double(2.0) + free_double(3.0) + free_double(4.0)}));
}

TEST_F(RecordsTest, AccentedTextsAreWrittenByteForByte) {
    const std::string t = "Pressão";  // "ã" is two bytes in UTF-8
    // Seven letters but eight bytes: the expected record holds them unchanged after the leading
    // blank.
    EXPECT_EQ(written([&](int u) { write_free(u, t); }), records({" " + t}));
}
