// The pseudo-time loop allocates nothing: every array of a run, the linear
// solvers' work space included, exists from start-up, for every solver option.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "common/records.hpp"
#include "control/run.hpp"
#include "geometry/contour.hpp"
#include "physics/baldwin_lomax.hpp"
#include "run_case.hpp"
#include "solvers/work.hpp"

namespace kalnoz_test {
// Calls of operator new so far in this test program (allocation_test.cpp
// replaces it).
long long operator_new_calls();
}  // namespace kalnoz_test

namespace kalnoz {
namespace {

using namespace kalnoz_test;

struct LoopCase {
    const char* name;
    int solver;
    bool turbulent;  // Navier-Stokes with the Baldwin-Lomax model
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class LoopAllocation : public ::testing::TestWithParam<LoopCase> {};

// The example nozzle on 30 x 5 real volumes, started up in this process. After
// the first two steps, the second with the run's first progress line (whose
// record layouts are parsed and kept then), steps with a progress line and
// without one ask operator new for nothing.
TEST_P(LoopAllocation, StepsAfterTheFirstProgressLineAllocateNothing) {
    const LoopCase& c = GetParam();
    ExampleCase ex;
    ex.set(R_nx, "30");
    ex.set(R_ny, "5");
    ex.set(R_solver, std::to_string(c.solver));
    ex.set(R_wlf, "2");
    ex.set(R_wbkp, "1000000");  // the restart file is written at its interval only, none here
    ex.set(R_ver_tela, "0");
    if (c.turbulent) {
        ex.set(R_modvis, "1");
        ex.set(R_modtur, "1");
    }
    InDir in(ex.dir.path);
    reset_contour_state();
    bl_reset();
    kalnoz::Run run;
    start_up(run);
    for (int k = 0; k < 2; ++k) {
        ++run.st.it;
        pseudo_time_step(run);
    }

    const long long before = operator_new_calls();
    for (int k = 0; k < 4; ++k) {
        ++run.st.it;
        pseudo_time_step(run);
    }
    EXPECT_EQ(operator_new_calls() - before, 0);
    EXPECT_TRUE(std::isfinite(run.st.norm));

    close_unit(lu_res);
    close_unit(lu);
    bl_reset();
    solver_work_reset();
}

INSTANTIATE_TEST_SUITE_P(
    Run, LoopAllocation,
    ::testing::Values(LoopCase{"msi", 0, false}, LoopCase{"tdma_xy", 1, false}, LoopCase{"tdma_x", 2, false},
                      LoopCase{"msi_and_tdma_x", 3, false}, LoopCase{"msi_and_gauss_seidel", 4, false},
                      LoopCase{"msi_and_jacobi", 5, false}, LoopCase{"band_and_jacobi", 6, false},
                      LoopCase{"band", 7, false}, LoopCase{"msi_baldwin_lomax", 0, true}),
    ::testing::PrintToStringParamName());

}  // namespace
}  // namespace kalnoz
