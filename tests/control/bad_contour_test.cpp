// Contours and grids that no nozzle can have: each case is a whole run of the
// program on a copy of the example with its contour or grid parameters spoilt.
// The run ends with one line naming the part or record and the limit it broke,
// before any iteration.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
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

// The nozzle of lines_throat (end 0.02 m) whose fourth part, after the
// constant throat part, is an arc concave upwards that dips 0.11 % of the
// throat's section below it 2 mm into the part, at x = 0.098961524227 m.
const std::string dip_head =
    "0\n0.05\n0.0\n ::\n ::\n ::\n ::\n ::\n ::\n ::\n ::\n ::\n0.04 4\n";
const std::string dip_arc = "arcc-\n0.098961524227 0.201762666547\n";
void constant_throat_then_dip(ExampleCase& c) {
    write_bytes(c.dir.path / "kalnoz-input" / "contorno.txt",
                dip_head + "0.051961524227 5\n0.005 2\n0.005 2\n0.137968812814 17\n--\nline\n0.05\nline\n0.02\n"
                           "line\n0.02\n" + dip_arc + "line\n0.055\n");
}
// The same mended as its refusal says: the arc ended at its lowest point (the
// rest of it a part of its own), and no part before that point keeping its
// radius (the constant part drawn with the convergent).
void dip_mended(ExampleCase& c) {
    write_bytes(c.dir.path / "kalnoz-input" / "contorno.txt",
                dip_head + "0.056961524227 7\n0.002 1\n0.003 1\n0.137968812814 17\n--\nline\n0.05\nline\n0.02\n" +
                    dip_arc + dip_arc + "line\n0.055\n");
    few_iterations(c);
}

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
    const std::string seven_records =
        "read_contour: the contour holds 6 commands after its \"--\" record (record 20) but 7 part records before "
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
        // Commands and part records must match in number either way, before
        // any word about a part or the grid: a tenth comment record that
        // reads as a part, whatever nx, or a part record too many.
        {"ten comment records, the tenth reading as a part",
         [](ExampleCase& c) { replace_records(c, 13, 0, "0.001 30    :: revision 30\n"); }, 1, seven_records},
        {"ten comment records, the tenth reading as a part, nx a multiple of the 60 volumes",
         [](ExampleCase& c) {
             replace_records(c, 13, 0, "0.001 30    :: revision 30\n");
             c.set(R_nx, "90");
         },
         1, seven_records},
        {"ten comment records, the tenth reading as a part of 2 m",
         [](ExampleCase& c) { replace_records(c, 13, 0, "2 30\n"); }, 1, seven_records},
        {"chamber as two part records, no command added",
         [](ExampleCase& c) { replace_records(c, 13, 1, "0.020000000000     2\n0.020000000000     2\n"); }, 1,
         seven_records},
        {"one command for two part records",
         [](ExampleCase& c) {
             replace_records(c, 15, 4, "");
             replace_records(c, 18, 10, "");
         },
         1,
         "read_contour: the contour holds 1 command after its \"--\" record (record 15) but 2 part records before "
         "it; every part has one command, and records 4 to 12 must be the nine comment records, so that the first "
         "part record is record 13"},
        {"no \"--\" record", [](ExampleCase& c) { replace_records(c, 19, 1, ""); }, 1,
         "read_contour: no record after record 12 of ./kalnoz-input/contorno.txt is \"--\"; the part records must "
         "be followed by a \"--\" record"},
        // Blank records among the part records and before "--" are skipped alike.
        {"blank record before \"--\"",
         [](ExampleCase& c) {
             replace_records(c, 19, 0, "   \n");
             few_iterations(c);
         },
         0, "", true},
        {"blank records among the part records",
         [](ExampleCase& c) {
             replace_records(c, 14, 0, "\n\t\n");
             replace_records(c, 18, 0, "  \n");
             few_iterations(c);
         },
         0, "", true},
        // A throat part of constant radius, then a dip below it: the one line
        // says all that the contour needs, and the contour mended so runs.
        {"constant throat part, then a part dipping 0.11 % below it", constant_throat_then_dip, 1,
         "check_throat_is_narrowest: part 4 (arcc-) falls to a wall radius of 0.0199889969733351 m at x = "
         "0.098961524227 m, a section more than 0.1 % below that of the throat at the start of part 3 (radius 0.02 m "
         "at x = 0.091961524227 m, the first part from the second on that does not narrow); the discharge "
         "coefficient and the one-dimensional references would describe a section that is not the throat: end part "
         "4 at its lowest point, x = 0.098961524227 m, so that the throat starts a part there, and let every part "
         "from the second up to that point narrow, since the throat is taken at the first part from the second on "
         "that does not (now part 3)"},
        {"that contour mended as its line says", dip_mended, 0, "", true},
        {"that contour mended as its line says, nx = 120",
         [](ExampleCase& c) {
             dip_mended(c);
             c.set(R_nx, "120");
         },
         0, "", true},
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

