// Residual norms: the L1 sum over the real volumes, added to the norm passed in.
#include <gtest/gtest.h>

#include "solvers/norms.hpp"
#include "systems.hpp"

namespace kalnoz::test {
namespace {

void add_norm(const System& s, const Field& phi, double& norm) {
    if (s.nine) add_norm_l1_9(s.nx, s.ny, phi, s.b, s.a, norm);
    else add_norm_l1_5(s.nx, s.ny, phi, s.b, s.a, norm);
}

// Rows of the fictitious volumes are NaN in a and b and must not be read; their
// values of phi enter the residuals of the real volumes beside them.
TEST(Norms, AddsL1OfRealRowResiduals) {
    for (bool nine : {true, false}) {
        System s = boundary_system(6, 5, nine, 61);
        for (int j = 1; j <= s.ny; ++j)
            for (int i = 1; i <= s.nx; ++i)
                if (!is_real(s, i, j)) {
                    const int np = npij(s.nx, i, j);
                    for (int k = 1; k <= (nine ? 9 : 5); ++k) s.a(np, k) = nan;
                    s.b(np) = nan;
                }
        Field phi(s.nxy);
        for (int np = 1; np <= s.nxy; ++np) phi(np) = std::sin(0.7 * np);
        const std::vector<double> A = dense(s, true);
        double expected = 2.5;
        for (int j = 2; j < s.ny; ++j)
            for (int i = 2; i < s.nx; ++i) {
                const int np = npij(s.nx, i, j);
                double r = -s.b(np);
                for (int c = 0; c < s.nxy; ++c) r += A[static_cast<std::size_t>(np - 1) * s.nxy + c] * phi.d[c];
                expected += std::fabs(r);
            }
        double norm = 2.5;
        add_norm(s, phi, norm);
        // A rearranged sum.
        EXPECT_NEAR(norm, expected, 1e-12 * expected);
    }
}

TEST(Norms, NoRealVolumeLeavesNormUnchanged) {
    for (bool nine : {true, false})
        for (auto [nx, ny] : {std::pair{2, 6}, std::pair{6, 2}, std::pair{1, 1}}) {
            System s = empty_system(nx, ny, nine);
            s.a.fill(nan);
            s.b.fill(nan);
            const Field phi(s.nxy, nan);
            double norm = 0.75;
            add_norm(s, phi, norm);
            EXPECT_EQ(norm, 0.75);
        }
}

TEST(Norms, NotANumberResidualGivesNotANumberNorm) {
    for (bool nine : {true, false}) {
        const System s = boundary_system(6, 5, nine, 62);
        Field phi(s.nxy, 1.0);
        phi(npij(s.nx, 3, 3)) = nan;
        double norm = 0.0;
        add_norm(s, phi, norm);
        EXPECT_TRUE(std::isnan(norm));
    }
}

}  // namespace
}  // namespace kalnoz::test
