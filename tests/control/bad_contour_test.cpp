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

// The example's throat as a conical convergent whose arc into the throat
// ends 0.3 mm before its lowest point, then a tight arc out of the throat
// (arcr with the argument record `end_and_radius`) that dips below the
// throat's start within 0.3 mm of it, on a grid of nx volumes: at nx = 60 no
// column centre lies in the dip, from nx = 120 on one does.
void tight_arc_out_of_throat(ExampleCase& c, const char* end_and_radius, const char* nx) {
    contour(c, 16, "0.014700000000     4");
    contour(c, 17, "0.004000000000     3");
    contour(c, 28, "arcr");
    contour(c, 29, end_and_radius);
    c.set(R_nx, nx);
    few_iterations(c);
}
const char* const dip_011 = "0.022330809132 -0.004094978989";  // 0.11 % of the throat's section
const char* const dip_009 = "0.021628003769 -0.005003001201";  // 0.09 %

// Each row must end before any iteration with one line that says what is
// wrong and where, not with a read error on the boundary-point file, the
// numerical-failure stop, or a normal end on a grid or a throat that the
// contour does not describe.
TEST(BadContour, EndsTheRunWithOneLineNamingThePartOrRecord) {
    const std::string a1_rule = " needs every column higher than its first step a1";
    const std::string above_axis = "; the wall must stay above the axis (radius above 0)";
    const std::string eight_comments =
        "read_contour: the contour holds 6 commands after its \"--\" record (record 18) but 5 part records before "
        "it; every part has one command, and records 4 to 12 must be the nine comment records, so that the first "
        "part record is record 13";
    const std::string dip_011_refused =
        "check_throat_is_narrowest: part 5 (arcr) falls to a wall radius of 0.0199904961851926 m at x = "
        "0.105358983848902 m, a section more than 0.1 % below that of the throat at the start of part 5 (radius "
        "0.0200015000370976 m at x = 0.105058983849 m, the first part from the second on that does not narrow); "
        "the discharge coefficient and the one-dimensional references would describe a section that is not the "
        "throat: end part 5 at its lowest point, x = 0.105358983848902 m, so that the throat starts a part there";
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
        // records 4 to 12: one comment record more, read as the first part
        {"ten comment records", [](ExampleCase& c) { replace_records(c, 12, 0, " :: one comment too many\n"); }, 1,
         "read_contour: record 13 holds \":::::::::::::::::::::::::::::::::::::::::::::::::::::::::::::::::::\", "
         "which does not read as the first part's length and number of volumes; records 4 to 12 are the nine "
         "comment records, and the part records follow them"},
        // one comment record short, whatever nx
        {"eight comment records", [](ExampleCase& c) { replace_records(c, 12, 1, ""); }, 1,
         eight_comments},
        {"eight comment records, nx a multiple of the 26 volumes left",
         [](ExampleCase& c) {
             replace_records(c, 12, 1, "");
             c.set(R_nx, "52");
         },
         1,
         eight_comments},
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
        // Past the throat, as before it, no part may fall more than 0.1 % of
        // the throat's section below it at its own lowest point, on any grid.
        {"throat arc whose next part falls below the throat",
         [](ExampleCase& c) { contour(c, 27, "0.105358983849 0.052600000000"); }, 1,
         "check_throat_is_narrowest: part 5 (arcr) falls to a wall radius of 0.0202976864592546 m at x = "
         "0.106570131005296 m, a section more than 0.1 % below that of the throat at the start of part 5 (radius "
         "0.020322144386328 m at x = 0.105358983849 m, the first part from the second on that does not narrow); "
         "the discharge coefficient and the one-dimensional references would describe a section that is not the "
         "throat: end part 5 at its lowest point, x = 0.106570131005296 m, so that the throat starts a part there"},
        {"tight arc out of the throat, 0.11 % below it, nx = 60",
         [](ExampleCase& c) { tight_arc_out_of_throat(c, dip_011, "60"); }, 1,
         dip_011_refused},
        {"tight arc out of the throat, 0.11 % below it, nx = 120",
         [](ExampleCase& c) { tight_arc_out_of_throat(c, dip_011, "120"); }, 1,
         dip_011_refused},
        // Within 0.1 %, a dip past the throat runs where no column centre
        // falls in it; where one does, the supersonic one-dimensional start
        // has no Mach number for it.
        {"tight arc out of the throat, 0.09 % below it, nx = 60",
         [](ExampleCase& c) { tight_arc_out_of_throat(c, dip_009, "60"); }, 0, "", true},
        {"tight arc out of the throat, 0.09 % below it, nx = 120",
         [](ExampleCase& c) { tight_arc_out_of_throat(c, dip_009, "120"); }, 1,
         "check_sections_past_throat: past the throat at the start of part 5 (radius 0.0200015000370976 m at x = "
         "0.105058983849 m, the first part from the second on that does not narrow), the wall of part 5 (arcr) "
         "comes to a radius of 0.0199970542094224 m at x = 0.105225650515666 m, where its section falls below the "
         "throat's by 0.000444500019434857 of it and the supersonic one-dimensional start has no Mach number: end "
         "part 5 at its lowest point, x = 0.105358983848413 m, so that the throat starts a part there"},
        // A constant throat, then a line 5e-13 of the radius lower: the
        // supersonic start has no Mach number at its column centres. Either
        // side of the start's own 1e-15: a deficit of 1.2e-15 at the column
        // centres is refused, one of 5.6e-16 (where only a face reaches
        // 1.2e-15) runs. The radius shown has the digits that set it below
        // the throat's.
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
         "of 0.01999999999999999 m at x = 0.100086524227 m, where its section falls below the throat's by "
         "1.22124532708767e-15 of "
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
        // narrowest. The check takes the wall's own lowest point, so every
        // grid runs the convergent arc 0.3 mm past its lowest point alike.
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
        // first part that does not narrow starts at the arc's end, 5 % above
        // its lowest point.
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
         "check_throat_is_narrowest: part 5 (arcc-) falls to a wall radius of 0.0199999999995957 m at x = "
         "0.105358983849 m, a section more than 0.1 % below that of the throat at the start of part 2 (radius 0.05 m "
         "at x = 0.02 m, the first part from the second on that does not narrow); the discharge coefficient and the "
         "one-dimensional references would describe a section that is not the throat: the throat must start part "
         "6, at the wall's lowest point, x = 0.105358983849 m; a part before it that keeps its radius is taken as "
         "the throat"},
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
