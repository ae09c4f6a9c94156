// Gauss-Seidel and Jacobi sweeps against a dense reference of the same
// update, with the corner volumes never visited.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "solvers/gauss_seidel.hpp"
#include "systems.hpp"

namespace kalnoz::test {
namespace {

using Point = std::function<void(int, int, int, int, const Matrix&, const Field&, Field&)>;

struct Method {
    std::string name;
    bool nine, jacobi;
    Point run;
};
void PrintTo(const Method& m, std::ostream* os) { *os << m.name; }

const std::vector<Method> methods{
    {"gauss_seidel9", true, false, solve_gauss_seidel9},
    {"jacobi9", true, true, solve_jacobi9},
    {"gauss_seidel5", false, false, solve_gauss_seidel5},
    {"jacobi5", false, true, solve_jacobi5},
};

bool is_corner(const System& s, int i, int j) { return (i == 1 || i == s.nx) && (j == 1 || j == s.ny); }

// phi(np) = (b - sum of aK*phi(K) over the neighbours in the grid) / aP, every
// volume but the corners; Jacobi takes all neighbour values from before the
// sweep (so the order of the visits cannot matter), Gauss-Seidel visits in
// index order and uses each new value at once.
std::vector<double> reference_sweep(const System& s, const std::vector<double>& old, bool jacobi) {
    std::vector<double> out = old;
    const std::vector<double>& src = jacobi ? old : out;
    for (int j = 1; j <= s.ny; ++j)
        for (int i = 1; i <= s.nx; ++i) {
            if (is_corner(s, i, j)) continue;
            const int np = npij(s.nx, i, j);
            double t = s.b(np);
            for (const Nb& n : neighbours(s.nine)) {
                const int ii = i + n.di, jj = j + n.dj;
                if (n.k == kP(s.nine) || ii < 1 || ii > s.nx || jj < 1 || jj > s.ny) continue;
                t -= s.a(np, n.k) * src[npij(s.nx, ii, jj) - 1];
            }
            out[np - 1] = t / s.a(np, kP(s.nine));
        }
    return out;
}

class PointSweeps : public testing::TestWithParam<Method> {};

// Every coefficient set, the couplings across the ends of the grid rows
// included: they must play no part.
TEST_P(PointSweeps, SweepsMatchTheUpdateAndKeepTheCorners) {
    const Method& m = GetParam();
    const System s = general_system(8, 7, m.nine, 41);
    for (int nitm : {1, 3}) {
        std::mt19937 g(42);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        Field phi(s.nxy);
        for (double& x : phi.d) x = u(g);
        std::vector<double> expected = phi.d;
        for (int k = 0; k < nitm; ++k) expected = reference_sweep(s, expected, m.jacobi);
        const Field phi0 = phi;
        m.run(s.nx, s.ny, s.nxy, nitm, s.a, s.b, phi);
        EXPECT_LT(max_rel_diff(phi.d, expected), 1e-12) << "nitm=" << nitm;
        for (int np : {npij(s.nx, 1, 1), npij(s.nx, s.nx, 1), npij(s.nx, 1, s.ny), npij(s.nx, s.nx, s.ny)})
            EXPECT_EQ(phi(np), phi0(np)) << "corner " << np;
    }
}

// aP = 1 and nothing else: phi = b after one sweep, the corners as they were.
TEST_P(PointSweeps, CentreOnlySystemReturnsSourceExceptCorners) {
    const Method& m = GetParam();
    System s = empty_system(8, 7, m.nine);
    Field phi(s.nxy);
    for (int np = 1; np <= s.nxy; ++np) {
        s.a(np, kP(m.nine)) = 1.0;
        s.b(np) = 0.1 * np - 2.0;
        phi(np) = -7.0 * np;
    }
    const Field phi0 = phi;
    m.run(s.nx, s.ny, s.nxy, 1, s.a, s.b, phi);
    for (int j = 1; j <= s.ny; ++j)
        for (int i = 1; i <= s.nx; ++i) {
            const int np = npij(s.nx, i, j);
            EXPECT_EQ(phi(np), is_corner(s, i, j) ? phi0(np) : s.b(np)) << i << "," << j;
        }
}

INSTANTIATE_TEST_SUITE_P(Methods, PointSweeps, testing::ValuesIn(methods),
                         [](const testing::TestParamInfo<Method>& p) { return p.param.name; });

// From the same start, the first volume visited, (2, 1), has no earlier
// neighbour and comes out the same; (3, 1) sees the new value of (2, 1) in
// Gauss-Seidel only.
TEST(PointSweeps, GaussSeidelAndJacobiDifferOnlyAfterAnEarlierNeighbourChanged) {
    for (bool nine : {true, false}) {
        const System s = general_system(8, 7, nine, 43);
        Field gs(s.nxy, 0.5), jac(s.nxy, 0.5);
        if (nine) {
            solve_gauss_seidel9(s.nx, s.ny, s.nxy, 1, s.a, s.b, gs);
            solve_jacobi9(s.nx, s.ny, s.nxy, 1, s.a, s.b, jac);
        } else {
            solve_gauss_seidel5(s.nx, s.ny, s.nxy, 1, s.a, s.b, gs);
            solve_jacobi5(s.nx, s.ny, s.nxy, 1, s.a, s.b, jac);
        }
        EXPECT_NEAR(gs(npij(s.nx, 2, 1)), jac(npij(s.nx, 2, 1)), 1e-15);
        EXPECT_GT(std::fabs(gs(npij(s.nx, 3, 1)) - jac(npij(s.nx, 3, 1))), 1e-6);
    }
}

}  // namespace
}  // namespace kalnoz::test
