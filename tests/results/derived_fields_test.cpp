#include "results/derived_fields.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace kalnoz {
namespace {

TEST(StreamFunction, SumsEastFaceMassFlowsFromTheAxisAndCopiesToTheBorder) {
    // 2 x 2 real volumes. re roe Uce = 2 * 0.5 * (i + 10 j) on the east faces
    // that are summed; the faces that must not enter hold 1e6.
    const int nx = 4, ny = 4;
    Field re(16, 2.0), roe(16, 0.5), Uce(16, 1.0e6), psi(16, -7.0);
    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 1; i <= nx - 1; ++i) Uce(npij(nx, i, j)) = i + 10.0 * j;
    }
    get_stream_function(nx, ny, re, roe, Uce, psi);
    // Row 2: 21, 22, 23 on the faces; row 3 adds 31, 32, 33. The inlet column
    // takes column 2, the exit column takes column 3, the axis and wall rows
    // their neighbours.
    const double expected[4][4] = {
        {22.0, 22.0, 23.0, 23.0},  // j = 1
        {22.0, 22.0, 23.0, 23.0},  // j = 2
        {54.0, 54.0, 56.0, 56.0},  // j = 3
        {54.0, 54.0, 56.0, 56.0},  // j = 4
    };
    for (int j = 1; j <= ny; ++j) {
        for (int i = 1; i <= nx; ++i) EXPECT_EQ(psi(npij(nx, i, j)), expected[j - 1][i - 1]) << i << ", " << j;
    }
}

TEST(StreamFunction, OneRealRowHasOneTermPerColumn) {
    const int nx = 3, ny = 3;
    Field re(9, 1.0), roe(9, 4.0), Uce(9, 1.0e6), psi(9);
    Uce(npij(nx, 1, 2)) = 0.25;
    Uce(npij(nx, 2, 2)) = 0.5;
    get_stream_function(nx, ny, re, roe, Uce, psi);
    for (int j = 1; j <= ny; ++j) {
        for (int i = 1; i <= nx; ++i) EXPECT_EQ(psi(npij(nx, i, j)), 2.0) << i << ", " << j;
    }
}

TEST(DerivedFields, MachNumberAndDensityInEveryVolume) {
    // u = 300, v = 400: u2 + v2 = 250000; gcp Rg T = 1.25 * 400 * 250 np,
    // so M = sqrt(2/np); p = 1e5 np gives ro = p / (T Rg) = 1.
    const int nx = 3, ny = 2, nxy = 6;
    const double Rg = 400.0;
    Field gcp(nxy, 1.25), u(nxy, 300.0), v(nxy, 400.0), p(nxy), T(nxy), M(nxy, -1.0), ro(nxy, -1.0);
    for (int np = 1; np <= nxy; ++np) {
        T(np) = 250.0 * np;
        p(np) = 1.0e5 * np;
    }
    get_mach_and_density(nx, ny, Rg, gcp, u, v, p, T, M, ro);
    for (int np = 1; np <= nxy; ++np) {
        // Both quotients are the real number 2/np rounded once.
        EXPECT_EQ(M(np), std::sqrt(2.0 / np)) << np;
        EXPECT_EQ(ro(np), 1.0) << np;
    }
}

TEST(DerivedFields, OneDimensionalDensityFromTheEquationOfState) {
    const int nx = 4;
    Field p1d(nx), T1d(nx), ro1d(nx);
    for (int i = 1; i <= nx; ++i) {
        p1d(i) = 8.0e5 / i;
        T1d(i) = 2000.0;
    }
    get_ro1d(nx, 400.0, p1d, T1d, ro1d);
    // Two roundings (p1d and the quotient) stand between ro1d and 1/i.
    for (int i = 1; i <= nx; ++i) EXPECT_NEAR(ro1d(i), 1.0 / i, 4e-16 / i) << i;
}

}  // namespace
}  // namespace kalnoz
