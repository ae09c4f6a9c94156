#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/mixing.hpp"
#include "equations/density.hpp"

namespace kalnoz {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Only a velocity that compares below zero is negative.
TEST(UpwindSign, NegativeOnlyBelowZero) {
    struct Case {
        double Uf, a;
    };
    const Case cases[] = {{2.5, 0.5},  {-2.5, -0.5}, {0.0, 0.5},  {-0.0, 0.5},
                          {nan, 0.5},  {-nan, 0.5},  {inf, 0.5},  {-inf, -0.5},
                          {-1e-300, -0.5}, {1e-300, 0.5}};
    for (const Case& c : cases) EXPECT_EQ(upwind_sign(c.Uf), c.a) << "Uf=" << c.Uf;
}

// Face value between P = 2 and Nb = 10 for each direction and beta: upwind at
// beta = 0, the mean at beta = 1, a quarter of the way at 0.5, and beta
// outside 0..1 extrapolates linearly.
TEST(MixFace, UpwindPlusBetaStepTowardsCentral) {
    struct Case {
        double a, beta, phi;
    };
    const Case cases[] = {
        {0.5, 0.0, 2.0},  {-0.5, 0.0, 10.0}, {0.5, 1.0, 6.0},   {-0.5, 1.0, 6.0},
        {0.5, 0.5, 4.0},  {-0.5, 0.5, 8.0},  {0.5, 1.5, 8.0},   {-0.5, -0.5, 12.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mix_face(c.a, c.beta, 2.0, 10.0), c.phi) << "a=" << c.a << " beta=" << c.beta;
}

TEST(Density, EquationOfStateInEveryVolume) {
    const int nx = 4, ny = 3;
    Field p(nx * ny), T(nx * ny), ro(nx * ny, -1.0);
    for (int np = 1; np <= nx * ny; ++np) {
        T(np) = 250.0 + 50.0 * (np % 3);   // 250, 300, 350 K
        p(np) = 287.0 * T(np) * 0.5 * np;  // ro = np/2 with Rg = 287
    }
    p(npij(nx, 1, 1)) = 0.0;  // a corner at zero pressure and temperature:
    T(npij(nx, 1, 1)) = 0.0;  // 0/0, passed on as arithmetic gives it
    get_density(nx, ny, 287.0, p, T, ro);
    EXPECT_TRUE(std::isnan(ro(1)));
    for (int np = 2; np <= nx * ny; ++np) EXPECT_DOUBLE_EQ(ro(np), 0.5 * np) << "np=" << np;
}

// ro(np) = np makes every face value a closed form: an east face gets
// np + 0.5*beta downwind of a non-negative velocity and np + 1 - 0.5*beta
// for a negative one; a north face the same steps times nx.
TEST(FaceDensity, MixingRuleOnEveryFaceUntouchedElementsKept) {
    const int nx = 5, ny = 4, nxy = nx * ny;
    Field ro(nxy), Uce(nxy), Vcn(nxy);
    const double signs[5] = {1.0, -1.0, 0.0, -0.0, nan};
    for (int np = 1; np <= nxy; ++np) {
        ro(np) = np;
        Uce(np) = signs[np % 5];
        Vcn(np) = signs[(np + 2) % 5];
    }
    for (double beta : {0.0, 0.5, 1.0, 0.3}) {
        const std::string at = "beta=" + std::to_string(beta);
        constexpr double untouched = -9.0;
        Field roe(nxy, untouched), ron(nxy, untouched);
        get_density_at_faces(nx, ny, beta, ro, Uce, Vcn, roe, ron);
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= nx; ++i) {
                const int np = npij(nx, i, j);
                const double step_e = (Uce(np) < 0.0) ? 1.0 - 0.5 * beta : 0.5 * beta;
                const double step_n = (Vcn(np) < 0.0) ? 1.0 - 0.5 * beta : 0.5 * beta;
                const bool east = j >= 2 && j <= ny - 1 && i <= nx - 1;
                const bool north = i >= 2 && i <= nx - 1 && j <= ny - 1;
                const std::string where = at + " i=" + std::to_string(i) + " j=" + std::to_string(j);
                EXPECT_NEAR(roe(np), east ? np + step_e : untouched, 1e-13) << "east " << where;
                EXPECT_NEAR(ron(np), north ? np + nx * step_n : untouched, 1e-13) << "north " << where;
            }
    }
}

TEST(FaceDensity, UniformDensityStaysUniform) {
    const int nx = 4, ny = 4, nxy = nx * ny;
    Field ro(nxy, 1.25), Uce(nxy), Vcn(nxy), roe(nxy), ron(nxy);
    for (int np = 1; np <= nxy; ++np) {
        Uce(np) = (np % 2) ? 3.0 : -3.0;
        Vcn(np) = (np % 3) ? -1.0 : 1.0;
    }
    get_density_at_faces(nx, ny, 0.7, ro, Uce, Vcn, roe, ron);
    EXPECT_EQ(roe(npij(nx, 1, 2)), 1.25);
    EXPECT_EQ(roe(npij(nx, 2, 3)), 1.25);
    EXPECT_EQ(ron(npij(nx, 2, 1)), 1.25);
    EXPECT_EQ(ron(npij(nx, 3, 3)), 1.25);
}

}  // namespace
}  // namespace kalnoz
