// Line TDMA: one cycle against an independent line-by-line dense solve, the
// exactness of an x sweep on decoupled rows, and the centre-only system.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "solvers/tdma.hpp"
#include "systems.hpp"

namespace kalnoz::test {
namespace {

using Tdma = std::function<void(int, int, int, const Matrix&, const Field&, Field&)>;

struct Variant {
    std::string name;
    bool nine, with_y;
    Tdma run;
};
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

const std::vector<Variant> variants{
    {"tdma9_xy", true, true, solve_tdma9_xy},
    {"tdma9_x", true, false, solve_tdma9_x},
    {"tdma5_xy", false, true, solve_tdma5_xy},
    {"tdma5_x", false, false, solve_tdma5_x},
};

// One sweep by the reference: every line is solved densely for its own
// unknowns, with the neighbours off the line (those in the grid) taken from
// `old`, the values at the start of the sweep.
std::vector<double> reference_sweep(const System& s, const std::vector<double>& old, bool along_x) {
    std::vector<double> out = old;
    const int lines = along_x ? s.ny : s.nx, len = along_x ? s.nx : s.ny;
    for (int line = 1; line <= lines; ++line) {
        auto vol = [&](int k) { return along_x ? npij(s.nx, k, line) : npij(s.nx, line, k); };
        std::vector<double> T(static_cast<std::size_t>(len) * len, 0.0), rhs(len);
        for (int k = 1; k <= len; ++k) {
            const int i = along_x ? k : line, j = along_x ? line : k;
            const int np = vol(k);
            rhs[k - 1] = s.b(np);
            for (const Nb& n : neighbours(s.nine)) {
                const int ii = i + n.di, jj = j + n.dj;
                if (ii < 1 || ii > s.nx || jj < 1 || jj > s.ny) continue;
                const bool on_line = along_x ? n.dj == 0 : n.di == 0;
                if (on_line) {
                    const int kk = along_x ? ii : jj;
                    T[static_cast<std::size_t>(k - 1) * len + (kk - 1)] = s.a(np, n.k);
                } else {
                    rhs[k - 1] -= s.a(np, n.k) * old[npij(s.nx, ii, jj) - 1];
                }
            }
        }
        const std::vector<double> x = dense_solve(T, rhs);
        for (int k = 1; k <= len; ++k) out[vol(k) - 1] = x[k - 1];
    }
    return out;
}

class Tdma1 : public testing::TestWithParam<Variant> {};

// Every coefficient of every row is set, the couplings across the ends of the
// lines included: they must play no part.
TEST_P(Tdma1, CycleIsBlockJacobiByLinesXThenY) {
    const Variant& v = GetParam();
    for (auto [nx, ny] : {std::pair{8, 7}, std::pair{14, 9}}) {
        const System s = general_system(nx, ny, v.nine, 31);
        std::mt19937 g(32);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        Field phi(s.nxy);
        for (double& x : phi.d) x = u(g);
        std::vector<double> expected = reference_sweep(s, phi.d, true);
        if (v.with_y) expected = reference_sweep(s, expected, false);
        v.run(s.nx, s.ny, 1, s.a, s.b, phi);
        EXPECT_LT(max_rel_diff(phi.d, expected), 1e-12) << nx << "x" << ny;
    }
}

// Only W, P and E set (with non-zero aW at i = 1 and aE at i = nx): one x sweep
// is the exact solution whatever phi held.
TEST(Tdma, XSweepExactWhenOffLineCoefficientsAreZero) {
    for (const Variant& v : variants) {
        if (v.with_y) continue;
        System s = general_system(8, 7, v.nine, 33);
        for (int np = 1; np <= s.nxy; ++np)
            for (const Nb& n : neighbours(v.nine))
                if (n.dj != 0) s.a(np, n.k) = 0.0;
        const std::vector<double> x = reference_solution(s, true);
        Field phi(s.nxy, 1e3);
        v.run(s.nx, s.ny, 1, s.a, s.b, phi);
        EXPECT_LT(max_rel_diff(phi.d, x), 1e-12) << v.name;
    }
}

// aP = 1 and nothing else: phi = b everywhere after one cycle, corners included.
TEST_P(Tdma1, CentreOnlySystemReturnsSource) {
    const Variant& v = GetParam();
    System s = empty_system(8, 7, v.nine);
    Field phi(s.nxy);
    for (int np = 1; np <= s.nxy; ++np) {
        s.a(np, kP(v.nine)) = 1.0;
        s.b(np) = 0.1 * np - 2.0;
        phi(np) = -7.0 * np;
    }
    v.run(s.nx, s.ny, 1, s.a, s.b, phi);
    EXPECT_EQ(phi.d, s.b.d);
}

INSTANTIATE_TEST_SUITE_P(Variants, Tdma1, testing::ValuesIn(variants),
                         [](const testing::TestParamInfo<Variant>& p) { return p.param.name; });

}  // namespace
}  // namespace kalnoz::test
