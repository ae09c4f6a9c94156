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

// Replaces `count` records of the contour from record `rec` (1-based) on,
// line ends and all, by `text` (whole records, or nothing).
void replace_records(ExampleCase& c, int rec, int count, const std::string& text) {
    const fs::path p = c.dir.path / "kalnoz-input" / "contorno.txt";
    std::string bytes = read_bytes(p);
    std::size_t b = 0;
    for (int k = 1; k < rec; ++k) b = bytes.find('\n', b) + 1;
    std::size_t e = b;
    for (int k = 0; k < count; ++k) e = bytes.find('\n', e) + 1;
    bytes.replace(b, e - b, text);
    write_bytes(p, bytes);
}

// Two iterations: enough to show that a run starts and goes on.
void few_iterations(ExampleCase& c) {
    c.set(R_tolerance, "-1");
    c.set(R_itmax, "2");
}

// A nozzle of straight lines only (rcg = 0): a chamber of radius 0.05 m, a
// convergent to a constant throat of radius 0.02 m, a part from 0.02 m down
// to `end` and the divergent; 30 base volumes.
void lines_throat(ExampleCase& c, const char* end) {
    write_bytes(c.dir.path / "kalnoz-input" / "contorno.txt",
                std::string("0\n0.05\n0.0\n ::\n ::\n ::\n ::\n ::\n ::\n ::\n ::\n ::\n"
                            "0.04 4\n0.051961524227 5\n0.005 2\n0.005 2\n0.137968812814 17\n--\n"
                            "line\n0.05\nline\n0.02\nline\n0.02\nline\n") +
                    end + "\nline\n0.055\n");
}

