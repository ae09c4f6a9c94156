// The u-momentum system: coefficients and source of the real rows.
#include <gtest/gtest.h>

#include "equations/momentum_fixture.hpp"

namespace kalnoz::test {
namespace {

// The rows of every real volume of the skewed grids, against the values worked
// out independently from the fluxes (tests/data/momentum_reference.py). The
// planar grid has a wavy lower boundary, so the dilatation term that the first
// real row leaves out would show there; on the axisymmetric grid it would
// divide by the zero radius of the axis.
class UMomentumReference : public ::testing::TestWithParam<const char*> {};

TEST_P(UMomentumReference, RowsMatchTheFluxesOfEveryFace) {
    expect_rows_match_reference(load_reference(GetParam()), Component::u);
}

INSTANTIATE_TEST_SUITE_P(SkewedGrids, UMomentumReference, ::testing::ValuesIn(kSkewedFiles), skewed_grid_name);

// Row sums: the cross parts cancel and the convective part of aP closes the
// neighbours, leaving T + X (viscous) or T (Euler).
TEST(UMomentumCoefficients, RowSumIsTransientPlusNormalStressShare) {
    for (const ReferenceCase& rc : skewed_runs()) {
        const MomentumInputs& c = rc.in;
        const Matrix au = coefficients(c, Component::u);
        for (const Volume& vol : real_volumes(c)) {
            const int np = vol.np, w = np - 1, s = np - c.nx;
            double expected = transient(c, np);
            if (c.modvis != 0)
                expected += c.rp(np) / 3.0 *
                            (c.Je(np) * c.vle(np) * c.ye(np) * c.ye(np) + c.Je(w) * c.vle(w) * c.ye(w) * c.ye(w) +
                             c.Jn(np) * c.vln(np) * c.yk(np) * c.yk(np) + c.Jn(s) * c.vln(s) * c.yk(s) * c.yk(s));
            EXPECT_NEAR(row_sum(au, np), expected, kRound * abs_sum(au, np))
                << rc.file << " modvis " << c.modvis << " np " << np;
            if (c.modvis == 0) {
                EXPECT_EQ(au(np, c9::SW), 0.0);
                EXPECT_EQ(au(np, c9::SE), 0.0);
                EXPECT_EQ(au(np, c9::NW), 0.0);
                EXPECT_EQ(au(np, c9::NE), 0.0);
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
        SCOPED_TRACE(axisym ? "axisymmetric" : "planar");
        UniformFlowRectangle f(axisym);
        MomentumOutputs o(f.c.nxy());
        run_system(f.c, Component::u, o);
        for (const Volume& vol : real_volumes(f.c)) {
            const double T = f.T(vol.j);
            const double X = f.r(vol.j) / 3.0 * 2.0 * f.s.mu * f.dy / f.dx;  // only the east and west faces carry y_eta
            expect_uniform_flow_row(outputs_of(o, Component::u), vol.np, T + X, T, X, f.s.u, f.s.ua);
        }
        // Euler: the transient term alone.
        f.c.modvis = 0;
        run_u_source(f.c, o.dcu, o.vsu, o.bu);
        const double T = f.T(2);
        EXPECT_NEAR(o.bu(npij(f.c.nx, 3, 2)), T * f.s.ua, kRound * T * f.s.ua);
    }
}

// On the skewed planar grid a uniform u and v keep only the one-third normal
// stress, X*u with X from the row sum, and the metrics close around every cell
// so that a uniform pressure exerts no force.
TEST(UMomentumSource, UniformFlowOnSkewedGridGivesNormalStressOfTheRow) {
    expect_skewed_uniform_flow_rows(Component::u, 1.3);
}

// modvis: any non-zero value gives the viscous coefficients; only 1 adds the
// viscous remainder to the source.
TEST(UMomentumSource, ViscousRemainderOnlyForModvisOne) {
    expect_viscous_remainder_only_for_modvis_one(Component::u);
    ReferenceCase rc = load_reference("momentum_axisym.dat", 1);
    MomentumInputs& c = rc.in;
    Matrix viscous(c.nxy(), 9, MomentumOutputs::marker);
    run_u_coefficients(c, viscous);
    for (int modvis : {2, -1}) {
        Matrix au(c.nxy(), 9, MomentumOutputs::marker);
        c.modvis = modvis;
        run_u_coefficients(c, au);
        for (int np = 1; np <= c.nxy(); ++np)
            for (int k = 1; k <= 9; ++k) EXPECT_EQ(au(np, k), viscous(np, k)) << "modvis " << modvis;
    }
}

// Only the real rows are written: every element of a fictitious volume keeps
// what it held, and every element of a real one is overwritten.
TEST(UMomentumSystem, FictitiousRowsAreLeftAlone) {
    for (int modvis : {1, 0})
        expect_only_real_rows_written(load_reference("momentum_planar.dat", modvis).in, Component::u);
}

}  // namespace
}  // namespace kalnoz::test
