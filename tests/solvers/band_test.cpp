// Band solvers against the dense reference, with the band array and phi full
// of NaN on entry: neither what a previous call left nor the entry values of
// phi may enter the result.
#include <gtest/gtest.h>

#include "solvers/band.hpp"
#include "systems.hpp"

namespace kalnoz::test {
namespace {

void band_solve(const System& s, Field& phi) {
    IntArray ipiv(s.nxy);
    if (s.nine) {
        Matrix ab9(3 * s.nx + 4, s.nxy, nan);
        solve_band9(s.nx, s.ny, ab9, ipiv, s.a, s.b, phi);
    } else {
        Matrix ab5(3 * s.nx + 1, s.nxy, nan);
        solve_band5(s.nx, s.ny, ab5, ipiv, s.a, s.b, phi);
    }
}

class Band : public testing::TestWithParam<SystemCase> {};

// The general systems have non-zero couplings across the ends of the grid rows,
// which the band matrix holds like every other coefficient.
TEST_P(Band, AgreesWithDenseSolve) {
    const System s = make_system(GetParam(), 51);
    Field phi(s.nxy, nan);
    band_solve(s, phi);
    // Both are direct solves of a well-conditioned system.
    EXPECT_LT(max_rel_diff(phi.d, reference_solution(s)), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Grids, Band, testing::ValuesIn(system_cases()), testing::PrintToStringParamName());

TEST(Band, CentreOnlySystemReturnsSource) {
    for (bool nine : {true, false}) {
        System s = empty_system(8, 7, nine);
        for (int np = 1; np <= s.nxy; ++np) {
            s.a(np, kP(nine)) = 1.0;
            s.b(np) = 0.1 * np - 2.0;
        }
        Field phi(s.nxy, nan);
        band_solve(s, phi);
        EXPECT_EQ(phi.d, s.b.d);
    }
}

// An exactly zero pivot: DGBSV returns without solving and phi keeps the copy of b.
TEST(Band, SingularSystemLeavesSource) {
    for (bool nine : {true, false}) {
        System s = boundary_system(6, 5, nine, 52);
        const int np = npij(s.nx, 4, 3);
        for (int k = 1; k <= (nine ? 9 : 5); ++k) s.a(np, k) = 0.0;
        Field phi(s.nxy, nan);
        band_solve(s, phi);
        EXPECT_EQ(phi.d, s.b.d);
    }
}

}  // namespace
}  // namespace kalnoz::test