// The example with its convergent throat arc 0.3 mm longer, past the wall's
// lowest point (1.5 um, 7.5e-5 of the radius, below the throat that follows),
// on a grid of nx volumes.
void arc_past_lowest(ExampleCase& c, const char* nx) {
    contour(c, 16, "0.015300000000     4");
    contour(c, 17, "0.007464571353     3");
    c.set(R_nx, nx);
    few_iterations(c);
}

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
        // Past the throat the supersonic one-dimensional start has no Mach
        // number for a section below the throat's: not-a-number at iteration
        // 1, and the stop waited for a key.
        {"throat arc whose next part falls below the throat",
         [](ExampleCase& c) { contour(c, 27, "0.105358983849 0.052600000000"); }, 1,
         "check_sections_past_throat: past the throat at the start of part 5 (radius 0.020322144386328 m at x = "
         "0.105358983849 m, the first part from the second on that does not narrow), the wall of part 5 (arcr) "
         "comes to a radius of 0.0203099727594191 m at x = 0.10600603146175 m, where its section falls below the "
         "throat's by 0.00119750964030885 of it and the supersonic one-dimensional start has no Mach number: end "
         "part 5 at its lowest point, x = 0.106570131005296 m, so that the throat starts a part there"},
        // A constant throat, then a line 5e-13 of the radius lower: it passed
        // a check of the wall radius and ended on the failure stop at
        // iteration 4. Either side of the start's own 1e-15: a deficit of
        // 1.2e-15 at the column centres is refused, one of 5.6e-16 (where
        // only a face reaches 1.2e-15) runs.
        {"constant throat, then a line 5e-13 of the radius lower",
         [](ExampleCase& c) { lines_throat(c, "0.01999999999999"); }, 1,
         "check_sections_past_throat: past the throat at the start of part 3 (radius 0.02 m at x = 0.091961524227 "
         "m, the first part from the second on that does not narrow), the wall of part 4 (line) comes to a radius "
         "of 0.0199999999999913 m at x = 0.101336524227 m, where its section falls below the throat's by "
         "8.75077788009548e-13 of it and the supersonic one-dimensional start has no Mach number: the throat must "
         "start part 5, at the wall's lowest point, x = 0.101961524227 m; a part before it that keeps its radius is "
         "taken as the throat"},
        {"past the throat, sections 1.2e-15 below it", [](ExampleCase& c) { lines_throat(c, "0.01999999999999999"); },
         1,
         "check_sections_past_throat: past the throat at the start of part 3 (radius 0.02 m at x = 0.091961524227 "
         "m, the first part from the second on that does not narrow), the wall of part 4 (line) comes to a radius "
         "of 0.02 m at x = 0.100086524227 m, where its section falls below the throat's by 1.22124532708767e-15 of "
         "it and the supersonic one-dimensional start has no Mach number: the throat must start part 5, at the "
         "wall's lowest point, x = 0.101961524227 m; a part before it that keeps its radius is taken as the throat"},
        {"past the throat, sections 5.6e-16 below it",
         [](ExampleCase& c) {
             lines_throat(c, "0.019999999999999993");
             few_iterations(c);
         },
         0, "", true},
        // Before the throat a section below the throat's runs (the subsonic
        // start has its answer next to M = 1) unless it lies more than 0.1 %
        // below: then the throat's area, the discharge coefficient and the
        // one-dimensional references would describe a section that is not the
        // narrowest. The check takes the wall's own lowest point, so a finer
        // grid does not refuse what a coarser one ran: the convergent arc
        // 0.3 mm past its lowest point ran at nx = 60 and 120 and was refused
        // at 240.
        {"convergent arc 0.3 mm past its lowest point, nx = 60", [](ExampleCase& c) { arc_past_lowest(c, "60"); }, 0,
         "", true},
        {"convergent arc 0.3 mm past its lowest point, nx = 120", [](ExampleCase& c) { arc_past_lowest(c, "120"); },
         0, "", true},
        {"convergent arc 0.3 mm past its lowest point, nx = 240", [](ExampleCase& c) { arc_past_lowest(c, "240"); },
         0, "", true},
        {"convergent arc past its lowest point, 0.0998 % below the throat",
         [](ExampleCase& c) {
             contour(c, 16, "0.015774047043     4");
             contour(c, 17, "0.006990524310     3");
             few_iterations(c);
         },
         0, "", true},
        {"convergent arc past its lowest point, 0.1002 % below the throat",
         [](ExampleCase& c) {
             contour(c, 16, "0.015775597594     4");
             contour(c, 17, "0.006988973759     3");
         },
         1,
         "check_throat_is_narrowest: part 4 (arcc-) falls to a wall radius of 0.0199999999995957 m at x = "
         "0.105358983849 m, a section more than 0.1 % below that of the throat at the start of part 5 (radius "
         "0.0200100275359173 m at x = 0.106134581443 m, the first part from the second on that does not narrow); "
         "the discharge coefficient and the one-dimensional references would describe a section that is not the "
         "throat: end part 4 at its lowest point, x = 0.105358983849 m, so that the throat starts a part there"},
        // The example's throat drawn as one arc, parts 4 and 5 together: the
        // throat was taken at the arc's end, 5 % above its lowest point, and
        // the discharge coefficient listed was 0.8993.
        {"throat drawn as one arc",
         [](ExampleCase& c) {
             contour(c, 16, "0.022764571353     7");
             replace_records(c, 17, 1, "");
             replace_records(c, 27, 2, "");
         },
         1,
         "check_throat_is_narrowest: part 4 (arcc-) falls to a wall radius of 0.0199999999995957 m at x = "
         "0.105358983849 m, a section more than 0.1 % below that of the throat at the start of part 5 (radius "
         "0.0210222252108891 m at x = 0.113123555202 m, the first part from the second on that does not narrow); "
         "the discharge coefficient and the one-dimensional references would describe a section that is not the "
         "throat: end part 4 at its lowest point, x = 0.105358983849 m, so that the throat starts a part there"},
        // The chamber as two parts of one radius: the second is taken as the
        // throat, and the whole nozzle lies below it.
        {"chamber drawn as two parts",
         [](ExampleCase& c) {
             replace_records(c, 13, 1, "0.020000000000     2\n0.020000000000     2\n");
             replace_records(c, 21, 0, "line\n0.050000000000\n");
         },
         1,
         "check_sections_past_throat: past the throat at the start of part 2 (radius 0.05 m at x = 0.02 m, the first "
         "part from the second on that does not narrow), the wall of part 6 (arcr) comes to a radius of "
         "0.0200139621847962 m at x = 0.10600603146175 m, where its section falls below the throat's by "
         "0.839776527066219 of it and the supersonic one-dimensional start has no Mach number: the throat must start "
         "part 6, at the wall's lowest point, x = 0.105358983849 m; a part before it that keeps its radius is taken "
         "as the throat"},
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
         "check_throat_is_narrowest: part 3 (arcc-) falls to a wall radius of 0.017320508076 in at x = 0.08 in, a "
         "section more than 0.1 % below that of the throat at the start of part 4 (radius 0.0191657313300168 in at "
         "x = 0.090358983849 in, the first part from the second on that does not narrow); the discharge "
         "coefficient and the one-dimensional references would describe a section that is not the throat: end "
         "part 3 at its lowest point, x = 0.08 in, so that the throat starts a part there"},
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
