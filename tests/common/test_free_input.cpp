// Free-format input: separators, null values, repeats, slashes, exponent
// forms, quoted texts, record ends, the errors of a bad value, and the round
// trip of what the writers produce.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/failures.hpp"
#include "records_fixture.hpp"

using namespace kalnoz;
using kalnoz_test::RecordsTest;
using kalnoz_test::slurp;
using kalnoz_test::spit;

namespace {

const double inf = std::numeric_limits<double>::infinity();
// No record in the tables holds -777, so an item still equal to it was left alone by the read.
const double keep = -777.0;  // the value an item holds before the read

}  // namespace

TEST_F(RecordsTest, DoublesReadInEveryNumberForm) {
    struct Case {
        const char* record;
        double value;
    };
    // A sign straight after the digits begins the exponent: 2.5-3 is 2.5 times 10 to the -3, or
    // 0.0025. A value just past the double range is brought back to the largest double, as
    // -1.8+308 shows, whereas 1e999 is an error in ABadValueEndsTheRunWithItsError; 1.0e-400
    // underflows to zero.
    const Case cases[] = {
        {"1.5D2", 150.0},
        {"2.5-3", 0.0025},
        {"1.5e2", 150.0},
        {"1.5E+2", 150.0},
        {"1.5d-2", 0.015},
        {"1.5Q2", 150.0},
        {"1.5q-2", 0.015},
        {"-2.5+1", -25.0},
        {"3", 3.0},
        {"+.5", 0.5},
        {"5.", 5.0},
        {"  0.100000000000000     ", 0.1},
        {"  5.000000000000000E-002", 0.05},
        {" -1.500000000000000-120", -1.5e-120},
        {"  1.000000000000000+100", 1.0e100},
        {"   1.00000E+000", 1.0},
        {"   999999999999999.     ", 999999999999999.0},
        {"\t-7.25\t! comment", -7.25},
        {"1.0e-400", 0.0},
        {"Infinity", inf},
        {"-Infinity", -inf},
        {"-Inf", -inf},
        // the largest double, rounded up in its last digit by the output
        {"  1.797693134862316E+308", std::numeric_limits<double>::max()},
        {"-1.8+308", -std::numeric_limits<double>::max()},
    };
    for (const Case& c : cases) {
        spit("in.dat", std::string(c.record) + "\n");
        open_unit(10, "in.dat");
        double x = keep;
        read_free(10, x);
        close_unit(10);
        EXPECT_EQ(x, c.value) << c.record;
    }
    // Kept out of the table because NaN compares unequal to itself and EXPECT_EQ would fail.
    spit("in.dat", "NaN\n");
    open_unit(10, "in.dat");
    double x = 0.0;
    read_free(10, x);
    close_unit(10);
    EXPECT_TRUE(std::isnan(x));
}

