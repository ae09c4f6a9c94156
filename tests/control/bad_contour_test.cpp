// Contours and grids that no nozzle can have: each case is a whole run of the
// program on a copy of the example with its contour or grid parameters spoilt.
// The run ends with one line naming the part or record and the limit it broke,
// before any iteration.
#include <string>

#include <gtest/gtest.h>

#include "run_case.hpp"

namespace kalnoz_test {
namespace {

// Records of the example's contorno.txt: parts 1..6 are records 13..18; the
// commands follow "--" (record 19), each with its argument record:
// 20/21 line, 22/23 arcr, 24/25 line, 26/27 arcc-, 28/29 arcr, 30/31 line.
void contour(ExampleCase& c, int rec, const std::string& text) { set_record(c, "contorno.txt", rec, text); }

// Before, every row ended differently: a read error on the boundary-point
// file, the numerical-failure stop after NaN or a radius at or below the
// axis reached the grid, or a normal end with nonsense (the first step a1
// silently dropped, grid rows below the axis, an inlet mass flow of 0 and
// fme/fmi = Infinity, a discharge coefficient from a negative rounding radius,
// a wall that jumps at the end of an arc).
TEST(BadContour, EndsTheRunWithOneLineNamingThePartOrRecord) {
    const std::string a1_rule = " needs every column higher than its first step a1";
    const std::string above_axis = "; the wall must stay above the axis (radius above 0)";
    const BadInput cases[] = {
        // grids
        {"nx not a whole multiple of the contour's 30 volumes", [](ExampleCase& c) { c.set(R_nx, "100"); }, 1,
         "read_contour: nx = 100 real volumes are not a whole multiple of the 30 volumes of the contour's parts; "
         "nx must be a whole multiple of 30"},
        {"power law on one real row",
         [](ExampleCase& c) {
             c.set(R_kg, "3");
             c.set(R_ny, "1");
         },
         1, "set_grid: kg = 3 needs ny >= 2 real volumes (its exponent divides by ln ny); this grid has ny = 1"},
        {"power law with a first step above the throat's height",
         [](ExampleCase& c) {
             c.set(R_kg, "3");
             c.set(R_a1, "0.03");
         },
         1, "set_grid: column 21 is 0.028679491924 m high, not above a1 = 0.03 m; kg = 3" + a1_rule},
        {"progression with a first step above the throat's height",
         [](ExampleCase& c) {
             c.set(R_kg, "2");
             c.set(R_ny, "50");
             c.set(R_a1, "0.03");
         },
         1, "set_grid: column 21 is 0.028679491924 m high, not above a1 = 0.03 m; kg = 2" + a1_rule},
        // records 2 and 3
        {"inlet radius 0", [](ExampleCase& c) { contour(c, 2, "0.0   :: inlet"); }, 1,
         "read_contour: the inlet radius of record 2 is 0 m; it must be above 0"},
        {"negative inlet radius", [](ExampleCase& c) { contour(c, 2, "-0.05   :: inlet"); }, 1,
         "read_contour: the inlet radius of record 2 is -0.05 m; it must be above 0"},
        {"negative throat rounding radius", [](ExampleCase& c) { contour(c, 3, "-0.03   :: rounding"); }, 1,
         "read_contour: the throat rounding radius rcg of record 3 is -0.03 m; it must be 0 or more"},
        // part lengths, also in inches
        {"part of zero length", [](ExampleCase& c) { contour(c, 13, "0.0     4    :: chamber"); }, 1,
         "read_contour: part 1 has a length of 0 m; every part needs a length above 0"},
        {"part of negative length", [](ExampleCase& c) { contour(c, 17, "-0.007764571353     3"); }, 1,
         "read_contour: part 5 has a length of -0.007764571353 m; every part needs a length above 0"},
        {"part of negative length in inches",
         [](ExampleCase& c) {
             contour(c, 1, "1   :: inches");
             contour(c, 17, "-0.007764571353     3");
         },
         1, "read_contour: part 5 has a length of -0.007764571353 in; every part needs a length above 0"},
        // wall radius
        {"part ending on the axis", [](ExampleCase& c) { contour(c, 25, "0.0"); }, 1,
         "read_contour: part 3 (line) ends at a wall radius of 0 m" + above_axis},
        {"exit below the axis", [](ExampleCase& c) { contour(c, 31, "-0.01"); }, 1,
         "read_contour: part 6 (line) ends at a wall radius of -0.01 m" + above_axis},
        {"arc dipping below the axis between its ends",
         [](ExampleCase& c) {
             contour(c, 30, "arcc-");
             contour(c, 31, "0.18 0.04");
         },
         1, "read_contour: part 6 (arcc-) dips to a wall radius of -0.0295170109020946 m at x = 0.18 m" + above_axis},
        // The one-dimensional start had no Mach number below the throat's
        // area: not-a-number at iteration 1, and the stop waited for a key.
        {"throat arc whose next part falls below the throat",
         [](ExampleCase& c) { contour(c, 27, "0.105358983849 0.052600000000"); }, 1,
         "check_throat_is_narrowest: part 5 (arcr) falls to a wall radius of 0.0202978011325102 m at x = "
         "0.1066530790745 m, below the throat radius of 0.020322144386328 m at the start of part 5 (the first part "
         "from the second on that does not narrow); the throat must be the narrowest section of the nozzle"},
        // A convergent arc dipping below its own end, where the next part
        // widens: the throat, at the end of the dip.
        {"convergent falling below the throat, in inches",
         [](ExampleCase& c) {
             contour(c, 1, "1   :: inches");
             contour(c, 24, "arcc-");
             contour(c, 25, "0.08 0.047320508076");
             contour(c, 26, "line");
             contour(c, 27, "0.024");
         },
         1,
         "check_throat_is_narrowest: part 3 (arcc-) falls to a wall radius of 0.0173715179633215 in at x = "
         "0.0782512886943 in, below the throat radius of 0.0191657313300168 in at the start of part 4 (the first "
         "part from the second on that does not narrow); the throat must be the narrowest section of the nozzle"},
        // A gas pair that disagrees is said only of a run that goes on.
        {"gas pair apart with a contour refused",
         [](ExampleCase& c) {
             c.set(R_Rg, "330");
             c.set(R_gamma, "1.25");
             contour(c, 2, "0.0   :: inlet");
         },
         1, "read_contour: the inlet radius of record 2 is 0 m; it must be above 0"},
        // arcs
        {"arcc centre out of reach of the part's end", [](ExampleCase& c) { contour(c, 27, "0.07 0.03"); }, 1,
         "read_contour: part 4 (arcc-): its circle of centre (0.07, 0.03) m through the start point "
         "(0.090358983849, 0.024019237886) m has the radius 0.0212192775284198 m and does not reach the part's end "
         "at x = 0.105358983849 m; the end must lie no farther from the centre along x than the radius"},
        {"arcc+ starting below its centre", [](ExampleCase& c) { contour(c, 26, "arcc+"); }, 1,
         "read_contour: part 4 (arcc+): its start point (0.090358983849, 0.024019237886) m lies below the centre "
         "(0.105358983849, 0.05) m; arcc+ is the upper half of the circle, so the start point must lie at or "
         "above the centre"},
        {"arcr ending below its centre", [](ExampleCase& c) { contour(c, 23, "0.03 0.012"); }, 1,
         "read_contour: part 2 (arcr): its end point (0.05, 0.03) m lies below the centre (0.0411012822620764, "
         "0.0380506411310382) m of its arc of radius 0.012 m; an arc with r > 0 is the upper half of the circle, "
         "so both end points must lie at or above the centre"},
    };
    for (const auto& c : cases) expect_refused(c);
}

}  // namespace
}  // namespace kalnoz_test
