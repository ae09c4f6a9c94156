// The end of a run judges its final state before it post-processes it: a state
// whose temperature or pressure is not above 0 where the results take it is a
// numerical failure, like one that is not finite; a figure that would still not
// be a finite number ends the run with the file and record it would reach; and
// the extremes of go and rcg whose figures overflow are refused at start-up.
// Beside them run the cases that must keep running to a result.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "run_case.hpp"

namespace kalnoz_test {
namespace {

using Data = std::vector<std::pair<int, std::string>>;

// The example's grid with its fictitious volumes.
constexpr int nx = 62, ny = 22;

// A short fresh run whose restart file the cases below spoil.
const Data twenty_iterations = {{R_tolerance, "-1"}, {R_itmax, "20"}, {R_wlf, "10"}, {R_ver_tela, "0"}};

// Which value of the restart file a case changes: the temperature or the u
// velocity of one real volume in the middle of the nozzle.
enum class Stored { T, u };

// Runs the example for twenty iterations and puts `value` into its restart file
// at the real volume (30, 10); the run of the case then continues from it.
void spoil_restart(ExampleCase& c, Stored which, double value) {
    for (const auto& [rec, text] : twenty_iterations) c.set(rec, text);
    ASSERT_EQ(c.run().status, 0);
    InDir in(c.dir.path);
    kalnoz::Field p(nx * ny), p_in(ny), pl(nx * ny), T(nx * ny), ro(nx * ny), roe(nx * ny), ron(nx * ny),
        u(nx * ny), v(nx * ny), ue(nx * ny), ve(nx * ny), un(nx * ny), vn(nx * ny), Uce(nx * ny), Vcn(nx * ny);
    int it = 0;
    double norm1 = 0.0, tcpu = 0.0;
    kalnoz::load_backup(nx, ny, it, norm1, tcpu, p, p_in, pl, T, ro, roe, ron, u, v, ue, ve, un, vn, Uce, Vcn,
                        c.sim_id);
    (which == Stored::T ? T : u)(kalnoz::npij(nx, 30, 10)) = value;
    kalnoz::save_backup(nx, ny, it, norm1, tcpu, p, p_in, pl, T, ro, roe, ron, u, v, ue, ve, un, vn, Uce, Vcn,
                        c.sim_id);
}

// The lowest temperature beyond the wall (row ny) in the restart file.
double coldest_beyond_wall(const ExampleCase& c) {
    InDir in(c.dir.path);
    kalnoz::Field p(nx * ny), p_in(ny), pl(nx * ny), T(nx * ny), ro(nx * ny), roe(nx * ny), ron(nx * ny),
        u(nx * ny), v(nx * ny), ue(nx * ny), ve(nx * ny), un(nx * ny), vn(nx * ny), Uce(nx * ny), Vcn(nx * ny);
    int it = 0;
    double norm1 = 0.0, tcpu = 0.0;
    kalnoz::load_backup(nx, ny, it, norm1, tcpu, p, p_in, pl, T, ro, roe, ron, u, v, ue, ve, un, vn, Uce, Vcn,
                        c.sim_id);
    double coldest = T(kalnoz::npij(nx, 2, ny));
    for (int i = 2; i <= nx - 1; ++i) coldest = std::min(coldest, T(kalnoz::npij(nx, i, ny)));
    return coldest;
}

// The text result files of the run: the images aside, every file in kalnoz-output.
std::vector<fs::path> text_outputs(const ExampleCase& c) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(c.dir.path / "kalnoz-output"))
        if (entry.path().extension() != ".png") files.push_back(entry.path());
    return files;
}

void expect_only_finite_numbers(const ExampleCase& c) {
    for (const auto& f : text_outputs(c)) {
        const std::string bytes = read_bytes(f);
        EXPECT_EQ(bytes.find("NaN"), std::string::npos) << f.filename();
        EXPECT_EQ(bytes.find("Infinity"), std::string::npos) << f.filename();
    }
}

// The start of the line refusing go = 1e-306 from record `record` of the data
// file, up to the least go it gives, and the line's end after that bound.
std::string go_refused(const std::string& record) {
    return "check_specific_impulses: go = 1.000000000000000E-306 m/s2 of record " + record +
           " of ./kalnoz-input/kalnoz.dat gives the one-dimensional specific impulse Is1D = c1D / go = Infinity s; "
           "go must be above ";
}
const std::string go_bound = " m/s2 for the specific impulses to be finite numbers";

enum class End {
    Results,           // status 0 and every figure finite
    NumericalFailure,  // the framed stop, no main results added to the listing
    Line,              // status 1 on the one line that starts with `line` and ends with `line_end`
};

struct EndCase {
    const char* what;
    Data data;
    const char* contour_last_part = nullptr;  // replaces the contour's last part record
    const char* contour_rcg = nullptr;        // replaces the contour's record 3
    bool restart = false;                     // continues from a spoilt restart file
    Stored stored = Stored::T;
    double stored_value = 0.0;
    End end = End::Results;
    std::string line = "";
    std::string line_end = "";
    bool cold_beyond_wall = false;  // the final state holds temperatures below 0 beyond the wall
};

const Data baldwin_lomax = {{R_modvis, "1"}, {R_modtur, "1"}, {R_kg, "3"}, {R_a1, "6e-4"}, {R_dt2, "1e-6"}};

