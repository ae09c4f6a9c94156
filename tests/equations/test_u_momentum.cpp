// The u-momentum system: coefficients and source of the real rows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "equations/momentum_fixture.hpp"

namespace kalnoz::test {
namespace {

// Rearranged sums: a few ulps of the magnitude of the terms.
constexpr double kRound = 1e-12;

double coefficient_scale(const std::array<double, 9>& row) {
    double s = 0.0;
    for (double a : row) s += std::abs(a);
    return s;
}

// The rows of every real volume of the skewed grids, against the values worked
// out independently from the fluxes (tests/data/momentum_reference.py). The
// planar grid has a wavy lower boundary, so the dilatation term that the first
// real row leaves out would show there; on the axisymmetric grid it would
// divide by the zero radius of the axis.
class UMomentumReference : public ::testing::TestWithParam<const char*> {};

TEST_P(UMomentumReference, RowsMatchTheFluxesOfEveryFace) {
    const ReferenceCase rc = load_reference(GetParam());
    const MomentumInputs& c = rc.in;
    MomentumOutputs o(c.nxy());
    run_u_coefficients(c, o.au);
    run_u_source(c, o.dcu, o.vsu, o.bu);
    ASSERT_EQ(rc.au.size(), static_cast<std::size_t>((c.nx - 2) * (c.ny - 2)));
    for (const auto& [np, row] : rc.au) {
        const double tol = kRound * coefficient_scale(row);
        for (int k = 1; k <= 9; ++k)
            EXPECT_NEAR(o.au(np, k), row[static_cast<std::size_t>(k - 1)], tol) << "np " << np << " column " << k;
    }
    ASSERT_EQ(rc.bu.size(), rc.au.size());
    for (const ExpectedSource& e : rc.bu) {
        EXPECT_NEAR(o.dcu(e.np), e.dc, kRound * e.dc_scale) << "np " << e.np;
        EXPECT_NEAR(o.vsu(e.np), e.vs, kRound * e.vs_scale) << "np " << e.np;
        EXPECT_NEAR(o.bu(e.np), e.b, kRound * e.b_scale) << "np " << e.np;
    }
}

INSTANTIATE_TEST_SUITE_P(SkewedGrids, UMomentumReference,
                         ::testing::Values("momentum_planar.dat", "momentum_axisym.dat"),
                         [](const auto& info) { return std::string(info.param).substr(9, 6); });

// Row sums: the cross parts cancel and the convective part of aP closes the
// neighbours, leaving T + X (viscous) or T (Euler).
TEST(UMomentumCoefficients, RowSumIsTransientPlusNormalStressShare) {
    for (const char* file : {"momentum_planar.dat", "momentum_axisym.dat"}) {
        for (int modvis : {1, 0}) {
            ReferenceCase rc = load_reference(file);
            MomentumInputs& c = rc.in;
            c.modvis = modvis;
            Matrix au(c.nxy(), 9, 0.0);
            run_u_coefficients(c, au);
            for (int j = 2; j <= c.ny - 1; ++j) {
                for (int i = 2; i <= c.nx - 1; ++i) {
                    const int np = npij(c.nx, i, j), w = np - 1, s = np - c.nx;
                    double expected = transient(c, np);
                    if (modvis != 0)
                        expected += c.rp(np) / 3.0 *
                                    (c.Je(np) * c.vle(np) * c.ye(np) * c.ye(np) + c.Je(w) * c.vle(w) * c.ye(w) * c.ye(w) +
                                     c.Jn(np) * c.vln(np) * c.yk(np) * c.yk(np) + c.Jn(s) * c.vln(s) * c.yk(s) * c.yk(s));
                    double scale = 0.0;
                    for (int k = 1; k <= 9; ++k) scale += std::abs(au(np, k));
                    EXPECT_NEAR(row_sum(au, np), expected, kRound * scale) << file << " modvis " << modvis << " np " << np;
                    if (modvis == 0) {
                        EXPECT_EQ(au(np, c9::SW), 0.0);
                        EXPECT_EQ(au(np, c9::SE), 0.0);
                        EXPECT_EQ(au(np, c9::NW), 0.0);
                        EXPECT_EQ(au(np, c9::NE), 0.0);
                    }
                }
            }
        }
    }
}

// Which neighbour takes the convective part, for each direction of the face
// velocities of the centre volume of a 3 x 3 rectangle (Euler, rho = 2, dx = dy = 1,
// dt = 0.5, so T = 4). u around the volume: P 10, E 13, W 8, N 11, S 6; beta = 0.5.
struct UpwindCase {
    const char* name;
    double Ue, Uw, Vn, Vs;           // Uce(e), Uce(w), Vcn(n), Vcn(s)
    double aE, aW, aN, aS, aP, dcu;  // worked out by hand
};

TEST(UMomentumCoefficients, UpwindNeighbourTakesTheConvectivePart) {
    const UpwindCase cases[] = {
        // Fe = 6, Fw = 2, Fn = 4, Fs = 1: all inflow from W and S.
        {"all positive", 3.0, 1.0, 2.0, 0.5, 0.0, -2.0, 0.0, -1.0, 7.0, -0.5 * (9.0 - 2.0 + 2.0 - 2.0)},
        // Fe = -6, Fw = -2, Fn = -4, Fs = -1: all inflow from E and N.
        {"all negative", -3.0, -1.0, -2.0, -0.5, -6.0, 0.0, -4.0, 0.0, 14.0, -0.5 * (9.0 - 2.0 + 2.0 - 2.0)},
        // Zero and negative zero count as positive: no convective part anywhere.
        {"zero faces", 0.0, -0.0, -0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 4.0, 0.0},
        // Fe = 6 out, Fw = -2 out, Fn = -4 in from N, Fs = 1 in from S.
        {"mixed", 3.0, -1.0, -2.0, 0.5, 0.0, 0.0, -4.0, -1.0, 9.0, -0.5 * (9.0 - 2.0 + 2.0 - 2.0)},
    };
    for (const UpwindCase& t : cases) {
        UniformState s;
        s.ro = 2.0;
        s.mu = 0.3;
        MomentumInputs c = uniform_rectangle(5, 5, 1.0, 1.0, false, s);
        c.modvis = 0;
        c.dt = 0.5;
        c.beta = 0.5;
        const int np = npij(c.nx, 3, 3);
        c.Uce(np) = t.Ue;
        c.Uce(np - 1) = t.Uw;
        c.Vcn(np) = t.Vn;
        c.Vcn(np - c.nx) = t.Vs;
        c.u(np) = 10.0;
        c.u(np + 1) = 13.0;
        c.u(np - 1) = 8.0;
        c.u(np + c.nx) = 11.0;
        c.u(np - c.nx) = 6.0;
        MomentumOutputs o(c.nxy());
        run_u_coefficients(c, o.au);
        run_u_source(c, o.dcu, o.vsu, o.bu);
        EXPECT_EQ(o.au(np, c9::E), t.aE) << t.name;
        EXPECT_EQ(o.au(np, c9::W), t.aW) << t.name;
        EXPECT_EQ(o.au(np, c9::N), t.aN) << t.name;
        EXPECT_EQ(o.au(np, c9::S), t.aS) << t.name;
        EXPECT_EQ(o.au(np, c9::P), t.aP) << t.name;
        EXPECT_EQ(o.dcu(np), t.dcu) << t.name;
    }
}

// A uniform flow on a uniform rectangle: the source is the transient term plus
// the explicit one-third normal stress, which equals X*u (no net effect on the
// row); pressure force, deferred correction and cross terms vanish.
TEST(UMomentumSource, UniformFlowOnRectangleLeavesTransientAndNormalStress) {
    for (bool axisym : {false, true}) {
        UniformState s{250.0, -40.0, 3.0e5, 1.7, 2.0e-3, 240.0, -35.0};
        const double dx = 0.02, dy = 0.01;
        MomentumInputs c = uniform_rectangle(6, 5, dx, dy, axisym, s);
        MomentumOutputs o(c.nxy());
        run_u_coefficients(c, o.au);
        run_u_source(c, o.dcu, o.vsu, o.bu);
        for (int j = 2; j <= c.ny - 1; ++j) {
            for (int i = 2; i <= c.nx - 1; ++i) {
                const int np = npij(c.nx, i, j);
                const double r = axisym ? (j - 1.5) * dy : 1.0;
                const double T = s.ro * r * dx * dy / c.dt;
                const double X = r / 3.0 * 2.0 * s.mu * dy / dx;  // only the east and west faces carry y_eta
                double scale = 0.0;
                for (int k = 1; k <= 9; ++k) scale += std::abs(o.au(np, k));
                EXPECT_NEAR(row_sum(o.au, np), T + X, kRound * scale) << "axisym " << axisym << " j " << j;
                EXPECT_EQ(o.dcu(np), 0.0);
                EXPECT_NEAR(o.vsu(np), X * s.u, kRound * X * s.u) << "axisym " << axisym << " j " << j;
                EXPECT_NEAR(o.bu(np), T * s.ua + X * s.u, kRound * (T * s.ua + X * s.u)) << "axisym " << axisym;
                for (int k : {c9::SW, c9::SE, c9::NW, c9::NE}) EXPECT_EQ(o.au(np, k), 0.0);  // orthogonal grid
            }
        }
        // Euler: the transient term alone.
        c.modvis = 0;
        run_u_source(c, o.dcu, o.vsu, o.bu);
        const int np = npij(c.nx, 3, 2);
        const double r = axisym ? 0.5 * dy : 1.0;
        const double T = s.ro * r * dx * dy / c.dt;
        EXPECT_NEAR(o.bu(np), T * s.ua, kRound * T * s.ua);
    }
}

// On the skewed planar grid a uniform u and v keep only the one-third normal
// stress, X*u with X from the row sum, and the metrics close around every cell
// so that a uniform pressure exerts no force.
TEST(UMomentumSource, UniformFlowOnSkewedGridGivesNormalStressOfTheRow) {
    ReferenceCase rc = load_reference("momentum_planar.dat");
    MomentumInputs& c = rc.in;
    c.u.fill(1.3);
    c.v.fill(-0.7);
    c.p.fill(5.0);
    MomentumOutputs o(c.nxy());
    run_u_coefficients(c, o.au);
    run_u_source(c, o.dcu, o.vsu, o.bu);
    for (int j = 2; j <= c.ny - 1; ++j) {
        for (int i = 2; i <= c.nx - 1; ++i) {
            const int np = npij(c.nx, i, j);
            const double T = transient(c, np);
            const double X = row_sum(o.au, np) - T;
            EXPECT_EQ(o.dcu(np), 0.0);
            EXPECT_NEAR(o.vsu(np), X * 1.3, kRound * (T + std::abs(X)));
            // The pressure terms, of size p times a face length (about 1), cancel.
            EXPECT_NEAR(o.bu(np), T * c.ua(np) + X * 1.3, kRound * (T * 2.0 + std::abs(X) * 1.3 + 40.0));
        }
    }
}

// modvis: any non-zero value gives the viscous coefficients; only 1 adds the
// viscous remainder to the source.
TEST(UMomentumSource, ViscousRemainderOnlyForModvisOne) {
    ReferenceCase rc = load_reference("momentum_axisym.dat");
    MomentumInputs& c = rc.in;
    MomentumOutputs viscous(c.nxy()), euler(c.nxy());
    c.modvis = 1;
    run_u_coefficients(c, viscous.au);
    run_u_source(c, viscous.dcu, viscous.vsu, viscous.bu);
    c.modvis = 0;
    run_u_coefficients(c, euler.au);
    run_u_source(c, euler.dcu, euler.vsu, euler.bu);
    for (int modvis : {2, -1}) {
        MomentumOutputs o(c.nxy());
        c.modvis = modvis;
        run_u_coefficients(c, o.au);
        run_u_source(c, o.dcu, o.vsu, o.bu);
        for (int np = 1; np <= c.nxy(); ++np) {
            for (int k = 1; k <= 9; ++k) EXPECT_EQ(o.au(np, k), viscous.au(np, k)) << "modvis " << modvis;
            EXPECT_EQ(o.bu(np), euler.bu(np)) << "modvis " << modvis;
            EXPECT_EQ(o.dcu(np), euler.dcu(np));
            EXPECT_EQ(o.vsu(np), MomentumOutputs::marker);
        }
    }
    EXPECT_EQ(euler.vsu(npij(c.nx, 3, 3)), MomentumOutputs::marker);
    EXPECT_NE(viscous.bu(npij(c.nx, 3, 3)), euler.bu(npij(c.nx, 3, 3)));
}

// Only the real rows are written: every element of a fictitious volume keeps
// what it held, and every element of a real one is overwritten.
TEST(UMomentumSystem, FictitiousRowsAreLeftAlone) {
    for (int modvis : {1, 0}) {
        ReferenceCase rc = load_reference("momentum_planar.dat");
        rc.in.modvis = modvis;
        const MomentumInputs& c = rc.in;
        MomentumOutputs o(c.nxy());
        run_u_coefficients(c, o.au);
        run_u_source(c, o.dcu, o.vsu, o.bu);
        for (int np = 1; np <= c.nxy(); ++np) {
            const bool real = is_real_volume(c.nx, c.ny, np);
            for (int k = 1; k <= 9; ++k) EXPECT_EQ(o.au(np, k) == MomentumOutputs::marker, !real) << np << " " << k;
            EXPECT_EQ(o.dcu(np) == MomentumOutputs::marker, !real) << np;
            EXPECT_EQ(o.bu(np) == MomentumOutputs::marker, !real) << np;
            EXPECT_EQ(o.vsu(np) == MomentumOutputs::marker, !real || modvis != 1) << np;
        }
    }
}

}  // namespace
}  // namespace kalnoz::test
