// Formatted output: every descriptor form, positioning, slashes, repeat
// groups, reversion, the stop at a missing item, overflow and negative zero.
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "records_fixture.hpp"

using namespace kalnoz;
using kalnoz_test::RecordsTest;

namespace {

// Builds the expected file text with each string closed by CR LF, so records({""}) is an empty
// record of two bytes, not an empty file.
std::string records(std::initializer_list<std::string> rs) {
    std::string out;
    for (const std::string& r : rs) out += r + "\r\n";
    return out;
}

// One table row: `body` is handed the row's own layout when it runs, so the layout is stated once
// and also labels a failed comparison.
struct Case {
    const char* layout;
    std::function<void(int, const char*)> body;
    std::string expected;  // records joined with CR LF
};

const double inf = std::numeric_limits<double>::infinity();

template <class... Ts>
std::function<void(int, const char*)> items(Ts... v) {
    return [=](int u, const char* layout) { write_fmt(u, layout, v...); };
}

}  // namespace

TEST_F(RecordsTest, FormattedRecordsMatchTheirLayouts) {
    // The array case captures `four` by reference, so it has to outlive the loop that runs the
    // table. As one argument it supplies four numbers: three fill the (3(ES10.3)) record and the
    // fourth goes to the next.
    Field four(4);
    for (int k = 1; k <= 4; ++k) four(k) = k;
    // Reversion restarts at the last group of the layout, not at its beginning: with
    // (I3,2(I2),(1X,I1),'x') the items 1 to 4 and the text make the first record, then 5 and 6
    // each go through (1X,I1),'x' on a new one. Field room decides other rows: 1.0e100 under ES9.2
    // gives 1.00+100, eight characters in nine columns, but under ES7.2 the eight do not fit and
    // the field becomes asterisks.
    const std::vector<Case> cases = {
        // the documented examples
        {"(ES23.15)", items(1.0), records({"  1.000000000000000E+00"})},
        {"(ES23.15)", items(1.0e100), records({"  1.000000000000000+100"})},
        {"(ES23.15)", items(-1.5e-120), records({" -1.500000000000000-120"})},
        {"(1P E15.5E3)", items(1.0), records({"   1.00000E+000"})},
        {"(1P,E15.5E3)", items(1.0e100), records({"   1.00000E+100"})},
        {"(I7)", items(42), records({"     42"})},
        {"(I5)", items(123456), records({"*****"})},
        {"(F14.3)", items(12.5), records({"        12.500"})},
        {"(I5,TR1,ES14.7)", items(3, 0.25), records({"    3  2.5000000E-01"})},
        {"(1P E22.15)", items(0.0), records({" 0.000000000000000E+00"})},
        {"(1P,E22.15)", items(1.0), records({" 1.000000000000000E+00"})},
        {"(ES14.7,' ....: ',A)", items(287.0, "gas"), records({" 2.8700000E+02 ....: gas"})},
        // negative zero has no sign; a negative value rounding to zero keeps it
        {"(ES23.15)", items(-0.0), records({"  0.000000000000000E+00"})},
        {"(1P,E15.5E3)", items(-0.0), records({"   0.00000E+000"})},
        {"(F6.2)", items(-0.0), records({"  0.00"})},
        {"(F6.2)", items(-0.001), records({" -0.00"})},
        // the zero before the point goes first when room is short
        {"(F5.3)", items(0.5), records({"0.500"})},
        {"(F4.3)", items(0.5), records({".500"})},
        {"(F3.1)", items(-0.5), records({"-.5"})},
        {"(F2.1)", items(-0.5), records({"**"})},
        {"(F14.3)", items(1.0e20), records({"**************"})},
        {"(F8.0)", items(2.5e3), records({"   2500."})},
        {"(I2)", items(-10), records({"**"})},
        {"(I7)", items(-42), records({"    -42"})},
        // exponents above 99 and the Ee form
        {"(ES9.2)", items(1.0e100), records({" 1.00+100"})},
        {"(ES7.2)", items(1.0e100), records({"*******"})},
        {"(1P,E10.2E2)", items(1.0e100), records({"**********"})},
        {"(1P,E10.2E2)", items(-1.0e-5), records({" -1.00E-05"})},
        {"(ES23.15)", items(std::numeric_limits<double>::denorm_min()), records({"  4.940656458412465-324"})},
        {"(11(1X,ES11.4))", items(-1.2345e-5), records({" -1.2345E-05"})},
        {"(ES10.3)", items(9.9996), records({" 1.000E+01"})},  // rounding carries into the exponent
        {"(E12.4)", items(1234.56), records({"  0.1235E+04"})},  // without 1P: digits after "0."
        {"(ES23.15)", items(std::nan("")), records({"                    NaN"})},
        {"(ES13.6)", items(-inf), records({"    -Infinity"})},
        {"(ES6.1)", items(-inf), records({"  -Inf"})},
        {"(F2.1)", items(inf), records({"**"})},
        // texts
        {"(A)", items("abc  "), records({"abc  "})},
        {"(A5)", items("abc"), records({"  abc"})},
        {"(A2)", items("abc"), records({"ab"})},
        {"(A14,' ....: ',A)", items("nozzle", "identifier"), records({"        nozzle ....: identifier"})},
        {"('it''s',\"a \"\"q\"\"\")", items(), records({"it's" "a \"q\""})},
        {"(A,A,A)", items("plot '", "f.dat", "' using 1:2"), records({"plot 'f.dat' using 1:2"})},
        // positioning
        {"('#',T5,'i',T10,'j',T19,'np',T24,'x (m)',T48,'y (m)')", items(),
         records({"#   i    j        np   x (m)                   y (m)"})},
        {"('abcdef',T3,'XY')", items(), records({"abXYef"})},
        {"('abcdef',TL2,'X')", items(), records({"abcdXf"})},
        {"(A,TR5)", items("abc"), records({"abc"})},
        {"(A,3X,A)", items("abc", "d"), records({"abc   d"})},
        {"((ES14.6,A9,TR5),2(ES14.6,A5,TR5))", items(-1.0, " = Minval", 0.5, " = xp", 2.0, " = yp"),
         records({" -1.000000E+00 = Minval       5.000000E-01 = xp       2.000000E+00 = yp"})},
        {"(8(1X,A23))", items("# x", "y"), records({std::string(21, ' ') + "# x" + std::string(23, ' ') + "y"})},
        // slashes
        {"(/,A,/)", items("t"), records({"", "t", ""})},
        {"(/)", items(), records({"", ""})},
        {"(A,2/,A)", items("a", "b"), records({"a", "", "b"})},
        {"(/,/,F14.3,' = tcpuo',/,F14.3,' = dtcpu')", items(1.5, 2.25),
         records({"", "", "         1.500 = tcpuo", "         2.250 = dtcpu"})},
        // repeat groups, reversion and the stop at a missing item
        {"(2(I1,2(I2)))", items(1, 2, 3, 4, 5, 6), records({"1 2 34 5 6"})},
        {"(2(1X,I2))", items(1, 2, 3, 4, 5), records({"  1  2", "  3  4", "  5"})},
        {"(I3,2(I2),(1X,I1),'x')", items(1, 2, 3, 4, 5, 6), records({"  1 2 3 4x", " 5x", " 6x"})},
        {"(I2,'a')", items(1, 2, 3), records({" 1a", " 2a", " 3a"})},
        {"(I7,5(TR1,ES9.2))", items(1, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0),
         records({"      1  1.00E+00  2.00E+00  3.00E+00  4.00E+00  5.00E+00", "  6.00E+00"})},
        {"(I3,' = a',I3,' = b')", items(1), records({"  1 = a"})},
        {"('abc',I3,'def')", items(), records({"abc"})},
        {"(I3,/,I3)", items(1), records({"  1", ""})},
        {"(3(ES10.3))", [&](int u, const char* l) { write_fmt(u, l, four); },
         records({" 1.000E+00 2.000E+00 3.000E+00", " 4.000E+00"})},
        {"(2(I5),I10,2(1P,E24.15))", items(3, 4, 123, 1.5, -2.5),
         records({"    3    4       123   1.500000000000000E+00  -2.500000000000000E+00"})},
        {"(I2,1P,E25.15,' = pressao no ponto experimental ',I2,' (Pa)')", items(14, 101325.0, 1),
         records({"14    1.013250000000000E+05 = pressao no ponto experimental  1 (Pa)"})},
        {"(/,A7,5(TR1,A13),/)", items("it", "norm / norm1", "fmi (kg/s)", "fme/fmi", "Fd", "dFd*"),
         records({"", "     it  norm / norm1    fmi (kg/s)       fme/fmi            Fd          dFd*", ""})},
        {"( i3 , 1p e10.3 )", items(5, 0.125), records({"  5 1.250E-01"})},
    };
    for (const Case& c : cases) {
        // `written` closes the unit before it reads the file back, so the comparison covers the
        // whole output, including the last record's CR LF.
        EXPECT_EQ(written([&](int u) { c.body(u, c.layout); }), c.expected) << c.layout;
    }
}