// The read tells, when asked, the records it took, blank ones included, the
// last of them whole, and how many items got a value; the items a null value,
// a repeat of nulls or a slash passed keep theirs and are not counted.
TEST_F(RecordsTest, StatementsTakeSeparatorsNullsRepeatsAndSlashes) {
    struct Case {
        const char* content;
        std::vector<double> values;  // three items
        int records;
        std::size_t given;
        const char* last_record;
    };
    const Case cases[] = {
        {"1 2 3\n", {1, 2, 3}, 1, 3, "1 2 3"},
        {"1,2,3\n", {1, 2, 3}, 1, 3, "1,2,3"},
        {"1 , 2\t,\t3\n", {1, 2, 3}, 1, 3, "1 , 2\t,\t3"},
        {"1,,3\n", {1, keep, 3}, 1, 2, "1,,3"},
        {",2,3\n", {keep, 2, 3}, 1, 2, ",2,3"},
        {"1 2 ,, 9\n", {1, 2, keep}, 1, 2, "1 2 ,, 9"},
        {"3*7\n", {7, 7, 7}, 1, 3, "3*7"},
        {"2*,9\n", {keep, keep, 9}, 1, 1, "2*,9"},
        {"3*\n", {keep, keep, keep}, 1, 0, "3*"},
        {"1 2*4\n", {1, 4, 4}, 1, 3, "1 2*4"},
        {"1 2 / 3\n", {1, 2, keep}, 1, 2, "1 2 / 3"},
        {"1/\n2 3\n", {1, keep, keep}, 1, 1, "1/"},
        {"/ 1 2 3\n", {keep, keep, keep}, 1, 0, "/ 1 2 3"},
        {"1\n\n   \t\n2\n3\n", {1, 2, 3}, 5, 3, "3"},
        {"\n  \n1 2\n3 4 5\n", {1, 2, 3}, 4, 3, "3 4 5"},
        {"1,\n,3\n", {1, keep, 3}, 2, 2, ",3"},
        {"\n\n,,,\n", {keep, keep, keep}, 3, 0, ",,,"},
        {"1\r\n2\r\n3\r\n", {1, 2, 3}, 3, 3, "3"},
        {"/\r\r\n", {keep, keep, keep}, 1, 0, "/\r"},  // one CR of the two stays in the record
        {"1 2 3", {1, 2, 3}, 1, 3, "1 2 3"},  // last record without its LF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        spit("in.dat", c.content);
        open_unit(10, "in.dat");
        Field v(3, keep);
        FreeTaken taken;
        taken.records = 99;  // what an earlier statement told
        taken.given = 99;
        read_free_taken(taken, 10, v);
        close_unit(10);
        EXPECT_EQ(v.d, c.values);
        EXPECT_EQ(taken.records, c.records);
        EXPECT_EQ(taken.given, c.given);
        EXPECT_EQ(taken.last_record, c.last_record);
    }
}

TEST_F(RecordsTest, EachStatementStartsANewRecord) {
    spit("in.dat", "  38   ! number of parameters\n1 2 3\nskipped\n\n 4\n");
    open_unit(10, "in.dat");
    int a = 0, b = 0, c = 0;
    read_free(10, a);
    read_free(10, b);
    read_free(10);  // a statement without items passes one record
    // The blank record is passed over while a value is sought, so c is 4.
    read_free(10, c);
    close_unit(10);
    EXPECT_EQ(a, 38);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 4);
}

TEST_F(RecordsTest, IntegersAndTextsReadWithTheirDeclaredForms) {
    spit("in.dat",
         "-2147483648 +2147483647\n"
         "nozzle_A   ! identifier\n"
         "'a b, c/d' \"say \"\"hi\"\"\" 'it''s'\n"
         "abcdefgh 2*xy\n"
         "'name with blanks' 3 2.5\r\n");
    open_unit(10, "in.dat");
    int lo = 0, hi = 0, n = 0;
    double x = 0;
    std::string id, q1, q2, q3, cut, r1, r2, name;
    read_free(10, lo, hi);
    // The number is the text's declared length: an unquoted text ends at the blank, and nozzle_A
    // is padded to 12 characters.
    read_free(10, InItem::text(id, 12));
    read_free(10, InItem::text(q1, 10), InItem::text(q2, 8), InItem::text(q3, 4));
    // What exceeds the length is dropped, not passed on: abcdefgh gives abc, and r1 comes from the
    // repeat 2*xy, which also fills r2.
    read_free(10, InItem::text(cut, 3), InItem::text(r1, 2), InItem::text(r2, 3));
    read_free(10, InItem::text(name, 100), n, x);
    close_unit(10);
    EXPECT_EQ(lo, -2147483647 - 1);
    EXPECT_EQ(hi, 2147483647);
    EXPECT_EQ(id, "nozzle_A    ");
    EXPECT_EQ(q1, "a b, c/d  ");
    EXPECT_EQ(q2, "say \"hi\"");
    EXPECT_EQ(q3, "it's");
    EXPECT_EQ(cut, "abc");
    EXPECT_EQ(r1, "xy");
    EXPECT_EQ(r2, "xy ");
    EXPECT_EQ(name, fixed_text("name with blanks", 100));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(x, 2.5);
}

