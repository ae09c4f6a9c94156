// Whole runs of the program: convergence of the example, agreement of the
// solver options, viscous and turbulent runs, restarts, and the stops.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "control/backup.hpp"
#include "common/records.hpp"
#include "control/state.hpp"
#include "run_case.hpp"

namespace kalnoz_test {
namespace {

// The last progress line of a run that ended on the thrust-change test: its
// change is below the tolerance and not zero, and mass is conserved.
void expect_converged(const ExampleCase& c, const RunResult& r, double tolerance) {
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto p = c.progress();
    ASSERT_GE(p.size(), 2u);
    const Progress& last = p.back();
    EXPECT_LT(last.dFd, tolerance);
    EXPECT_NE(last.dFd, 0.0);
    for (std::size_t k = 0; k + 1 < p.size(); ++k) EXPECT_TRUE(p[k].dFd >= tolerance || p[k].dFd == 0.0) << p[k].it;
    EXPECT_LE(std::fabs(last.fme_fmi - 1.0), 1e-4);
    EXPECT_FALSE(std::isnan(last.norm_ratio));
    // A converged run says nothing of its mass balance.
    EXPECT_EQ(r.out.find("fme/fmi ="), std::string::npos) << r.out;
    EXPECT_EQ(read_bytes(c.output("kalnoz-" + c.sim_id + ".lst")).find("fme/fmi ="), std::string::npos);
}

// The example with its real plots: convergence, every result file under its
// name, gnuplot silent but for its warnings, and full-HD images.
TEST(Run, ExampleConvergesAndWritesEveryResult) {
    ExampleCase c(true);
    const RunResult r = c.run();
    expect_converged(c, r, 1e-8);
    const Progress last = c.progress().back();
    EXPECT_GE(last.Fd_ratio, 0.95);
    EXPECT_LE(last.Fd_ratio, 1.0);
    EXPECT_LE(last.norm_ratio, 1e-4);  // four orders of magnitude below the first iteration
    // The run ends at the top of the iteration after that progress line.
    EXPECT_NE(r.out.find(" -- Aguarde, pos-processamento -- "), std::string::npos);
    EXPECT_NEAR(c.main_result("Mass flow rate in the exit") / c.main_result("Mass flow rate in the entrance"), 1.0,
                1e-4);

    const std::string id = "nozzle-euler";
    std::vector<std::string> names = {"kalnoz-backup-" + id, "mainfields_" + id + ".dat"};
    for (const char* suffix :
         {".lst", ".Quelvarin_3p0", "-residual.dat", "-residual.gnu", "-residual.png", "-grid.dat", "-grid.gnu",
          "-grid.png", "-boundary.gnu", "-boundary.png", "-boundary-east.dat", "-boundary-north.dat",
          "-boundary-south.dat", "-boundary-west.dat", "-main-fields.dat", "-main-fields-color.gnu",
          "-main-fields-nivel.gnu", "-thrust.dat", "-thrust.gnu", "-thrust.png"})
        names.push_back("kalnoz-" + id + suffix);
    for (const char* field : {"M", "T", "p", "psi", "ro", "u", "v", "vtp"})
        for (const char* kind : {"color", "nivel"})
            names.push_back("kalnoz-" + id + "-" + field + "-field-" + kind + ".png");
    for (const char* plot : {"u-velocity", "v-velocity", "pressure", "temperature", "specific-mass", "mach"})
        for (const char* ext : {".dat", ".gnu", ".png"}) names.push_back("kalnoz-" + id + "-" + plot + ext);
    for (const char* side : {"east", "north", "south", "west"})
        names.push_back("kalnoz_" + id + "_main_fields_" + side + "_boundary.dat");
    names.push_back("kalnoz_" + id + "_main_fields_boundaries.gnu");
    for (const auto& name : names) EXPECT_TRUE(fs::exists(c.output(name))) << name;
    int images = 0;
    for (const auto& entry : fs::directory_iterator(c.dir.path / "kalnoz-output")) {
        if (entry.path().extension() != ".png") continue;
        ++images;
        EXPECT_EQ(png_size(entry.path()), (std::pair<unsigned, unsigned>{1920, 1080})) << entry.path();
    }
    EXPECT_GE(images, 28);
    std::istringstream err(r.out + r.err);
    for (std::string line; std::getline(err, line);)
        EXPECT_EQ(line.find(" line "), std::string::npos) << "gnuplot reported: " << line;
}

// Runs that end far from a steady state end normally, but say once, after
// the main results, that fme/fmi is not 1: a false steady state of too large
// a final time step that the thrust-change test stops, and time steps too
// small to move the initial fields. The line is the same on the screen
// (whatever ver_tela) and in the listing, right after the CPU time.
TEST(Run, EndFarFromASteadyStateIsSaidOnce) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> data;
        double low, high;  // the range fme/fmi falls in
    };
    const Case cases[] = {
        {"false steady state of dt2 = 1e-5 s", {{R_dt2, "1.0e-5"}, {R_ver_tela, "0"}}, 0.7, 0.9},
        {"fields that never move",
         {{R_dt1, "1e-20"}, {R_dt2, "1e-20"}, {R_tolerance, "-1"}, {R_itmax, "100"}},
         1.02,
         1.03},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ExampleCase c;
        for (const auto& [rec, value] : k.data) c.set(rec, value);
        const RunResult r = c.run();
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const double ratio =
            c.main_result("Mass flow rate in the exit") / c.main_result("Mass flow rate in the entrance");
        EXPECT_GT(ratio, k.low);
        EXPECT_LT(ratio, k.high);
        const std::string line = " warning: the run ends with fme/fmi = " + kalnoz::real_text(ratio) +
                                 ", more than 0.1 % from 1: the flow has not reached a steady state";
        EXPECT_EQ(occurrences(r.out, "fme/fmi ="), 1) << r.out;
        EXPECT_NE(r.out.find(line + "\r\n"), std::string::npos) << r.out;
        const auto listing = file_records(c.output("kalnoz-nozzle-euler.lst"));
        std::size_t at = 0;
        while (at < listing.size() && listing[at].find("tcpu - CPU time") == std::string::npos) ++at;
        ASSERT_LT(at + 1, listing.size());
        EXPECT_EQ(listing[at + 1], line);
        int said = 0;
        for (const auto& rec : listing) said += occurrences(rec, "fme/fmi =");
        EXPECT_EQ(said, 1);
    }
}

