// The v-momentum system: coefficients and source of the real rows.
#include <gtest/gtest.h>

#include <cmath>

#include "equations/momentum_fixture.hpp"

namespace kalnoz::test {
namespace {

// Implicit normal-stress share, face radii, and hoop stress of a row, from their definitions.
double normal_stress_share(const MomentumInputs& c, int np) {
    const int w = np - 1, s = np - c.nx;
    return (c.re(np) * c.Je(np) * c.vle(np) * c.xe(np) * c.xe(np) + c.re(w) * c.Je(w) * c.vle(w) * c.xe(w) * c.xe(w) +
            c.rn(np) * c.Jn(np) * c.vln(np) * c.xk(np) * c.xk(np) + c.rn(s) * c.Jn(s) * c.vln(s) * c.xk(s) * c.xk(s)) /
           3.0;
}
double hoop_stress(const MomentumInputs& c, int np) {
    return c.coord * (4.0 / 3.0) * c.vlp(np) / (c.rp(np) * c.rp(np)) * (c.rp(np) / c.Jp(np));
}

// The rows of every real volume of the skewed grids, against the values worked
// out independently from the fluxes (tests/data/momentum_reference.py); the
// first real row keeps all four face terms of the v source.
class VMomentumReference : public ::testing::TestWithParam<const char*> {};

TEST_P(VMomentumReference, RowsMatchTheFluxesOfEveryFace) {
    expect_rows_match_reference(load_reference(GetParam()), Component::v);
}

INSTANTIATE_TEST_SUITE_P(SkewedGrids, VMomentumReference, ::testing::ValuesIn(kSkewedFiles), skewed_grid_name);

// Row sums T + Xv + H (viscous) or T (Euler).
TEST(VMomentumCoefficients, RowSumIsTransientPlusNormalAndHoopStress) {
    for (const ReferenceCase& rc : skewed_runs()) {
        const MomentumInputs& c = rc.in;
        const Matrix av = coefficients(c, Component::v);
        for (const Volume& vol : real_volumes(c)) {
            const int np = vol.np;
            double expected = transient(c, np);
            if (c.modvis != 0) expected += normal_stress_share(c, np) + hoop_stress(c, np);
            EXPECT_NEAR(row_sum(av, np), expected, kRound * abs_sum(av, np))
                << rc.file << " modvis " << c.modvis << " np " << np;
        }
    }
}

// The v rows share the eight neighbour columns of the u rows; the centres differ
// by Xv + H - X, and in an Euler run the two systems are the same whatever coord.
TEST(VMomentumCoefficients, NeighbourColumnsAreThoseOfTheUSystem) {
    for (ReferenceCase& rc : skewed_runs()) {
        MomentumInputs& c = rc.in;
        for (int coord : {c.coord, 2}) {
            c.coord = coord;
            const Matrix au = coefficients(c, Component::u), av = coefficients(c, Component::v);
            for (const Volume& vol : real_volumes(c)) {
                const int np = vol.np;
                const double tol = kRound * abs_sum(au, np);
                for (int k = 1; k <= 9; ++k) {
                    if (k == c9::P) continue;
                    EXPECT_NEAR(av(np, k), au(np, k), tol) << rc.file << " np " << np << " column " << k;
                }
                const double T = transient(c, np);
                const double X = row_sum(au, np) - T;
                const double extra = c.modvis != 0 ? normal_stress_share(c, np) + hoop_stress(c, np) - X : 0.0;
                EXPECT_NEAR(av(np, c9::P) - au(np, c9::P), extra, tol) << rc.file << " modvis " << c.modvis;
            }
        }
    }
}

// coord enters the hoop stress as a number: with radii 1.0 on a unit square
// grid (J = 1) and mu = 0.3, H = 4*coord*mu/(3*J) = 0.4*coord.
TEST(VMomentumCoefficients, HoopStressScalesWithCoord) {
    UniformState s{1.0, 0.5, 1.0e5, 1.2, 0.3, 1.0, 0.5};
    MomentumInputs c = uniform_rectangle(5, 5, 1.0, 1.0, false, s);
    Matrix av0(c.nxy(), 9), av(c.nxy(), 9);
    c.coord = 0;
    run_v_coefficients(c, av0);
    for (int coord : {1, 2}) {
        c.coord = coord;
        run_v_coefficients(c, av);
        for (int np : {npij(c.nx, 2, 2), npij(c.nx, 3, 3), npij(c.nx, 4, 4)})
            EXPECT_NEAR(av(np, c9::P) - av0(np, c9::P), 0.4 * coord, kRound * abs_sum(av, np)) << "coord " << coord;
    }
}

// coord enters the v/r share of the dilatation as a number too: with radii 1.0
// and a non-uniform viscosity it is the only part of vsv that coord changes,
// linearly.
TEST(VMomentumSource, DilatationShareScalesWithCoord) {
    ReferenceCase rc = load_reference("momentum_planar.dat");
    MomentumInputs& c = rc.in;
    MomentumOutputs o0(c.nxy()), o1(c.nxy()), o2(c.nxy());
    c.coord = 0;
    run_v_source(c, o0.dcv, o0.vsv, o0.bv);
    c.coord = 1;
    run_v_source(c, o1.dcv, o1.vsv, o1.bv);
    c.coord = 2;
    run_v_source(c, o2.dcv, o2.vsv, o2.bv);
    for (const ExpectedSource& e : rc.bv) {
        const double d1 = o1.vsv(e.np) - o0.vsv(e.np), d2 = o2.vsv(e.np) - o0.vsv(e.np);
        EXPECT_GT(std::abs(d1), 1e-6 * e.vs_scale) << e.np;
        EXPECT_NEAR(d2, 2.0 * d1, kRound * e.vs_scale) << e.np;
        EXPECT_EQ(o2.dcv(e.np), o0.dcv(e.np));
    }
}

// A uniform flow on a uniform rectangle: the source is the transient term plus
// the explicit one-third normal stress Xv*v; pressure force, deferred correction,
// the u terms and the v/r dilatation share vanish.
TEST(VMomentumSource, UniformFlowOnRectangleLeavesTransientAndNormalStress) {
    for (bool axisym : {false, true}) {
        SCOPED_TRACE(axisym ? "axisymmetric" : "planar");
        UniformFlowRectangle f(axisym);
        MomentumOutputs o(f.c.nxy());
        run_system(f.c, Component::v, o);
        for (const Volume& vol : real_volumes(f.c)) {
            const int j = vol.j;
            const double r = f.r(j), T = f.T(j), dx = f.dx, dy = f.dy, mu = f.s.mu;
            // Only the north and south faces carry x_csi; their radii are those of the faces.
            const double rns = axisym ? ((j - 1) * dy + (j - 2) * dy) : 2.0;
            const double Xv = mu * dx / dy * rns / 3.0;
            const double H = axisym ? 4.0 * mu * dx * dy / (3.0 * r) : 0.0;
            expect_uniform_flow_row(outputs_of(o, Component::v), vol.np, T + Xv + H, T, Xv, f.s.v, f.s.va);
        }
        f.c.modvis = 0;
        run_system(f.c, Component::v, o);
        const int np = npij(f.c.nx, 3, 2);
        const double T = f.T(2);
        EXPECT_NEAR(row_sum(o.av, np), T, kRound * abs_sum(o.av, np));
        EXPECT_NEAR(o.bv(np), T * f.s.va, kRound * T * std::abs(f.s.va));
    }
}

// On the skewed planar grid a uniform u and v keep only W1 = Xv*v, Xv from the
// row sum; a uniform pressure exerts no force.
TEST(VMomentumSource, UniformFlowOnSkewedGridGivesNormalStressOfTheRow) {
    expect_skewed_uniform_flow_rows(Component::v, 1.0);
}

// Only modvis = 1 adds the viscous remainder to the source.
TEST(VMomentumSource, ViscousRemainderOnlyForModvisOne) {
    expect_viscous_remainder_only_for_modvis_one(Component::v);
}

// Only the real rows are written.
TEST(VMomentumSystem, FictitiousRowsAreLeftAlone) {
    for (int modvis : {1, 0}) {
        const ReferenceCase rc = load_reference("momentum_axisym.dat", modvis);
        const MomentumOutputs o = expect_only_real_rows_written(rc.in, Component::v);
        for (const Volume& vol : real_volumes(rc.in)) {
            EXPECT_TRUE(std::isfinite(o.bv(vol.np))) << vol.np;
            EXPECT_TRUE(std::isfinite(o.av(vol.np, c9::P))) << vol.np;
        }
    }
}

}  // namespace
}  // namespace kalnoz::test