// Input files that the run cannot read as it must: the contour, read twice;
// the boundary points, written and read back; a refined grid's ratios, read
// to the end. Each is refused at start-up with one line naming it, where the
// run used to wait for ever on a FIFO or read nothing back from a device. The
// files the run only writes still take a device.
TEST(BadContour, InputThatIsNotARegularFileIsRefusedAtStartUp) {
    struct Case {
        const char* what;
        const char* file;  // under kalnoz-input/
        enum { fifo, null_device, folder } kind;
        bool refined;  // a refined kg = 2 grid
        std::string line;  // empty for a run that goes on
    };
    const std::string twice = " not a regular file; the contour is read twice, first to count its parts and "
                              "commands, then to read them, so it must be a file that can be opened again";
    const std::string back = " not a regular file; the axis and wall points are written there and read back by the "
                             "grid generator, so it must be a file that keeps what is written to it";
    const Case cases[] = {
        {"contour a FIFO", "contorno.txt", Case::fifo, false,
         "read_contour: ./kalnoz-input/contorno.txt is a FIFO (named pipe)," + twice},
        {"contour a folder", "contorno.txt", Case::folder, false,
         "read_contour: ./kalnoz-input/contorno.txt is a folder," + twice},
        {"boundary points a FIFO", "gridboundary.dat", Case::fifo, false,
         "read_contour: ./kalnoz-input/gridboundary.dat is a FIFO (named pipe)," + back},
        {"boundary points the null device", "gridboundary.dat", Case::null_device, false,
         "read_contour: ./kalnoz-input/gridboundary.dat is a character device," + back},
        {"ratios of a refined grid a FIFO", "razao_pg_base.txt", Case::fifo, true,
         "set_grid: ./kalnoz-input/razao_pg_base.txt is a FIFO (named pipe), not a regular file; a refined grid "
         "reads the ratios of a base run from it and then looks to its end, so it must be a file that holds them"},
        {"geometry listing the null device", "geometria_completa.txt", Case::null_device, false, ""},
        {"ratios of a base grid the null device", "razao_pg_base.txt", Case::null_device, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExampleCase e;
        few_iterations(e);
        if (c.refined) {
            e.set(R_kg, "2");
            e.set(R_ny, "100");
        } else if (std::string(c.file) == "razao_pg_base.txt") {
            e.set(R_kg, "2");
            e.set(R_ny, "50");
            e.set(R_a1, "5e-4");
        }
        const fs::path p = e.dir.path / "kalnoz-input" / c.file;
        fs::remove(p);
        if (c.kind == Case::fifo) {
            ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
        }
        if (c.kind == Case::null_device) fs::create_symlink("/dev/null", p);
        if (c.kind == Case::folder) fs::create_directory(p);
        // A run that waits on the FIFO is ended after half a minute.
        const pid_t pid = e.start();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int st = 0;
        bool ended = false;
        while (!(ended = ::waitpid(pid, &st, WNOHANG) == pid) && std::chrono::steady_clock::now() < limit)
            ::usleep(10000);
        if (!ended) {
            ::kill(pid, SIGKILL);
            e.finish(pid);
            ADD_FAILURE() << "the run still waits after 30 s";
            continue;
        }
        ASSERT_TRUE(WIFEXITED(st));
        const std::string out = read_bytes(e.dir.path / "stdout.txt");
        if (c.line.empty()) {
            EXPECT_EQ(WEXITSTATUS(st), 0) << out;
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(st), 1) << out;
        EXPECT_EQ(out, " " + c.line + "\r\n");
        EXPECT_EQ(read_bytes(e.dir.path / "stderr.txt"), "");
        EXPECT_FALSE(fs::exists(e.output("kalnoz-nozzle-euler-residual.dat")));
    }
}

}  // namespace
}  // namespace kalnoz_test