// The thrust ratio of the example converged with a solver option (ten inner
// iterations for u, v and T, which the point Jacobi options need on this grid).
double converged_thrust_ratio(int solver) {
    ExampleCase c;
    c.set(R_solver, std::to_string(solver));
    c.set(R_ver_tela, "0");
    c.set(R_tolerance, "1.0e-10");
    c.set(R_nitm_u, "10");
    const RunResult r = c.run();
    expect_converged(c, r, 1e-10);
    const auto p = c.progress();
    return p.empty() ? NAN : p.back().Fd_ratio;
}

// Every solver option reaches the discrete solution that MSI reaches.
class SolverOption : public ::testing::TestWithParam<int> {};

TEST_P(SolverOption, ConvergesToTheThrustOfMsi) {
    const double reference = converged_thrust_ratio(0);
    const double Fd_ratio = converged_thrust_ratio(GetParam());
    EXPECT_NEAR(Fd_ratio / reference, 1.0, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Run, SolverOption, ::testing::Range(1, 8));

// Viscous runs on a grid packed towards the wall (power law, first step 0.5 mm).
void set_viscous(ExampleCase& c, const char* modtur) {
    c.set(R_kg, "3");
    c.set(R_a1, "5.0e-4");
    c.set(R_dt2, "1.0e-6");
    c.set(R_modvis, "1");
    c.set(R_modtur, modtur);
    c.set(R_ver_tela, "0");
}

TEST(Run, LaminarRunConverges) {
    ExampleCase c;
    set_viscous(c, "0");
    const RunResult r = c.run();
    expect_converged(c, r, 1e-8);
    const Progress last = c.progress().back();
    EXPECT_GT(last.Fd_ratio, 0.9);
    EXPECT_LT(last.Fd_ratio, 1.0);
    std::printf("laminar: it %d, Fd* %.9f, fme/fmi %.9f, norm/norm1 %.3e\n", last.it, last.Fd_ratio, last.fme_fmi,
                last.norm_ratio);
}

// The eddy viscosity follows the flow explicitly and its switch between the
// layers moves by whole points, so the run needs a grid on which the switch
// settles (first step 0.6 mm here); it then ends on the thrust-change test with
// the residual six orders of magnitude down. The thrust loss against the
// laminar run is the turbulent wall layer's, not a core viscosity.
TEST(Run, TurbulentRunConverges) {
    ExampleCase c;
    set_viscous(c, "1");
    c.set(R_a1, "6.0e-4");
    const RunResult r = c.run();
    expect_converged(c, r, 1e-8);
    const auto p = c.progress();
    for (const Progress& x : p) EXPECT_TRUE(std::isfinite(x.norm_ratio) && std::isfinite(x.Fd_ratio)) << x.it;
    const Progress last = p.back();
    EXPECT_LE(last.norm_ratio, 1e-5);
    EXPECT_GT(last.Fd_ratio, 0.93);
    EXPECT_LT(last.Fd_ratio, 0.97);
    std::printf("Baldwin-Lomax: it %d, Fd* %.9f, fme/fmi %.9f, norm/norm1 %.3e\n", last.it, last.Fd_ratio,
                last.fme_fmi, last.norm_ratio);
}

// The planar example: the example's contour as a planar channel, whose flows
// and thrusts are taken per 2 pi of depth of the half-channel, like its
// one-dimensional reference. The start has the isentropic Mach number of the
// height ratio at the inlet (2.5) and the exit (2.75), and the run converges
// to a discharge coefficient and a thrust ratio of the same channel.
TEST(Run, PlanarExampleConvergesAgainstItsOwnOneDimensionalChannel) {
    ExampleCase c(false, "nozzle-planar", "nozzle-planar");
    c.set(R_ver_tela, "0");
    const RunResult r = c.run();
    expect_converged(c, r, 1e-8);
    const Progress last = c.progress().back();
    EXPECT_NEAR(last.fme_fmi, 1.0, 1e-5);
    EXPECT_GT(last.Fd_ratio, 0.93);
    EXPECT_LT(last.Fd_ratio, 0.99);

    // The efficiency block of the listing: discharge coefficient fme/fm1D and
    // Fd/Fd1D, the latter as the progress line has it.
    const auto rec = file_records(c.output("kalnoz-nozzle-planar.lst"));
    auto value = [&](const std::string& label) {
        double v = NAN;
        for (const auto& x : rec)
            if (x.size() > 25 && x.substr(25) == label) v = std::stod(x.substr(0, 25));
        return v;
    };
    const double Cd = value(" = discharge coefficient");
    EXPECT_GT(Cd, 0.97);
    EXPECT_LT(Cd, 1.0);
    EXPECT_NEAR(value(" = dynamic thrust"), last.Fd_ratio, 1e-6);
    // fm1D is the choked flow po Sg C through the throat, Sg = 2 pi y_t with
    // the throat height y_t = 0.02 m (to the contour's rounding); Fo = po Sg.
    const double g = 1.4, C = std::sqrt(g / (287.0 * 3100.0) * std::pow(2.0 / (g + 1.0), (g + 1.0) / (g - 1.0)));
    const double Fo = value(" = Fo:    standard thrust (N)");
    EXPECT_NEAR(value(" = fm1D:  mass flow rate (kg/s)") / (Fo * C), 1.0, 1e-14);
    EXPECT_NEAR(Fo / (4.0e6 * 2.0 * std::numbers::pi * 0.02), 1.0, 1e-10);
    EXPECT_NE(std::find(rec.begin(), rec.end(), "       1.256637061E-01 = Sg:   area of the nozzle throttle (m2)"),
              rec.end());

    // The one-dimensional column of the Mach plot data: inlet and exit faces.
    std::vector<double> M1d;
    for (const auto& x : file_records(c.output("kalnoz-nozzle-planar-mach.dat"))) {
        if (x.empty() || x[0] == '#') continue;
        std::istringstream s(x);
        double xx = 0, m = 0;
        if (s >> xx >> m) M1d.push_back(m);
    }
    ASSERT_GE(M1d.size(), 2u);
    EXPECT_NEAR(M1d.front(), 0.240, 5e-4);
    EXPECT_NEAR(M1d.back(), 2.545, 5e-4);
    std::printf("planar: it %d, Fd* %.9f, fme/fmi %.9f, Cd %.9f, norm/norm1 %.3e\n", last.it, last.Fd_ratio,
                last.fme_fmi, Cd, last.norm_ratio);
}

// The iteration number stored in the restart file: it_start is that number + 1.
int restart_iteration(const ExampleCase& c, int nx, int ny) {
    InDir in(c.dir.path);
    kalnoz::Run run;
    run.prm.nx = nx;
    run.prm.ny = ny;
    const int nxy = nx * ny;
    kalnoz::Arrays& a = run.ar;
    for (kalnoz::Field* f : {&a.p, &a.pl, &a.T, &a.ro, &a.roe, &a.ron, &a.u, &a.v, &a.ue, &a.ve, &a.un, &a.vn,
                             &a.Uce, &a.Vcn})
        *f = kalnoz::Field(nxy);
    a.p_in = kalnoz::Field(ny);
    int it_start = 1;
    double norm1 = 0, tcpu = 0;
    kalnoz::load_backup(nx, ny, it_start, norm1, tcpu, a.p, a.p_in, a.pl, a.T, a.ro, a.roe, a.ron, a.u, a.v, a.ue,
                        a.ve, a.un, a.vn, a.Uce, a.Vcn, run.prm.sim_id = "nozzle-euler");
    return it_start - 1;
}

std::vector<int> iterations(const std::vector<Progress>& p) {
    std::vector<int> its;
    for (const auto& x : p) its.push_back(x.it);
    return its;
}

// Residual-file records: headers ("#...") and iteration numbers.
std::vector<std::string> residual_records(const ExampleCase& c) {
    return file_records(c.output("kalnoz-nozzle-euler-residual.dat"));
}

TEST(Run, RestartContinuesTheIterationNumbering) {
    ExampleCase c;
    c.set(R_tolerance, "-1.0");
    c.set(R_itmax, "10");
    c.set(R_wlf, "5");
    c.set(R_ver_tela, "0");
    ASSERT_EQ(c.run().status, 0);
    EXPECT_EQ(iterations(c.progress()), (std::vector<int>{5, 10}));
    EXPECT_EQ(restart_iteration(c, 62, 22), 10);
    auto res = residual_records(c);
    ASSERT_EQ(res.size(), 3u);
    EXPECT_EQ(res[0].substr(0, 1), "#");
    EXPECT_EQ(res[1].substr(0, 5), "    5");
    EXPECT_EQ(res[2].substr(0, 5), "   10");

    c.set(R_reload, "1");
    ASSERT_EQ(c.run().status, 0);
    EXPECT_EQ(iterations(c.progress()), (std::vector<int>{5, 10, 15, 20}));
    EXPECT_EQ(restart_iteration(c, 62, 22), 21);
    res = residual_records(c);
    ASSERT_EQ(res.size(), 6u);
    EXPECT_EQ(res[3].substr(0, 1), "#");
    EXPECT_EQ(res[4].substr(0, 5), "   15");
    EXPECT_EQ(res[5].substr(0, 5), "   20");
}

TEST(Run, ReloadWithoutRestartFileRunsAsAFreshRun) {
    ExampleCase c;
    c.set(R_tolerance, "-1.0");
    c.set(R_itmax, "10");
    c.set(R_wlf, "5");
    c.set(R_reload, "1");
    c.set(R_ver_tela, "0");
    const RunResult r = c.run();
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("load_backup: Backup file does not exist."), std::string::npos);
    const auto p = c.progress();
    EXPECT_EQ(iterations(p), (std::vector<int>{5, 10}));
}