Data with(Data base, const Data& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

Data iterations(int itmax) { return {{R_tolerance, "-1"}, {R_itmax, std::to_string(itmax)}, {R_ver_tela, "0"}}; }

const Data no_iterations = {{R_reload, "1"}, {R_tolerance, "-1"}, {R_itmax, "0"}, {R_ver_tela, "0"}};

TEST(EndState, AFinalStateIsJudgedBeforeItsResultsAreWritten) {
    const EndCase cases[] = {
        {.what = "the example, 20 iterations", .data = iterations(20)},
        // Beyond the wall the restart file holds temperatures below 0 on this
        // run (the wall face's mean is the wall's 300 K): they are not results.
        {.what = "prescribed wall temperature, Euler, 20 iterations",
         .data = with(iterations(20), {{R_ccTw, "1"}}),
         .cold_beyond_wall = true},
        {.what = "prescribed wall temperature, Baldwin-Lomax, 20 iterations",
         .data = with(with(iterations(20), baldwin_lomax), {{R_ccTw, "1"}}),
         .cold_beyond_wall = true},
        {.what = "a 1 m last part of 2 volumes: a volume at -5.9e4 K after 20 iterations",
         .data = iterations(20),
         .contour_last_part = "1 2",
         .end = End::NumericalFailure},
        {.what = "Rg = 1.4 with gamma = 287: a wall volume below 0 K",
         .data = with(iterations(142), {{R_Rg, "1.4"}, {R_gamma, "287"}}),
         .end = End::NumericalFailure},
        {.what = "Rg = 1.4 with gamma = 50",
         .data = with(iterations(192), {{R_Rg, "1.4"}, {R_gamma, "50"}}),
         .end = End::NumericalFailure},
        {.what = "Baldwin-Lomax with gamma = 3",
         .data = with(with(iterations(20), baldwin_lomax), {{R_gamma, "3"}}),
         .end = End::NumericalFailure},
        {.what = "Baldwin-Lomax with po below the ambient pressure",
         .data = with(with(iterations(23), baldwin_lomax), {{R_po, "46350"}}),
         .end = End::NumericalFailure},
        {.what = "a restart file with a temperature of 0 K, no iterations",
         .data = no_iterations,
         .restart = true,
         .stored = Stored::T,
         .stored_value = 0.0,
         .end = End::NumericalFailure},
        {.what = "a restart file with a temperature of -1 K, no iterations",
         .data = no_iterations,
         .restart = true,
         .stored = Stored::T,
         .stored_value = -1.0,
         .end = End::NumericalFailure},
        // The Mach number of that volume overflows: its record of the
        // main-fields table (after its heading, row 30 + 62 * 9) is not written.
        {.what = "a restart file with a velocity of 1e200 m/s, no iterations",
         .data = no_iterations,
         .restart = true,
         .stored = Stored::u,
         .stored_value = 1e200,
         .end = End::Line,
         .line = "post_processing: ./kalnoz-output/kalnoz-nozzle-euler-main-fields.dat record 597 would hold "
                 "Infinity: \"",
         .line_end = " Infinity 1.1045E-01 0.0000E+00 0.0000E+00\"; every figure of the results must be a finite "
                     "number"},
        {.what = "go = 1e-306: Is1D would be Infinity",
         .data = {{R_go, "1e-306"}},
         .end = End::Line,
         .line = go_refused("12"),
         .line_end = go_bound},
        {.what = "go = 1e-306 after a blank record: the line names go's own record",
         .data = {{R_go, "\n1e-306"}},
         .end = End::Line,
         .line = go_refused("13"),
         .line_end = go_bound},
        {.what = "rcg = 1e307: Rcag would be Infinity",
         .data = {},
         .contour_rcg = "1e307",
         .end = End::Line,
         .line = "check_throat_curvature: the throat rounding radius rcg of record 3 of ./kalnoz-input/contorno.txt "
                 "is 1.000000000000000E+307 m, which over the throat radius rg = ",
         .line_end = " m gives Rcag = rcg / rg = Infinity; rcg / rg must be a finite number"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExampleCase e;
        if (c.contour_last_part != nullptr) set_record(e, "contorno.txt", 18, c.contour_last_part);
        if (c.contour_rcg != nullptr) set_record(e, "contorno.txt", 3, c.contour_rcg);
        if (c.restart) spoil_restart(e, c.stored, c.stored_value);
        for (const auto& [rec, value] : c.data) e.set(rec, value);
        const std::string restart_before = read_bytes(e.output("kalnoz-backup-nozzle-euler"));
        const fs::path listing = e.output("kalnoz-nozzle-euler.lst");
        const int results_before = occurrences(read_bytes(listing), "MAIN RESULTS");
        const RunResult r = e.run();
        EXPECT_EQ(r.err, "");
        switch (c.end) {
            case End::Results:
                EXPECT_EQ(r.status, 0) << r.out;
                expect_only_finite_numbers(e);
                if (c.cold_beyond_wall) {
                    EXPECT_LT(coldest_beyond_wall(e), 0.0);
                }
                break;
            case End::NumericalFailure: {
                EXPECT_EQ(r.status, 1) << r.out;
                EXPECT_NE(r.out.find(" - ERRO - Numero nao definido\r\n"), std::string::npos) << r.out;
                EXPECT_EQ(occurrences(read_bytes(listing), "MAIN RESULTS"), results_before);
                // The restart file keeps the last state that was good to store.
                EXPECT_EQ(read_bytes(e.output("kalnoz-backup-nozzle-euler")), restart_before);
                break;
            }
            case End::Line: {
                EXPECT_EQ(r.status, 1) << r.out;
                // The run's one line of its own is its last.
                const std::size_t start = r.out.rfind("\r\n", r.out.size() - 3);
                const std::string last = r.out.substr(start == std::string::npos ? 0 : start + 2);
                EXPECT_EQ(last.rfind(" " + c.line, 0), 0u) << last;
                const std::string end = c.line_end + "\r\n";
                EXPECT_EQ(last.size() < end.size() ? last : last.substr(last.size() - end.size()), end) << last;
                expect_only_finite_numbers(e);
                break;
            }
        }
    }
}

}  // namespace
}  // namespace kalnoz_test
