// The solvers' work space outlives every call: what one solve leaves in it,
// for this grid or a larger one, must play no part in the next.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "solvers/gauss_seidel.hpp"
#include "solvers/tdma.hpp"
#include "solvers/work.hpp"
#include "systems.hpp"

namespace kalnoz::test {
namespace {

struct WorkSolver {
    std::string name;
    bool nine;
    std::function<void(const System&, Field&, int)> run;
};
void PrintTo(const WorkSolver& s, std::ostream* os) { *os << s.name; }

const std::vector<WorkSolver> work_solvers{
    {"tdma9_xy", true, [](const System& s, Field& f, int n) { solve_tdma9_xy(s.nx, s.ny, n, s.a, s.b, f); }},
    {"tdma9_x", true, [](const System& s, Field& f, int n) { solve_tdma9_x(s.nx, s.ny, n, s.a, s.b, f); }},
    {"tdma5_xy", false, [](const System& s, Field& f, int n) { solve_tdma5_xy(s.nx, s.ny, n, s.a, s.b, f); }},
    {"tdma5_x", false, [](const System& s, Field& f, int n) { solve_tdma5_x(s.nx, s.ny, n, s.a, s.b, f); }},
    {"gauss_seidel9", true,
     [](const System& s, Field& f, int n) { solve_gauss_seidel9(s.nx, s.ny, s.nxy, n, s.a, s.b, f); }},
    {"jacobi9", true, [](const System& s, Field& f, int n) { solve_jacobi9(s.nx, s.ny, s.nxy, n, s.a, s.b, f); }},
    {"jacobi5", false, [](const System& s, Field& f, int n) { solve_jacobi5(s.nx, s.ny, s.nxy, n, s.a, s.b, f); }},
};

class WorkSpace : public testing::TestWithParam<WorkSolver> {};

// Every work array larger than the grid and full of not-a-numbers, as no
// solve leaves it.
void spoil_work_space(int n) {
    SolverWork& w = solver_work();
    for (Field* f : {&w.tdma_p, &w.tdma_q, &w.rdiag, &w.phi_new}) *f = Field(n, nan);
}

// Three cycles or sweeps, so that a Jacobi sweep also reads the values that
// the previous one wrote into phi_new, corners included, and the last one's
// are copied back.
TEST_P(WorkSpace, SolveIsTheSameWhateverTheWorkSpaceHeld) {
    const WorkSolver& c = GetParam();
    const System s = boundary_system(6, 5, c.nine, 11);
    Field start(s.nxy);
    for (int np = 1; np <= s.nxy; ++np) start(np) = 0.01 * np;

    solver_work_reset();
    Field fresh = start;
    c.run(s, fresh, 3);

    spoil_work_space(2 * s.nxy);
    Field reused = start;
    c.run(s, reused, 3);
    for (int np = 1; np <= s.nxy; ++np) ASSERT_EQ(reused(np), fresh(np)) << "np = " << np;
    solver_work_reset();
}

INSTANTIATE_TEST_SUITE_P(Solvers, WorkSpace, testing::ValuesIn(work_solvers), testing::PrintToStringParamName());

}  // namespace
}  // namespace kalnoz::test