// 2N iterations in one run and N + N with a restart reach the same thrust
// (past the ramps, so that the iteration offset of a continued run is harmless).
TEST(Run, ContinuedRunMatchesOneRun) {
    const int N = 700;
    ExampleCase whole, halves;
    for (ExampleCase* c : {&whole, &halves}) {
        c->set(R_tolerance, "-1.0");
        c->set(R_ver_tela, "0");
        c->set(R_wlf, "100");
    }
    whole.set(R_itmax, std::to_string(2 * N));
    ASSERT_EQ(whole.run().status, 0);
    halves.set(R_itmax, std::to_string(N));
    ASSERT_EQ(halves.run().status, 0);
    halves.set(R_reload, "1");
    ASSERT_EQ(halves.run().status, 0);
    const double Fd_whole = whole.main_result("Dynamic thrust");
    const double Fd_halves = halves.main_result("Dynamic thrust");
    EXPECT_NEAR(Fd_halves / Fd_whole, 1.0, 1e-10);
}

// The stop waits for one line from the keyboard; without one (standard input
// at its end, a batch run) it ends the same way, not with a read failure.
TEST(Run, DivergingRunStopsWithTheFramedMessage) {
    for (const char* keyboard : {"\n", ""}) {
        SCOPED_TRACE(*keyboard ? "a line typed" : "no keyboard");
        ExampleCase c;
        c.set(R_dt1, "1.0e-3");
        c.set(R_dt2, "1.0e-3");
        c.set(R_ver_tela, "0");
        c.set(R_wlf, "1");
        const RunResult r = c.run(keyboard);
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        const std::string frame = "\r\n***************************\r\n\r\n\r\n - ERRO - Numero nao definido\r\n"
                                  " - Tente outros parametros\r\n\r\n\r\n***************************\r\n\r\n"
                                  " Aperte qualquer tecla\r\n";
        EXPECT_NE(r.out.find(frame), std::string::npos) << r.out;
        EXPECT_EQ((r.out + r.err).find("severe"), std::string::npos) << r.out << r.err;
        // The listing keeps its header, parameters and progress lines; no main results follow.
        const auto recs = file_records(c.output("kalnoz-nozzle-euler.lst"));
        ASSERT_GT(recs.size(), 50u);
        EXPECT_FALSE(c.progress().empty());
        for (const auto& rec : recs) EXPECT_EQ(rec.find("MAIN RESULTS"), std::string::npos);
    }
}

TEST(Run, ToleranceAboveOneRunsNoIteration) {
    ExampleCase c;
    c.set(R_tolerance, "2.0");
    const RunResult r = c.run();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(c.progress().empty());
    const auto res = residual_records(c);
    ASSERT_EQ(res.size(), 1u);
    EXPECT_EQ(res[0], "#  it   norm / norm1");
    EXPECT_EQ(restart_iteration(c, 62, 22), 5000);
    // The mass imbalance of the initial fields, with the time step and the
    // previous level of the first iteration, which was not performed.
    EXPECT_TRUE(std::isfinite(c.main_result("RESMC")));
}

}  // namespace
}  // namespace kalnoz_test
