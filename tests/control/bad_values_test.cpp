// Values of the data file that no physical run can have: each is a whole run of
// the program on a copy of the example with one record spoilt, refused with one
// line naming the record and its limit before any iteration. And the gas pair:
// a gamma that disagrees with the flow solution's cp/(cp - Rg) is reported once
// and the run goes on.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_case.hpp"

namespace kalnoz_test {
namespace {

// Each row must end with one line naming the record and its limit, not with
// status 0 and nonsense (Infinity in the result files, a negative mass flow or
// specific impulse, a flow of no model) or on the numerical-failure stop that
// names no value.
TEST(BadValues, EndsTheRunWithOneLineNamingTheRecordAndItsLimit) {
    const std::string rg_limit = ": the gas constant must be above 0 and below cp = 1004.5 J/(kg.K), the specific "
                                 "heat of the flow solution";
    const std::string blend_limit = " constant of the UDS/CDS mixing scheme must lie between 0 (upwind) and 1 (central)";
    const BadInput cases[] = {
        // wall temperature: the prescribed rows with Tw = 0
        {"ccTw = 2", [](ExampleCase& c) { c.set(R_ccTw, "2"); }, 1,
         "init: ccTw = 2 is not a wall temperature condition (0 adiabatic, 1 prescribed)"},
        {"ccTw = -1", [](ExampleCase& c) { c.set(R_ccTw, "-1"); }, 1,
         "init: ccTw = -1 is not a wall temperature condition (0 adiabatic, 1 prescribed)"},
        // chamber and surroundings
        {"po = -7", [](ExampleCase& c) { c.set(R_po, "-7"); }, 1,
         "init: po = -7.00000000000000: the stagnation pressure in the chamber must be above 0 Pa"},
        {"po = 0", [](ExampleCase& c) { c.set(R_po, "0"); }, 1,
         "init: po = 0.000000000000000E+000: the stagnation pressure in the chamber must be above 0 Pa"},
        {"T0 = 0", [](ExampleCase& c) { c.set(R_T0, "0"); }, 1,
         "init: T0 = 0.000000000000000E+000: the stagnation temperature in the chamber must be above 0 K"},
        {"T0 = -300", [](ExampleCase& c) { c.set(R_T0, "-300"); }, 1,
         "init: T0 = -300.000000000000: the stagnation temperature in the chamber must be above 0 K"},
        {"pr = -1", [](ExampleCase& c) { c.set(R_pr, "-1"); }, 1,
         "init: pr = -1.00000000000000: the atmospheric pressure at sea level must not be negative (0 is the "
         "vacuum)"},
        {"go = 0", [](ExampleCase& c) { c.set(R_go, "0"); }, 1,
         "init: go = 0.000000000000000E+000: the gravitational acceleration at sea level must be above 0 m/s2"},
        {"go = -9.80665", [](ExampleCase& c) { c.set(R_go, "-9.80665"); }, 1,
         "init: go = -9.80665000000000: the gravitational acceleration at sea level must be above 0 m/s2"},
        // the gas
        {"Rg = 0", [](ExampleCase& c) { c.set(R_Rg, "0"); }, 1, "init: Rg = 0.000000000000000E+000" + rg_limit},
        {"Rg = -287", [](ExampleCase& c) { c.set(R_Rg, "-287"); }, 1, "init: Rg = -287.000000000000" + rg_limit},
        {"Rg = cp", [](ExampleCase& c) { c.set(R_Rg, "1004.5"); }, 1, "init: Rg = 1004.50000000000" + rg_limit},
        {"Rg = 2000", [](ExampleCase& c) { c.set(R_Rg, "2000"); }, 1, "init: Rg = 2000.00000000000" + rg_limit},
        {"gamma = 1", [](ExampleCase& c) { c.set(R_gamma, "1"); }, 1,
         "init: gamma = 1.00000000000000: the ratio of specific heats must be above 1"},
        {"gamma = 0.9", [](ExampleCase& c) { c.set(R_gamma, "0.9"); }, 1,
         "init: gamma = 0.900000000000000: the ratio of specific heats must be above 1"},
        // the mixing scheme: above 1 the march diverges, below 0 it converges
        // to a flow further from the central one than pure upwinding gives
        {"beta1 = 1.1", [](ExampleCase& c) { c.set(R_beta1, "1.1"); }, 1,
         "init: beta1 = 1.10000000000000: the initial" + blend_limit},
        {"beta1 = -1 held for the whole run",
         [](ExampleCase& c) {
             c.set(R_beta1, "-1");
             c.set(R_itb1, "100000");
             c.set(R_itb2, "100000");
         },
         1, "init: beta1 = -1.00000000000000: the initial" + blend_limit},
        {"beta2 = 1.05", [](ExampleCase& c) { c.set(R_beta2, "1.05"); }, 1,
         "init: beta2 = 1.05000000000000: the final" + blend_limit},
        {"beta2 = -1", [](ExampleCase& c) { c.set(R_beta2, "-1"); }, 1,
         "init: beta2 = -1.00000000000000: the final" + blend_limit},
        // viscosity model: 2 took the viscous coefficients with the slip wall
        // and without the viscous sources
        // geometry: planar radii with doubled viscous hoop terms
        {"coord = 2, viscous",
         [](ExampleCase& c) {
             c.set(R_coord, "2");
             c.set(R_modvis, "1");
         },
         1, "init: coord = 2 is not a coordinate system (0 planar, 1 axisymmetric)"},
        {"coord = -1", [](ExampleCase& c) { c.set(R_coord, "-1"); }, 1,
         "init: coord = -1 is not a coordinate system (0 planar, 1 axisymmetric)"},
        {"modvis = 2", [](ExampleCase& c) { c.set(R_modvis, "2"); }, 1,
         "init: modvis = 2 is not a viscosity model (0 Euler, 1 Navier-Stokes)"},
        {"modvis = -1", [](ExampleCase& c) { c.set(R_modvis, "-1"); }, 1,
         "init: modvis = -1 is not a viscosity model (0 Euler, 1 Navier-Stokes)"},
        // time steps
        {"dt1 = 0", [](ExampleCase& c) { c.set(R_dt1, "0"); }, 1,
         "init: dt1 = 0.000000000000000E+000: the initial time step must be above 0 s"},
        {"dt1 = -1e-6", [](ExampleCase& c) { c.set(R_dt1, "-1e-6"); }, 1,
         "init: dt1 = -1.000000000000000E-006: the initial time step must be above 0 s"},
        {"dt2 = 0", [](ExampleCase& c) { c.set(R_dt2, "0"); }, 1,
         "init: dt2 = 0.000000000000000E+000: the final time step must be above 0 s"},
        {"dt2 = -3e-6", [](ExampleCase& c) { c.set(R_dt2, "-3e-6"); }, 1,
         "init: dt2 = -3.000000000000000E-006: the final time step must be above 0 s"},
        // counts of the iterative solvers
        {"imax = 0 with MSI", [](ExampleCase& c) { c.set(R_imax, "0"); }, 1,
         "init: imax = 0 passes of the pressure-correction solver per iteration; solver = 0 needs at least 1"},
        {"imax = -1 with line TDMA",
         [](ExampleCase& c) {
             c.set(R_imax, "-1");
             c.set(R_solver, "1");
         },
         1, "init: imax = -1 passes of the pressure-correction solver per iteration; solver = 1 needs at least 1"},
        {"nitm_u = 0 with MSI", [](ExampleCase& c) { c.set(R_nitm_u, "0"); }, 1,
         "init: nitm_u = 0 inner iterations of the solver for u, v and T; solver = 0 needs at least 1"},
        {"nitm_u = 0 with Jacobi and the band solver for the pressure",
         [](ExampleCase& c) {
             c.set(R_nitm_u, "0");
             c.set(R_solver, "6");
         },
         1, "init: nitm_u = 0 inner iterations of the solver for u, v and T; solver = 6 needs at least 1"},
        {"nitm_p = 0 with line TDMA along x",
         [](ExampleCase& c) {
             c.set(R_nitm_p, "0");
             c.set(R_solver, "2");
         },
         1,
         "init: nitm_p = 0 inner iterations of the solver for the pressure correction; solver = 2 needs at least "
         "1"},
    };
    for (const auto& c : cases) expect_refused(c);
}


// The flow solution takes cp = 1004.5 J/(kg.K) with Rg, the one-dimensional
// references take gamma. A pair more than 0.1 % apart is reported once, on the
// screen and in the listing right after the parameter list, and the run goes
// on; a consistent pair (287.15 is 0.02 % off) writes nothing more.
TEST(GasPair, DisagreementIsReportedOnceAndTheRunGoesOn) {
    struct Case {
        const char* Rg;
        const char* gamma;
        std::vector<std::string> warning;  // the records, each with its leading blank
    };
    const Case cases[] = {
        {"330", "1.25",
         {" init: warning: gamma = 1.25000000000000, but the flow solution takes cp/(cp - Rg) = 1.48925129725723 "
          "(cp = 1004.5 J/(kg.K), Rg = 330.000000000000)",
          " init: the one-dimensional references take gamma, so the ratios to them (discharge coefficient, Fd*) "
          "compare two gases; the run goes on"}},
        {"287.0", "1.4", {}},
        {"287.15", "1.4", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("Rg = ") + c.Rg + ", gamma = " + c.gamma);
        ExampleCase e;
        e.set(R_Rg, c.Rg);
        e.set(R_gamma, c.gamma);
        e.set(R_tolerance, "-1");
        e.set(R_itmax, "1");
        e.set(R_wlf, "1");
        const RunResult r = e.run();
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.err, "");

        // the screen: the warning first, then the column headers of the loop
        std::string screen_start;
        for (const auto& w : c.warning) screen_start += w + "\r\n";
        EXPECT_EQ(r.out.rfind(screen_start + "\r\n     it  norm / norm1", 0), 0u) << r.out;
        EXPECT_EQ(occurrences(r.out, "init: warning"), c.warning.empty() ? 0 : 1) << r.out;

        // the listing: title (3), parameter list (53), the warning, the headers
        const auto got = file_records(e.output("kalnoz-nozzle-euler.lst"));
        const std::size_t after = 3 + 53;
        ASSERT_GT(got.size(), after + c.warning.size() + 2);
        EXPECT_EQ(got[after - 2].substr(21), "          7 = LAPACK-BANDA em todos ");
        EXPECT_EQ(std::vector<std::string>(got.begin() + after, got.begin() + after + c.warning.size()), c.warning);
        EXPECT_EQ(got[after + c.warning.size()], "");
        EXPECT_EQ(got[after + c.warning.size() + 1].substr(0, 7), "     it");
        int found = 0;
        for (const auto& rec : got) found += occurrences(rec, "init: warning");
        EXPECT_EQ(found, c.warning.empty() ? 0 : 1);
        EXPECT_EQ(e.progress().size(), 1u);
    }
}

}  // namespace
}  // namespace kalnoz_test
