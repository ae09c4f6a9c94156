// The results' net of the writers: with it on, a statement that would put a
// not-a-number or an infinity into a file stops the run before that record,
// naming the file, the record's number in the file and its text; the records
// before it stay. The console, and every unit while the net is off, take such
// numbers as before.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "common/records.hpp"
#include "records_fixture.hpp"

namespace kalnoz_test {
namespace {

using namespace kalnoz;

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

struct NetCase {
    const char* what;
    const char* before;     // the file's bytes before the unit is opened (appended to)
    void (*write)(int unit);  // the statements, the last of which meets the number
    std::string line;       // the one line on the screen
    std::string kept;       // the file's bytes once the run has stopped
};

TEST_F(RecordsTest, TheNetStopsTheRunBeforeARecordThatWouldHoldANumberThatIsNotFinite) {
    const NetCase cases[] = {
        {"a formatted figure whose label follows it",
         "",
         [](int u) {
             write_fmt(u, "(A)", "heading");
             write_fmt(u, "(1P,E25.15,' = Is1D:  specific impulse at sea level (s)')", inf);
         },
         "post_processing: out.txt record 2 would hold Infinity: \"Infinity = Is1D: specific impulse at sea level "
         "(s)\"; every figure of the results must be a finite number",
         "heading\r\n"},
        {"the second record of a formatted statement, F and a narrow field",
         "",
         [](int u) { write_fmt(u, "(F6.1,/,'T = ',F4.1,' K')", 1.5, -inf); },
         "post_processing: out.txt record 2 would hold -Infinity: \"T = -Inf K\"; every figure of the results must "
         "be a finite number",
         "   1.5\r\n"},
        {"a not-a-number of an array in free format, past its first records",
         "",
         [](int u) {
             Field f(5, 2.0);
             f(5) = nan;
             write_free(u, f);
         },
         "post_processing: out.txt record 2 would hold NaN: \"2.00000000000000 NaN\"; every figure of the results "
         "must be a finite number",
         "   2.00000000000000        2.00000000000000        2.00000000000000     \r\n"},
        {"a file continued from its end counts the records it held",
         "old 1\r\nold 2\r\n",
         [](int u) { write_free(u, "x =", nan); },
         "post_processing: out.txt record 3 would hold NaN: \"x = NaN\"; every figure of the results must be a "
         "finite number",
         "old 1\r\nold 2\r\n"},
    };
    for (const NetCase& c : cases) {
        SCOPED_TRACE(c.what);
        spit("out.txt", c.before);
        EXPECT_EXIT(
            {
                std::freopen("console.txt", "wb", stdout);
                open_unit(50, "out.txt", true);
                set_finite_figures_only(true);
                c.write(50);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(1), "");
        EXPECT_EQ(slurp("console.txt"), " " + c.line + "\r\n");
        EXPECT_EQ(slurp("out.txt"), c.kept);
    }
}

// The net leaves the console alone, and with it off a file takes the texts of
// the special values; finite figures pass under it unchanged.
TEST_F(RecordsTest, TheNetHoldsOnlyTheFilesOfTheResults) {
    const auto statements = [](int u) {
        write_fmt(u, "(ES10.3,1X,F5.1)", 1.0, nan);
        write_free(u, -inf, 2);
    };
    const std::string with_specials = " 1.000E+00   NaN\r\n               -Infinity           2\r\n";
    EXPECT_EQ(written(statements), with_specials);
    set_finite_figures_only(true);
    EXPECT_EQ(written([](int u) { write_fmt(u, "(ES10.3,1X,F5.1)", 1.0, 2.5); }), " 1.000E+00   2.5\r\n");
    testing::internal::CaptureStdout();
    statements(CONSOLE_OUT);
    const std::string console = testing::internal::GetCapturedStdout();
    set_finite_figures_only(false);
    EXPECT_EQ(console, with_specials);
}

}  // namespace
}  // namespace kalnoz_test
