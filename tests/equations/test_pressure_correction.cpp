#include <cmath>

#include "coupling_fixture.hpp"
#include "equations/pressure_correction.hpp"

namespace kalnoz {
namespace {

using namespace coupling_test;

Matrix run_pl_coefficients(Case &c) {
    Matrix apl(c.nxy(), 5, kUntouched);
    get_pl_coefficients(c.nx, c.ny, c.s("dt"), c.f("rp"), c.f("re"), c.f("rn"), c.f("Jp"), c.f("Uce"), c.f("Vcn"),
                        c.f("ro"), c.f("g"), c.f("de"), c.f("dn"), apl);
    return apl;
}

Field run_pl_source(Case &c, double beta, const Field &ro1, const Field &ro2) {
    Field bp(c.nxy(), kUntouched);
    get_pl_source(c.nx, c.ny, beta, c.s("dt"), c.f("rp"), c.f("re"), c.f("rn"), c.f("Jp"), ro1, ro2, c.f("roa"),
                  c.f("Ucea"), c.f("Uce"), c.f("Vcna"), c.f("Vcn"), bp);
    return bp;
}

// ---------------------------------------------------------------- matrix

TEST(PressureCorrectionCoefficients, SkewedGridMatchesReferenceAndLeavesFictitiousRows) {
    Case c = load_reference_inputs();
    expect_reference(run_pl_coefficients(c), reference("plcoef", "apl"), "apl");
}

// Flow everywhere towards east and north: each face takes the density of its
// west or south volume, and the neighbour downstream keeps only its d-term.
TEST(PressureCorrectionCoefficients, AllForwardFlowGivesTheUpwindForm) {
    Case c = load_reference_inputs();
    for (double &U : c.f("Uce").d) U = std::fabs(U) + 1.0;
    for (double &V : c.f("Vcn").d) V = std::fabs(V) + 1.0;
    const Matrix apl = run_pl_coefficients(c);
    const Field &re = c.f("re"), &rn = c.f("rn"), &rp = c.f("rp"), &Jp = c.f("Jp"), &g = c.f("g");
    const Field &Uce = c.f("Uce"), &Vcn = c.f("Vcn"), &ro = c.f("ro"), &de = c.f("de"), &dn = c.f("dn");
    const double dt = c.s("dt");
    for (int j = 2; j <= c.ny - 1; ++j)
        for (int i = 2; i <= c.nx - 1; ++i) {
            const int P = npij(c.nx, i, j), W = P - 1, S = P - c.nx;
            const double centre = g(P) * (rp(P) / (Jp(P) * dt) + re(P) * Uce(P) + rn(P) * Vcn(P)) +
                                  re(P) * de(P) * ro(P) + re(W) * de(W) * ro(W) + rn(P) * dn(P) * ro(P) +
                                  rn(S) * dn(S) * ro(S);
            const double e = -re(P) * de(P) * ro(P), n = -rn(P) * dn(P) * ro(P);
            const double w = -re(W) * (g(W) * Uce(W) + de(W) * ro(W));
            const double s = -rn(S) * (g(S) * Vcn(S) + dn(S) * ro(S));
            EXPECT_NEAR(apl(P, c5::P), centre, 1e-12 * std::fabs(centre)) << "P = " << P;
            EXPECT_NEAR(apl(P, c5::E), e, 1e-12 * std::fabs(e)) << "P = " << P;
            EXPECT_NEAR(apl(P, c5::N), n, 1e-12 * std::fabs(n)) << "P = " << P;
            EXPECT_NEAR(apl(P, c5::W), w, 1e-12 * std::fabs(w)) << "P = " << P;
            EXPECT_NEAR(apl(P, c5::S), s, 1e-12 * std::fabs(s)) << "P = " << P;
        }
}

// With g = 0 the density does not respond to pl: the incompressible SIMPLEC
// matrix, each neighbour -radius*d*rho of its face, the centre minus their sum.
TEST(PressureCorrectionCoefficients, IncompressibleLimitCentreIsMinusNeighbourSum) {
    Case c = load_reference_inputs();
    c.f("g").fill(0.0);
    const Matrix apl = run_pl_coefficients(c);
    const Field &re = c.f("re"), &rn = c.f("rn"), &Uce = c.f("Uce"), &Vcn = c.f("Vcn"), &ro = c.f("ro");
    const Field &de = c.f("de"), &dn = c.f("dn");
    auto upwind = [](double U, double first, double second) { return U < 0.0 ? second : first; };
    for (int j = 2; j <= c.ny - 1; ++j)
        for (int i = 2; i <= c.nx - 1; ++i) {
            const int P = npij(c.nx, i, j), E = P + 1, W = P - 1, N = P + c.nx, S = P - c.nx;
            EXPECT_DOUBLE_EQ(apl(P, c5::E), -re(P) * de(P) * upwind(Uce(P), ro(P), ro(E)));
            EXPECT_DOUBLE_EQ(apl(P, c5::W), -re(W) * de(W) * upwind(Uce(W), ro(W), ro(P)));
            EXPECT_DOUBLE_EQ(apl(P, c5::N), -rn(P) * dn(P) * upwind(Vcn(P), ro(P), ro(N)));
            EXPECT_DOUBLE_EQ(apl(P, c5::S), -rn(S) * dn(S) * upwind(Vcn(S), ro(S), ro(P)));
            const double sum = apl(P, c5::S) + apl(P, c5::W) + apl(P, c5::E) + apl(P, c5::N);
            EXPECT_NEAR(apl(P, c5::P), -sum, 1e-12 * std::fabs(sum)) << "P = " << P;
        }
}

// The boundary faces as the boundary routines leave them: de = 0 at the inlet,
// dn = Vcn = 0 at the axis and the wall. The inlet neighbour keeps only the
// density carried in by the inflow; the axis and wall neighbours drop out.
TEST(PressureCorrectionCoefficients, InletAxisAndWallRowsKeepOnlyTheirNonZeroTerms) {
    Case c = load_reference_inputs();
    const int nx = c.nx, ny = c.ny;
    Field &de = c.f("de"), &dn = c.f("dn"), &Vcn = c.f("Vcn"), &Uce = c.f("Uce");
    for (int j = 2; j <= ny - 1; ++j) {
        de(npij(nx, 1, j)) = 0.0;
        Uce(npij(nx, 1, j)) = (j % 2 == 0) ? 40.0 : -15.0;  // inflow and backflow at the inlet
    }
    for (int i = 2; i <= nx - 1; ++i)
        for (int j : {1, ny - 1}) {
            dn(npij(nx, i, j)) = 0.0;
            Vcn(npij(nx, i, j)) = 0.0;
        }
    const Matrix apl = run_pl_coefficients(c);
    const Field &re = c.f("re"), &g = c.f("g");
    for (int j = 2; j <= ny - 1; ++j) {
        const int P = npij(nx, 2, j), W = P - 1;
        const double expected = Uce(W) < 0.0 ? 0.0 : -re(W) * g(W) * Uce(W);
        EXPECT_DOUBLE_EQ(apl(P, c5::W), expected) << "row " << j;
    }
    for (int i = 2; i <= nx - 1; ++i) {
        EXPECT_EQ(apl(npij(nx, i, 2), c5::S), 0.0) << "first real row, column " << i;
        EXPECT_EQ(apl(npij(nx, i, ny - 1), c5::N), 0.0) << "last real row, column " << i;
    }
}

// The sign of a face velocity picks the upwind density of the d-term; a zero of
// either sign counts as flow towards east: apl(P,E) = re*(g(E)*Uce*(0.5-s) - de*rho).
struct SignCase {
    double U;
    bool from_east;  // upwind density is ro(E)
};

class PressureCorrectionSigns : public ::testing::TestWithParam<SignCase> {};

TEST_P(PressureCorrectionSigns, EastFaceTakesTheUpwindDensity) {
    const SignCase sc = GetParam();
    Case c = uniform_case(5, 3, 0.1, 0.05);
    const int P = npij(5, 3, 2), E = P + 1;
    c.f("Uce")(P) = sc.U;
    c.f("ro").fill(1.0);
    c.f("ro")(E) = 3.0;
    c.f("g").fill(2.0);
    c.f("de").fill(0.25);
    c.scalar["dt"] = 1e-3;
    const Matrix apl = run_pl_coefficients(c);
    // By hand: rho = 3 from the east, 1 from P; g(E)*U*(0.5-s) = 2*U only for backflow.
    const double expected = sc.from_east ? (2.0 * sc.U - 0.25 * 3.0) : -0.25 * 1.0;
    EXPECT_EQ(apl(P, c5::E), expected) << "U = " << sc.U;
}

INSTANTIATE_TEST_SUITE_P(FaceVelocities, PressureCorrectionSigns,
                         ::testing::Values(SignCase{1.5, false}, SignCase{-1.5, true}, SignCase{0.0, false},
                                           SignCase{-0.0, false}));

// ---------------------------------------------------------------- source

TEST(PressureCorrectionSource, SkewedGridMatchesReferenceAndLeavesFictitiousVolumes) {
    Case c = load_reference_inputs();
    expect_reference(run_pl_source(c, c.s("beta"), c.f("ro"), c.f("ro2")), reference("plsource", "bp"),
                     "bp, two densities");
    expect_reference(run_pl_source(c, c.s("beta"), c.f("ro"), c.f("ro")), reference("plsource_same", "bp"),
                     "bp, ro twice");
}

TEST(PressureCorrectionSource, FluidAtRestHasNoImbalance) {
    Case c = load_reference_inputs();
    fill_all(c, {"Uce", "Ucea", "Vcn", "Vcna"}, 0.0);
    c.f("roa") = c.f("ro");
    const Field bp = run_pl_source(c, c.s("beta"), c.f("ro"), c.f("ro"));
    for (int j = 2; j <= c.ny - 1; ++j)
        for (int i = 2; i <= c.nx - 1; ++i) EXPECT_EQ(bp(npij(c.nx, i, j)), 0.0);
}

// One face carries flow, between P = (2,2) and E = (3,2) of a row of three real
// volumes, with ro(P) = 1, ro(E) = 2, re = 1, beta = 0.8. The density is taken
// upwind of the previous-level velocity Ucea whatever the sign of the new Uce,
// and the beta part 0.8*Ucea*s*(ro(E) - ro(P)) rides on Ucea. By hand:
//   Ucea = +3, Uce = -2: -( -2*1 + 0.8*3*0.5 )      =  0.8
//   Ucea = -3, Uce = +2: -(  2*2 + 0.8*(-3)*(-0.5)) = -5.2
//   Ucea = +0 or -0, Uce = 2: -(2*1 + 0)            = -2
struct UpwindCase {
    double Ucea, Uce, bpP;
};

class PressureCorrectionSourceUpwind : public ::testing::TestWithParam<UpwindCase> {};

TEST_P(PressureCorrectionSourceUpwind, DensityFollowsThePreviousLevelVelocity) {
    const UpwindCase uc = GetParam();
    Case c = uniform_case(5, 3, 0.1, 0.05);
    c.scalar["dt"] = 1e-3;
    const int P = npij(5, 2, 2), E = P + 1;
    Field &ro = c.f("ro");
    ro.fill(1.0);
    ro(E) = 2.0;
    c.f("roa") = ro;
    c.f("Ucea")(P) = uc.Ucea;
    c.f("Uce")(P) = uc.Uce;
    const Field bp = run_pl_source(c, 0.8, ro, ro);
    EXPECT_NEAR(bp(P), uc.bpP, 1e-15);
    EXPECT_NEAR(bp(E), -uc.bpP, 1e-15);  // what leaves P enters E
    EXPECT_EQ(bp(E + 1), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Faces, PressureCorrectionSourceUpwind,
                         ::testing::Values(UpwindCase{3.0, -2.0, 0.8}, UpwindCase{-3.0, 2.0, -5.2},
                                           UpwindCase{0.0, 2.0, -2.0}, UpwindCase{-0.0, 2.0, -2.0}));

// The transient part reads the second density alone: with no flow, bp does not
// depend on the first.
TEST(PressureCorrectionSource, TransientTakesTheSecondDensityAlone) {
    Case c = load_reference_inputs();
    fill_all(c, {"Uce", "Ucea", "Vcn", "Vcna"}, 0.0);
    const Field bp_a = run_pl_source(c, c.s("beta"), c.f("ro"), c.f("ro2"));
    const Field bp_b = run_pl_source(c, c.s("beta"), c.f("roa"), c.f("ro2"));
    const Field &ro2 = c.f("ro2"), &roa = c.f("roa"), &rp = c.f("rp"), &Jp = c.f("Jp");
    for (int j = 2; j <= c.ny - 1; ++j)
        for (int i = 2; i <= c.nx - 1; ++i) {
            const int P = npij(c.nx, i, j);
            const double want = -((ro2(P) - roa(P)) * rp(P) / (Jp(P) * c.s("dt")));
            EXPECT_NEAR(bp_a(P), want, 1e-12 * std::fabs(want));
            EXPECT_EQ(bp_a(P), bp_b(P));
        }
}

// The beta part reads the first density alone: the change of bp with beta is the
// same whatever the second density.
TEST(PressureCorrectionSource, BetaPartTakesTheFirstDensityAlone) {
    Case c = load_reference_inputs();
    const Field &ro = c.f("ro");
    const Field d_a = [&] {
        Field hi = run_pl_source(c, 0.9, ro, c.f("ro2")), lo = run_pl_source(c, 0.0, ro, c.f("ro2"));
        for (int np = 1; np <= c.nxy(); ++np) hi(np) -= lo(np);
        return hi;
    }();
    const Field d_b = [&] {
        Field hi = run_pl_source(c, 0.9, ro, c.f("roa")), lo = run_pl_source(c, 0.0, ro, c.f("roa"));
        for (int np = 1; np <= c.nxy(); ++np) hi(np) -= lo(np);
        return hi;
    }();
    double scale = 0.0;
    for (int np = 1; np <= c.nxy(); ++np) scale = std::max(scale, std::fabs(run_pl_source(c, 0.0, ro, ro)(np)));
    for (int j = 2; j <= c.ny - 1; ++j)
        for (int i = 2; i <= c.nx - 1; ++i) {
            const int P = npij(c.nx, i, j);
            EXPECT_NE(d_a(P), 0.0);
            EXPECT_NEAR(d_a(P), d_b(P), 1e-12 * scale) << "P = " << P;
        }
}

// A uniform density has no beta part for any beta: bp is minus the transient and
// the density times the net volume outflow.
class PressureCorrectionSourceUniform : public ::testing::TestWithParam<double> {};

TEST_P(PressureCorrectionSourceUniform, UniformDensityHasNoBetaPart) {
    const double beta = GetParam();
    Case c = load_reference_inputs();
    const double r = 1.2;
    c.f("ro").fill(r);
    const Field bp = run_pl_source(c, beta, c.f("ro"), c.f("ro"));
    const Field &re = c.f("re"), &rn = c.f("rn"), &Uce = c.f("Uce"), &Vcn = c.f("Vcn"), &roa = c.f("roa");
    const Field &rp = c.f("rp"), &Jp = c.f("Jp");
    for (int j = 2; j <= c.ny - 1; ++j)
        for (int i = 2; i <= c.nx - 1; ++i) {
            const int P = npij(c.nx, i, j), W = P - 1, S = P - c.nx;
            const double tr = (r - roa(P)) * rp(P) / (Jp(P) * c.s("dt"));
            const double out = re(P) * Uce(P) - re(W) * Uce(W) + rn(P) * Vcn(P) - rn(S) * Vcn(S);
            const double want = -tr - r * out;
            EXPECT_NEAR(bp(P), want,
                        1e-12 * (std::fabs(tr) + r * (std::fabs(re(P) * Uce(P)) + std::fabs(re(W) * Uce(W)) +
                                                      std::fabs(rn(P) * Vcn(P)) + std::fabs(rn(S) * Vcn(S)))))
                << "P = " << P << ", beta = " << beta;
        }
}

INSTANTIATE_TEST_SUITE_P(Betas, PressureCorrectionSourceUniform, ::testing::Values(0.0, 0.5, 1.0));

// ---------------------------------------------------------------- both

class PressureCorrectionSizes : public ::testing::TestWithParam<SizeCase> {};

// Only the rows of the real volumes are written, all five columns of the matrix
// and the source; 3 x 3 has a single real volume, 2 x n and n x 2 none.
TEST_P(PressureCorrectionSizes, WritesRealRowsOnly) {
    const auto [nx, ny] = GetParam();
    Case c = uniform_case(nx, ny, 0.1, 0.05);
    c.scalar["dt"] = 1e-3;
    c.f("ro").fill(1.0);
    c.f("g").fill(1e-5);
    c.f("de").fill(1e-6);
    c.f("dn").fill(1e-6);
    c.f("Uce").fill(10.0);
    c.f("Ucea").fill(10.0);
    const Matrix apl = run_pl_coefficients(c);
    Field col(c.nxy());
    for (int k = 1; k <= 5; ++k) {
        for (int np = 1; np <= c.nxy(); ++np) col(np) = apl(np, k);
        expect_written_where(
            col, nx, ny, [&](int i, int j) { return real_volume(nx, ny, i, j); }, "apl column " + std::to_string(k));
    }
    expect_written_where(
        run_pl_source(c, 0.5, c.f("ro"), c.f("ro")), nx, ny, [&](int i, int j) { return real_volume(nx, ny, i, j); },
        "bp");
}

INSTANTIATE_TEST_SUITE_P(GridSizes, PressureCorrectionSizes,
                         ::testing::Values(SizeCase{2, 5}, SizeCase{5, 2}, SizeCase{3, 3}, SizeCase{6, 4}), size_name);

}  // namespace
}  // namespace kalnoz
