// Behaviour shared by every iterative solver: the residual falls at every
// correction and the iterate reaches the direct solution; exactly nitm
// corrections per call; nitm <= 0 leaves the unknown as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "solvers/gauss_seidel.hpp"
#include "solvers/msi5.hpp"
#include "solvers/msi9.hpp"
#include "solvers/norms.hpp"
#include "solvers/tdma.hpp"
#include "solvers/work.hpp"
#include "systems.hpp"

namespace kalnoz::test {
namespace {

struct Solver {
    std::string name;
    bool nine;
    std::function<void(const System&, Field&, int)> run;
};

void PrintTo(const Solver& s, std::ostream* os) { *os << s.name; }

void run_msi(const System& s, Field& phi, int nitm) {
    Matrix l(s.nxy, s.nine ? 5 : 4), u(s.nxy, s.nine ? 4 : 3);
    Field dinv(s.nxy), res(s.nxy), y(s.nxy), delta(s.nxy);
    if (s.nine) {
        factor_msi9(s.a, l, u, s.nxy, s.nx, s.ny, dinv);
        solve_msi9(s.a, l, u, s.ny, s.nx, s.nxy, phi, nitm, s.b, res, y, delta, dinv);
    } else {
        factor_msi5(s.a, l, u, s.nxy, s.nx, s.ny, dinv);
        solve_msi5(s.a, l, u, s.ny, s.nx, s.nxy, phi, nitm, s.b, res, y, delta, dinv);
    }
}

const std::vector<Solver>& solvers() {
    static const std::vector<Solver> all{
        {"msi9", true, run_msi},
        {"msi5", false, run_msi},
        {"tdma9_xy", true, [](const System& s, Field& f, int n) { solve_tdma9_xy(s.nx, s.ny, n, s.a, s.b, f); }},
        {"tdma9_x", true, [](const System& s, Field& f, int n) { solve_tdma9_x(s.nx, s.ny, n, s.a, s.b, f); }},
        {"tdma5_xy", false, [](const System& s, Field& f, int n) { solve_tdma5_xy(s.nx, s.ny, n, s.a, s.b, f); }},
        {"tdma5_x", false, [](const System& s, Field& f, int n) { solve_tdma5_x(s.nx, s.ny, n, s.a, s.b, f); }},
        {"gauss_seidel9", true,
         [](const System& s, Field& f, int n) { solve_gauss_seidel9(s.nx, s.ny, s.nxy, n, s.a, s.b, f); }},
        {"jacobi9", true, [](const System& s, Field& f, int n) { solve_jacobi9(s.nx, s.ny, s.nxy, n, s.a, s.b, f); }},
        {"gauss_seidel5", false,
         [](const System& s, Field& f, int n) { solve_gauss_seidel5(s.nx, s.ny, s.nxy, n, s.a, s.b, f); }},
        {"jacobi5", false, [](const System& s, Field& f, int n) { solve_jacobi5(s.nx, s.ny, s.nxy, n, s.a, s.b, f); }},
    };
    return all;
}

class Iterative : public testing::TestWithParam<Solver> {};

double norm_of(const System& s, const Field& phi) {
    double norm = 0.0;
    if (s.nine) add_norm_l1_9(s.nx, s.ny, phi, s.b, s.a, norm);
    else add_norm_l1_5(s.nx, s.ny, phi, s.b, s.a, norm);
    return norm;
}

// Starts from zero with the corner values of the direct solution: the corners
// are solved by some methods and left alone by Gauss-Seidel and Jacobi.
Field start(const System& s, const std::vector<double>& x) {
    Field phi(s.nxy, 0.0);
    for (int np : {npij(s.nx, 1, 1), npij(s.nx, s.nx, 1), npij(s.nx, 1, s.ny), npij(s.nx, s.nx, s.ny)})
        phi(np) = x[np - 1];
    return phi;
}

TEST_P(Iterative, ResidualFallsAtEveryCorrectionAndReachesTheDirectSolution) {
    const Solver& sv = GetParam();
    for (auto [nxr, nyr] : {std::pair{6, 5}, std::pair{12, 7}}) {
        const System s = boundary_system(nxr, nyr, sv.nine, 21);
        const std::vector<double> x = reference_solution(s);
        Field phi = start(s, x);
        const double norm0 = norm_of(s, phi);
        double prev = norm0;
        // Down to the level where rounding takes over.
        for (int k = 1; k <= 25 && prev > 1e-12 * norm0; ++k) {
            sv.run(s, phi, 1);
            const double now = norm_of(s, phi);
            EXPECT_LT(now, prev) << sv.name << " " << nxr << "x" << nyr << " correction " << k;
            prev = now;
        }
        sv.run(s, phi, 2000);
        EXPECT_LT(max_rel_diff(phi.d, x), 1e-10) << sv.name << " " << nxr << "x" << nyr;
    }
}

TEST_P(Iterative, CallMakesExactlyNitmCorrections) {
    const Solver& sv = GetParam();
    const System s = boundary_system(6, 5, sv.nine, 22);
    Field once = start(s, reference_solution(s));
    Field stepwise = once;
    sv.run(s, once, 3);
    for (int k = 0; k < 3; ++k) sv.run(s, stepwise, 1);
    EXPECT_EQ(once.d, stepwise.d);
    Field more = stepwise;
    sv.run(s, more, 1);
    EXPECT_NE(more.d, stepwise.d);
}

TEST_P(Iterative, NitmNotPositiveLeavesPhiUnchanged) {
    const Solver& sv = GetParam();
    const System s = boundary_system(6, 5, sv.nine, 23);
    for (int nitm : {0, -1}) {
        Field phi(s.nxy);
        for (int np = 1; np <= s.nxy; ++np) phi(np) = 0.25 * np - 3.0;
        const Field phi0 = phi;
        sv.run(s, phi, nitm);
        EXPECT_EQ(phi.d, phi0.d) << sv.name << " nitm=" << nitm;
    }
}

INSTANTIATE_TEST_SUITE_P(Solvers, Iterative, testing::ValuesIn(solvers()),
                         [](const testing::TestParamInfo<Solver>& p) { return p.param.name; });

// The solvers whose work space outlives every call (every one but MSI, which
// works in the arrays it is given): what one solve leaves in it, for this grid
// or a larger one, must play no part in the next.
std::vector<Solver> work_space_solvers() {
    std::vector<Solver> with_work;
    for (const Solver& s : solvers())
        if (!s.name.starts_with("msi")) with_work.push_back(s);
    return with_work;
}

class WorkSpace : public testing::TestWithParam<Solver> {};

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
    const Solver& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(Solvers, WorkSpace, testing::ValuesIn(work_space_solvers()),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace kalnoz::test
