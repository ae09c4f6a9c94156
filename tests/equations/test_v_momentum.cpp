// The v-momentum system: coefficients and source of the real rows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "equations/momentum_fixture.hpp"

namespace kalnoz::test {
namespace {

// Rearranged sums: a few ulps of the magnitude of the terms.
constexpr double kRound = 1e-12;

double abs_sum(const Matrix& a, int np) {
    double s = 0.0;
    for (int k = 1; k <= 9; ++k) s += std::abs(a(np, k));
    return s;
}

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
    const ReferenceCase rc = load_reference(GetParam());
    const MomentumInputs& c = rc.in;
    MomentumOutputs o(c.nxy());
    run_v_coefficients(c, o.av);
    run_v_source(c, o.dcv, o.vsv, o.bv);
    ASSERT_EQ(rc.av.size(), static_cast<std::size_t>((c.nx - 2) * (c.ny - 2)));
    for (const auto& [np, row] : rc.av) {
        double scale = 0.0;
        for (double a : row) scale += std::abs(a);
        for (int k = 1; k <= 9; ++k)
            EXPECT_NEAR(o.av(np, k), row[static_cast<std::size_t>(k - 1)], kRound * scale)
                << "np " << np << " column " << k;
    }
    ASSERT_EQ(rc.bv.size(), rc.av.size());
    for (const ExpectedSource& e : rc.bv) {
        EXPECT_NEAR(o.dcv(e.np), e.dc, kRound * e.dc_scale) << "np " << e.np;
        EXPECT_NEAR(o.vsv(e.np), e.vs, kRound * e.vs_scale) << "np " << e.np;
        EXPECT_NEAR(o.bv(e.np), e.b, kRound * e.b_scale) << "np " << e.np;
    }
}

INSTANTIATE_TEST_SUITE_P(SkewedGrids, VMomentumReference,
                         ::testing::Values("momentum_planar.dat", "momentum_axisym.dat"),
                         [](const auto& info) { return std::string(info.param).substr(9, 6); });

// Row sums T + Xv + H (viscous) or T (Euler).
TEST(VMomentumCoefficients, RowSumIsTransientPlusNormalAndHoopStress) {
    for (const char* file : {"momentum_planar.dat", "momentum_axisym.dat"}) {
        for (int modvis : {1, 0}) {
            ReferenceCase rc = load_reference(file);
            MomentumInputs& c = rc.in;
            c.modvis = modvis;
            Matrix av(c.nxy(), 9, 0.0);
            run_v_coefficients(c, av);
            for (int j = 2; j <= c.ny - 1; ++j) {
                for (int i = 2; i <= c.nx - 1; ++i) {
                    const int np = npij(c.nx, i, j);
                    double expected = transient(c, np);
                    if (modvis != 0) expected += normal_stress_share(c, np) + hoop_stress(c, np);
                    EXPECT_NEAR(row_sum(av, np), expected, kRound * abs_sum(av, np))
                        << file << " modvis " << modvis << " np " << np;
                }
            }
        }
    }
}

// The v rows share the eight neighbour columns of the u rows; the centres differ
// by Xv + H - X, and in an Euler run the two systems are the same whatever coord.
TEST(VMomentumCoefficients, NeighbourColumnsAreThoseOfTheUSystem) {
    for (const char* file : {"momentum_planar.dat", "momentum_axisym.dat"}) {
        for (int modvis : {1, 0}) {
            ReferenceCase rc = load_reference(file);
            MomentumInputs& c = rc.in;
            c.modvis = modvis;
            for (int coord : {c.coord, 2}) {
                c.coord = coord;
                Matrix au(c.nxy(), 9, 0.0), av(c.nxy(), 9, 0.0);
                run_u_coefficients(c, au);
                run_v_coefficients(c, av);
                for (int j = 2; j <= c.ny - 1; ++j) {
                    for (int i = 2; i <= c.nx - 1; ++i) {
                        const int np = npij(c.nx, i, j);
                        const double tol = kRound * abs_sum(au, np);
                        for (int k = 1; k <= 9; ++k) {
                            if (k == c9::P) continue;
                            EXPECT_NEAR(av(np, k), au(np, k), tol) << file << " np " << np << " column " << k;
                        }
                        const double T = transient(c, np);
                        const double X = row_sum(au, np) - T;
                        const double extra = modvis != 0 ? normal_stress_share(c, np) + hoop_stress(c, np) - X : 0.0;
                        EXPECT_NEAR(av(np, c9::P) - au(np, c9::P), extra, tol) << file << " modvis " << modvis;
                    }
                }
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
        UniformState s{250.0, -40.0, 3.0e5, 1.7, 2.0e-3, 240.0, -35.0};
        const double dx = 0.02, dy = 0.01;
        MomentumInputs c = uniform_rectangle(6, 5, dx, dy, axisym, s);
        MomentumOutputs o(c.nxy());
        run_v_coefficients(c, o.av);
        run_v_source(c, o.dcv, o.vsv, o.bv);
        for (int j = 2; j <= c.ny - 1; ++j) {
            for (int i = 2; i <= c.nx - 1; ++i) {
                const int np = npij(c.nx, i, j);
                const double r = axisym ? (j - 1.5) * dy : 1.0;
                const double T = s.ro * r * dx * dy / c.dt;
                // Only the north and south faces carry x_csi; their radii are those of the faces.
                const double rns = axisym ? ((j - 1) * dy + (j - 2) * dy) : 2.0;
                const double Xv = s.mu * dx / dy * rns / 3.0;
                const double H = axisym ? 4.0 * s.mu * dx * dy / (3.0 * r) : 0.0;
                EXPECT_NEAR(row_sum(o.av, np), T + Xv + H, kRound * abs_sum(o.av, np)) << "axisym " << axisym;
                EXPECT_EQ(o.dcv(np), 0.0);
                EXPECT_NEAR(o.vsv(np), Xv * s.v, kRound * Xv * std::abs(s.v)) << "axisym " << axisym << " j " << j;
                EXPECT_NEAR(o.bv(np), T * s.va + Xv * s.v, kRound * (T * std::abs(s.va) + Xv * std::abs(s.v)));
                for (int k : {c9::SW, c9::SE, c9::NW, c9::NE}) EXPECT_EQ(o.av(np, k), 0.0);  // orthogonal grid
            }
        }
        c.modvis = 0;
        run_v_coefficients(c, o.av);
        run_v_source(c, o.dcv, o.vsv, o.bv);
        const int np = npij(c.nx, 3, 2);
        const double r = axisym ? 0.5 * dy : 1.0;
        const double T = s.ro * r * dx * dy / c.dt;
        EXPECT_NEAR(row_sum(o.av, np), T, kRound * abs_sum(o.av, np));
        EXPECT_NEAR(o.bv(np), T * s.va, kRound * T * std::abs(s.va));
    }
}

// On the skewed planar grid a uniform u and v keep only W1 = Xv*v, Xv from the
// row sum; a uniform pressure exerts no force.
TEST(VMomentumSource, UniformFlowOnSkewedGridGivesNormalStressOfTheRow) {
    ReferenceCase rc = load_reference("momentum_planar.dat");
    MomentumInputs& c = rc.in;
    c.u.fill(1.3);
    c.v.fill(-0.7);
    c.p.fill(5.0);
    MomentumOutputs o(c.nxy());
    run_v_coefficients(c, o.av);
    run_v_source(c, o.dcv, o.vsv, o.bv);
    for (int j = 2; j <= c.ny - 1; ++j) {
        for (int i = 2; i <= c.nx - 1; ++i) {
            const int np = npij(c.nx, i, j);
            const double T = transient(c, np);
            const double Xv = row_sum(o.av, np) - T;
            EXPECT_EQ(o.dcv(np), 0.0);
            EXPECT_NEAR(o.vsv(np), Xv * -0.7, kRound * (T + std::abs(Xv)));
            // The pressure terms, of size p times a face length (about 1), cancel.
            EXPECT_NEAR(o.bv(np), T * c.va(np) + Xv * -0.7, kRound * (T * 2.0 + std::abs(Xv) + 40.0));
        }
    }
}

// Only modvis = 1 adds the viscous remainder to the source.
TEST(VMomentumSource, ViscousRemainderOnlyForModvisOne) {
    ReferenceCase rc = load_reference("momentum_axisym.dat");
    MomentumInputs& c = rc.in;
    MomentumOutputs viscous(c.nxy()), euler(c.nxy());
    c.modvis = 1;
    run_v_source(c, viscous.dcv, viscous.vsv, viscous.bv);
    c.modvis = 0;
    run_v_source(c, euler.dcv, euler.vsv, euler.bv);
    for (int modvis : {2, -1}) {
        MomentumOutputs o(c.nxy());
        c.modvis = modvis;
        run_v_source(c, o.dcv, o.vsv, o.bv);
        for (int np = 1; np <= c.nxy(); ++np) {
            EXPECT_EQ(o.bv(np), euler.bv(np)) << "modvis " << modvis;
            EXPECT_EQ(o.dcv(np), euler.dcv(np));
            EXPECT_EQ(o.vsv(np), MomentumOutputs::marker);
        }
    }
    EXPECT_EQ(euler.vsv(npij(c.nx, 3, 3)), MomentumOutputs::marker);
    EXPECT_NE(viscous.bv(npij(c.nx, 3, 3)), euler.bv(npij(c.nx, 3, 3)));
}

// Only the real rows are written.
TEST(VMomentumSystem, FictitiousRowsAreLeftAlone) {
    for (int modvis : {1, 0}) {
        ReferenceCase rc = load_reference("momentum_axisym.dat");
        rc.in.modvis = modvis;
        const MomentumInputs& c = rc.in;
        MomentumOutputs o(c.nxy());
        run_v_coefficients(c, o.av);
        run_v_source(c, o.dcv, o.vsv, o.bv);
        for (int np = 1; np <= c.nxy(); ++np) {
            const bool real = is_real_volume(c.nx, c.ny, np);
            for (int k = 1; k <= 9; ++k) EXPECT_EQ(o.av(np, k) == MomentumOutputs::marker, !real) << np << " " << k;
            EXPECT_EQ(o.dcv(np) == MomentumOutputs::marker, !real) << np;
            EXPECT_EQ(o.bv(np) == MomentumOutputs::marker, !real) << np;
            EXPECT_EQ(o.vsv(np) == MomentumOutputs::marker, !real || modvis != 1) << np;
            if (real) {
                EXPECT_TRUE(std::isfinite(o.bv(np))) << np;
                EXPECT_TRUE(std::isfinite(o.av(np, c9::P))) << np;
            }
        }
    }
}

}  // namespace
}  // namespace kalnoz::test