TEST_F(RecordsTest, RestartRecordHoldsFourteenFieldsIn322Characters) {
    double v[14];
    // The exponents run from -150 in steps of 20 to 110, with -10 at k = 7, so the record mixes
    // three-digit and two-digit exponents. With the minus sign a value takes 22 of the 23 columns,
    // which leaves one blank between fields.
    for (int k = 0; k < 14; ++k) v[k] = -std::pow(10.0, 20 * k - 150);
    const std::string s = written([&](int u) { write_fmt(u, "(14(1P,E23.15))", std::span<const double>(v, 14)); });
    // 14 fields of 23 columns are 322 characters, plus CR LF. The test stops here on a wrong size,
    // because substr at 299 below could throw on a shorter string.
    ASSERT_EQ(s.size(), 322u + 2);
    EXPECT_EQ(s.substr(0, 23), " -1.000000000000000-150");
    // A two-digit exponent is written E-10 and a three-digit one -150 without the letter; both
    // take four columns, so field k, counted from 0, starts at 23*k.
    EXPECT_EQ(s.substr(23 * 7, 23), " -1.000000000000000E-10");
    EXPECT_EQ(s.substr(23 * 13, 23), " -1.000000000000000+110");
}

TEST_F(RecordsTest, LayoutsAndItemsThatDoNotMatchAreRefused) {
    // Refused for their form or for the item 1: an open parenthesis or quote, no parentheses, an
    // unknown letter, F without decimals, zero exponent digits or width, nothing to take the item,
    // text after the end, a repeat count on a text.
    const char* bad[] = {"(I3", "I3", "(Q5)", "(F5)", "(E10.3E0)", "(F0.2)", "()", "('abc)", "(I3) x", "(3'a')"};
    for (const char* layout : bad) {
        // The exception leaves `written` before its close_unit, so the next layout opens unit 50
        // again without that close; TearDown ends with close_all_units.
        EXPECT_THROW(written([&](int u) { write_fmt(u, layout, 1); }), std::invalid_argument) << layout;
    }
    // Items are matched by type, with no conversion: 1.5 is not cut to fit I, the integer 3 is not
    // widened for ES, nor turned into digits for A.
    EXPECT_THROW(written([](int u) { write_fmt(u, "(I3)", 1.5); }), std::invalid_argument);
    EXPECT_THROW(written([](int u) { write_fmt(u, "(ES10.3)", 3); }), std::invalid_argument);
    EXPECT_THROW(written([](int u) { write_fmt(u, "(A)", 3); }), std::invalid_argument);
    // items left over and nothing in the layout to take them
    EXPECT_THROW(written([](int u) { write_fmt(u, "('x')", 1); }), std::invalid_argument);
}