TEST_F(RecordsTest, ABadValueEndsTheRunWithItsError) {
    struct Case {
        const char* content;
        bool integer;
        int number;
        const char* text;
    };
    // Error 59 goes to a text with characters that do not belong in a number, 64 to one made of
    // number characters that does not convert, such as 1.5 or 2147483648 (one past the largest
    // int) for an integer. A `!` joined to the value is no comment: 38!comment fails, while `38
    // !` reads in EachStatementStartsANewRecord.
    const Case cases[] = {
        {"abc\n", true, 59, "list-directed I/O syntax error"},
        {"1.5x\n", false, 59, "list-directed I/O syntax error"},
        {"'5'\n", true, 59, "list-directed I/O syntax error"},
        {"38!comment\n", true, 59, "list-directed I/O syntax error"},
        // two CRs before the LF: one stays in the record
        {"1.5\r\r\n", false, 59, "list-directed I/O syntax error"},
        {"NaN\n", true, 59, "list-directed I/O syntax error"},
        {"1.5\n", true, 64, "input conversion error"},
        {"1E5\n", true, 64, "input conversion error"},
        {"2147483648\n", true, 64, "input conversion error"},
        {"-\n", true, 64, "input conversion error"},
        {"1e999\n", false, 64, "input conversion error"},
        {"1.5.2\n", false, 64, "input conversion error"},
        {"1.5e\n", false, 64, "input conversion error"},
        {".\n", false, 64, "input conversion error"},
        {"\n\n", true, 24, "end-of-file during read"},
    };
    for (const Case& c : cases) {
        spit("in.dat", c.content);
        // A regular expression matched against standard error: parentheses and the point are
        // escaped, and ^ and $ demand that nothing else is printed.
        const std::string msg = "^severe \\(" + std::to_string(c.number) + "\\): " + c.text + ", unit 10, file in\\.dat\r\n$";
        // The failing read ends the process, so it runs in a child; code 0 is reached when the
        // read returns, and then fails the test.
        EXPECT_EXIT(
            {
                open_unit(10, "in.dat");
                int i = 0;
                double x = 0;
                if (c.integer)
                    read_free(10, i);
                else
                    read_free(10, x);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(c.number), msg)
            << c.content;
    }
}

// On a unit of the user's input the texts of not-a-number and the infinities
// are a conversion error; finite values still read, and the mark lasts only
// until the unit is closed.
TEST_F(RecordsTest, NonFiniteValuesAreAConversionErrorOnAUnitOfUserInput) {
    for (const char* text : {"NaN", "-nan", "Infinity", "+Infinity", "-Infinity", "inf", "-Inf"}) {
        SCOPED_TRACE(text);
        spit("in.dat", std::string("2.5 ") + text + "\n");
        EXPECT_EXIT(
            {
                open_unit(10, "in.dat");
                refuse_non_finite(10);
                Field xy(2);
                read_free(10, xy);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(64), "^severe \\(64\\): input conversion error, unit 10, file in\\.dat\r\n$");
    }
    spit("in.dat", "1.5 -2.5e3\nNaN\n");
    open_unit(10, "in.dat");
    refuse_non_finite(10);
    double x = 0, y = 0;
    read_free(10, x, y);
    close_unit(10);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, -2500.0);
    // Opened again without the mark: the read without items passes the finite record, and NaN on
    // the second then reads as a value.
    open_unit(10, "in.dat");
    read_free(10);
    read_free(10, x);
    close_unit(10);
    EXPECT_TRUE(std::isnan(x));
}

TEST_F(RecordsTest, AStatementNeedingMoreRecordsThanTheFileHasEndsWith24) {
    spit("in.dat", "1 2\n");
    // The record fills two of the three items; its end does not end the statement, which goes on
    // to a second record and finds none.
    EXPECT_EXIT(
        {
            open_unit(10, "in.dat");
            Field v(3);
            read_free(10, v);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(24), "severe \\(24\\): end-of-file during read, unit 10, file in\\.dat");
}

// A look-ahead gives the records a read of `count` values would take and the
// text of each value, says whether the file ends first, and leaves the unit
// where it was: the read that follows takes the same records. Any failure but
// the end of the file is left to that read, which reports it with its number.
TEST_F(RecordsTest, ALookAheadGivesTheRecordsAndValuesOfTheReadAndLeavesThePosition) {
    // How unit 10 is connected: to in.dat, written whole, to a file whose
    // every read fails (the process's memory at address 0), or not at all.
    enum Connection { Read, Whole, Unreadable, NotOpen };
    struct Case {
        const char* what;
        const char* file;
        int count;
        std::vector<std::string> records, values;
        bool past_end;
        Connection unit = Read;
        int failure = 0;  // the number of the read that follows, 0 when it reads
        const char* message = "";
    };
    const Case cases[] = {
        {"one record", "1 0.5\n2 0.7\n", 2, {"1 0.5"}, {"1", "0.5"}, false},
        {"over blank records, text after the values", "\n  \n3\r\n\n0.25 x\n", 2, {"", "  ", "3", "", "0.25 x"},
         {"3", "0.25"}, false},
        {"a slash ends the read", "4 /\n5 6\n", 2, {"4 /"}, {"4", ""}, false},
        {"a comma's null value, the next value on the next record", ",\n0.5\n", 2, {",", "0.5"}, {"", "0.5"}, false},
        {"repeats of a value and of a null value", "2*7\n2* 3\n", 3, {"2*7", "2* 3"}, {"7", "7", ""}, false},
        {"a refused repeat count ends the scan", "0*5 1\n", 2, {"0*5 1"}, {"", ""}, false, Read, 64,
         "input conversion error, unit 10, file in\\.dat"},
        {"the file ends after one value", "8\n", 2, {"8"}, {"8", ""}, true, Read, 24,
         "end-of-file during read, unit 10, file in\\.dat"},
        {"an empty file", "", 1, {}, {""}, true, Read, 24, "end-of-file during read, unit 10, file in\\.dat"},
        {"a file whose reads fail", "", 2, {}, {"", ""}, false, Unreadable, 39,
         "error during read, unit 10, file /proc/self/mem"},
        {"a file written whole", "", 2, {}, {"", ""}, false, Whole, 9,
         "permission to access file denied, unit 10, file out\\.dat"},
        {"a unit not open", "", 2, {}, {"", ""}, false, NotOpen, 39,
         "error during read, unit 10, file \\(unit not open\\)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spit("in.dat", c.file);
        const auto connect = [&c] {
            if (c.unit == Read) open_unit(10, "in.dat");
            if (c.unit == Whole) open_unit_whole(10, "out.dat");
            if (c.unit == Unreadable) open_unit(10, "/proc/self/mem");
        };
        connect();
        const ReadAhead a = values_ahead(10, c.count);
        EXPECT_EQ(a.records, c.records);
        EXPECT_EQ(a.values, c.values);
        EXPECT_EQ(a.past_end, c.past_end);
        const ReadAhead again = values_ahead(10, c.count);
        EXPECT_EQ(again.records, a.records);
        std::string first;
        if (!c.records.empty()) {
            EXPECT_FALSE(read_line(10, first));
            EXPECT_EQ(first.substr(0, c.records[0].size()), c.records[0]);
        }
        close_unit(10);
        if (c.failure == 0) continue;
        EXPECT_EXIT(
            {
                connect();
                values_ahead(10, c.count);
                Field v(c.count);
                read_free(10, v);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(c.failure),
            "^severe \\(" + std::to_string(c.failure) + "\\): " + c.message + "\r\n$");
    }
}

// The exported conversions take a value's text as the read does: where the
// read of an integer or a real item gets a value, they give the same; where
// the read ends the run (its number in the table), they return false and
// leave the variable as it was. An empty text is no value at all.
TEST_F(RecordsTest, TheValueConversionsAreThoseOfTheRead) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double big = std::numeric_limits<double>::max();
    struct Case {
        const char* text;
        int int_failure;  // 0 when the integer read takes the text
        int i;
        int real_failure;  // 0 when the real read takes the text
        double x;
    };
    const Case cases[] = {
        {"2.0-2", 64, 0, 0, 0.02},
        {"1d3", 64, 0, 0, 1000.0},
        {"1.5", 64, 0, 0, 1.5},
        {"-17", 0, -17, 0, -17.0},
        {"+", 64, 0, 64, 0.0},
        {"", 64, 0, 64, 0.0},
        {"-2147483648", 0, -2147483647 - 1, 0, -2147483648.0},
        {"2147483648", 64, 0, 0, 2147483648.0},
        {"1.5x", 59, 0, 59, 0.0},
        {"NaN", 59, 0, 0, nan},
        {"-Infinity", 59, 0, 0, -inf},
        {"1e999", 64, 0, 64, 0.0},
        {"1.797693134862316E+308", 64, 0, 0, big},
    };
    const auto same = [](double a, double b) { return std::isnan(a) ? std::isnan(b) : a == b; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        int i = -777;
        double x = keep;
        EXPECT_EQ(free_int_text(c.text, i), c.int_failure == 0);
        EXPECT_EQ(i, c.int_failure == 0 ? c.i : -777);
        EXPECT_EQ(free_real_text(c.text, x), c.real_failure == 0);
        EXPECT_TRUE(same(x, c.real_failure == 0 ? c.x : keep)) << x;
        if (*c.text == '\0') continue;
        spit("in.dat", std::string(c.text) + "\n");
        // The read of one item from the text: it gets `expected`, or the run
        // ends with `failure`.
        const auto read_or_fail = [](auto& item, int failure, const auto& expected) {
            if (failure != 0) {
                EXPECT_EXIT(
                    {
                        open_unit(10, "in.dat");
                        read_free(10, item);
                        std::_Exit(0);
                    },
                    ::testing::ExitedWithCode(failure), "^severe \\(" + std::to_string(failure) + "\\): ");
                return;
            }
            open_unit(10, "in.dat");
            read_free(10, item);
            close_unit(10);
            expected(item);
        };
        read_or_fail(i, c.int_failure, [&c](int got) { EXPECT_EQ(got, c.i); });
        read_or_fail(x, c.real_failure, [&](double got) { EXPECT_TRUE(same(got, c.x)) << got; });
    }
}

// The blanks the read skips between values are those of record_blanks; other
// control characters are part of a value.
TEST_F(RecordsTest, TheReadSkipsTheRecordBlanksBetweenValues) {
    for (const char blank : record_blanks) {
        spit("in.dat", std::string(1, blank) + "3" + std::string(2, blank) + "4" + blank + "\n");
        open_unit(10, "in.dat");
        int a = 0, b = 0;
        read_free(10, a, b);
        close_unit(10);
        EXPECT_EQ(a, 3);
        EXPECT_EQ(b, 4);
    }
    for (const char other : {'\v', '\f', '\r'}) {
        spit("in.dat", std::string("3") + other + "4\n");
        EXPECT_EXIT(
            {
                open_unit(10, "in.dat");
                int a = 0;
                int b = 0;
                read_free(10, a, b);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(59), "^severe \\(59\\): ");
    }
}

// Doubles written by write_free and by (ES23.15) and read back. Decimals of
// 15 significant digits come back exactly: the 15-digit fixed form restores
// the decimal itself, and the closest 16-digit decimal lies no farther from
// the double than the 15-digit one does. Arbitrary doubles come back within
// half a unit of the last written digit plus the half ulp of the conversion:
// 5e-15 + 1.2e-16 relative for 15 digits, 5e-16 + 1.2e-16 for 16 digits.
TEST_F(RecordsTest, WrittenDoublesReadBack) {
    std::mt19937_64 gen(20240611);
    const int n = 3000;
    Field decimals(n), doubles(n);
    // The bounds give 15 significant digits. Taking 14 from the exponent puts the point after the
    // first digit: 123456789012345 with decade 0 is 1.23456789012345.
    std::uniform_int_distribution<long long> mantissa(100000000000000LL, 999999999999999LL);
    std::uniform_int_distribution<int> decade(-40, 40), sign(0, 1);
    for (int k = 1; k <= n; ++k) {
        const std::string t = (sign(gen) ? "-" : "") + std::to_string(mantissa(gen)) + "e" + std::to_string(decade(gen) - 14);
        decimals(k) = std::strtod(t.c_str(), nullptr);
        double x;
        // Random bits reach the whole exponent range. Zeros, denormals, infinities and NaN are
        // drawn again: the tolerances are relative, and denormals have fewer significant bits.
        do {
            std::uint64_t bits = gen();
            std::memcpy(&x, &bits, sizeof x);
        } while (!std::isnormal(x));
        doubles(k) = x;
    }
    // a few that sit on the edges of the two forms
    decimals(1) = 0.1;
    decimals(2) = 999999999999999.0;
    decimals(3) = 1.0e15;
    doubles(1) = std::nextafter(0.1, 0.0);
    // 999999999999999.875 rounds to 1e15 at 15 digits and so takes the exponent form. The largest
    // double, set next, is written slightly above itself as 1.797693134862316E+308 and has to come
    // back as the largest double.
    doubles(2) = std::nextafter(1.0e15, 0.0);
    doubles(3) = std::numeric_limits<double>::max();

    open_unit(20, "free.dat");
    // One statement for 3000 values: three 24-column fields fit a record, so it spreads over 1000
    // records, and one read_free collects them again. The two arrays have to be read in the order
    // written.
    write_free(20, decimals);
    write_free(20, doubles);
    close_unit(20);
    open_unit(21, "es.dat");
    for (int k = 1; k <= n; ++k) write_fmt(21, "(ES23.15)", decimals(k));
    write_fmt(21, "(3(1X,ES23.15))", doubles);
    close_unit(21);

    Field free_dec(n), free_dbl(n), es_dec(n), es_dbl(n);
    open_unit(20, "free.dat");
    read_free(20, free_dec);
    read_free(20, free_dbl);
    close_unit(20);
    open_unit(21, "es.dat");
    for (int k = 1; k <= n; ++k) read_free(21, es_dec(k));
    read_free(21, es_dbl);
    close_unit(21);

    for (int k = 1; k <= n; ++k) {
        const double x = doubles(k);
        EXPECT_EQ(free_dec(k), decimals(k)) << free_double(decimals(k));
        EXPECT_EQ(es_dec(k), decimals(k)) << decimals(k);
        // The form is told by the text itself: no E means 15 digits and the wider tolerance, an E
        // means 16. The ES23.15 field has 16 digits whatever the value, so it keeps the narrow
        // one.
        const bool fixed = free_double(x).find('E') == std::string::npos;
        const double tol_free = (fixed ? 5.0e-15 : 5.0e-16) + 1.2e-16;
        EXPECT_LE(std::fabs(free_dbl(k) - x), tol_free * std::fabs(x)) << free_double(x);
        EXPECT_LE(std::fabs(es_dbl(k) - x), (5.0e-16 + 1.2e-16) * std::fabs(x)) << x;
    }
}

TEST_F(RecordsTest, WrittenIntegersAndSpecialValuesReadBack) {
    open_unit(20, "out.dat");
    write_free(20, 0, -1, 2147483647, -2147483647 - 1);
    write_fmt(20, "(2(I12),2(1X,ES9.2))", 42, -42, inf, std::nan(""));
    write_free(20, -inf, inf);
    close_unit(20);
    open_unit(20, "out.dat");
    // The starting values differ from the expected ones, so an item that was not read shows.
    int a = 1, b = 1, c = 1, d = 1, e = 0, f = 0;
    double g = 0, h = 0, i = 0, j = 0;
    read_free(20, a, b, c, d);
    read_free(20, e, f, g, h);
    read_free(20, i, j);
    close_unit(20);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(c, 2147483647);
    EXPECT_EQ(d, -2147483647 - 1);
    EXPECT_EQ(e, 42);
    EXPECT_EQ(f, -42);
    EXPECT_EQ(g, inf);
    EXPECT_TRUE(std::isnan(h));
    EXPECT_EQ(i, -inf);
    EXPECT_EQ(j, inf);
}

TEST_F(RecordsTest, ConsoleInputReadsStandardInput) {
    spit("keys.txt", "\n7 2.5\r\nrest\n");
    // The exit code names the step: 100 for the redirection, 101 for a wrong line or value, 7 if
    // the last read returns, 24 when it meets the end of input. The blank first record is passed
    // over, and 7 and 2.5 come from the second. Redirecting inside the child leaves the test
    // program's own standard input as it was.
    EXPECT_EXIT(
        {
            if (std::freopen("keys.txt", "r", stdin) == nullptr) std::_Exit(100);
            int i = 0;
            double x = 0;
            read_free(CONSOLE_IN, i, x);
            std::string line;
            if (read_line(CONSOLE_IN, line) || trim(line) != "rest" || x != 2.5) std::_Exit(101);
            read_free(CONSOLE_IN);  // waits for one more line: none is left
            std::_Exit(i);
        },
        ::testing::ExitedWithCode(24), "severe \\(24\\): end-of-file during read, unit -4, file standard input");
}
