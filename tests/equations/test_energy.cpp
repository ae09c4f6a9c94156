/*
 * Checks the assembly of the nine-coefficient temperature equation in three ways: against stored
 * reference values, against row identities that follow from the equation, and on small grids for
 * which rows get written. Each test prepares a Case, edits its inputs where needed, then calls
 * run_energy, which returns a new matrix and source. Edits must come before that call, because the
 * expected values are computed afterwards from the same Case. transient() restates the time term
 * on its own, so a change to that term in the solver must be mirrored there.
 */
#include <cmath>

#include "coupling_fixture.hpp"
#include "equations/energy.hpp"

namespace kalnoz {
namespace {

using namespace coupling_test;

// Both members start at kUntouched, so an element the routine skipped can be told from one it
// computed as zero.
struct EnergyOut {
    Matrix aT;
    Field bv;
    explicit EnergyOut(int nxy) : aT(nxy, 9, kUntouched), bv(nxy, kUntouched) {}
};

// Planar runs have radii 1.0 everywhere; the axisymmetric ones the grid's radii.
EnergyOut run_energy(Case& c, int coord, int modvis, bool planar) {
    // Must live until the call below returns, since the planar radii are references to it.
    Field one(c.nxy(), 1.0);
    const Field& rp = planar ? one : c.f("rp");
    const Field& re = planar ? one : c.f("re");
    const Field& rn = planar ? one : c.f("rn");
    EnergyOut o(c.nxy());
    get_T_coefficients_and_source(c.nx, c.ny, coord, modvis, c.s("beta"), c.s("dt"), rp, re, rn, c.f("xe"), c.f("ye"),
                                  c.f("xk"), c.f("yk"), c.f("alphae"), c.f("betae"), c.f("betan"), c.f("gamman"),
                                  c.f("Jp"), c.f("Je"), c.f("Jn"), c.f("roe"), c.f("ron"), c.f("roa"), c.f("p"),
                                  c.f("pa"), c.f("cp"), c.f("vlp"), c.f("ke"), c.f("kn"), c.f("Uce"), c.f("Vcn"),
                                  c.f("u"), c.f("v"), c.f("T"), c.f("Ta"), o.aT, o.bv);
    return o;
}

// The part of the centre coefficient that comes from the time derivative, cp*roa*r/(Jp*dt). The
// planar flag must be the one given to run_energy, or the radius differs from the assembled one.
double transient(Case& c, int P, bool planar) {
    const double r = planar ? 1.0 : c.f("rp")(P);
    return c.f("cp")(P) * c.f("roa")(P) * r / (c.f("Jp")(P) * c.s("dt"));
}

// coord reaches the routine while planar only picks the radii here, so the two must be set
// consistently: 1 with false, 0 with true.
struct BranchCase {
    const char* name;  // case of the reference values
    int coord, modvis;
    bool planar;
};

class EnergyBranches : public ::testing::TestWithParam<BranchCase> {};

TEST_P(EnergyBranches, SkewedGridMatchesReferenceAndLeavesFictitiousRows) {
    const BranchCase b = GetParam();
    Case c = load_reference_inputs();
    const EnergyOut o = run_energy(c, b.coord, b.modvis, b.planar);
    expect_reference(o.aT, reference(b.name, "aT"), std::string(b.name) + " aT");
    expect_reference(o.bv, reference(b.name, "bv"), std::string(b.name) + " bv");
}

// The corner coefficients add up to zero and the cross parts of opposite
// neighbours cancel, so every row sums to its transient coefficient.
TEST_P(EnergyBranches, EveryRowSumsToTheTransientCoefficient) {
    const BranchCase b = GetParam();
    Case c = load_reference_inputs();
    const EnergyOut o = run_energy(c, b.coord, b.modvis, b.planar);
    for (int j = 2; j <= c.ny - 1; ++j)
        for (int i = 2; i <= c.nx - 1; ++i) {
            const int P = npij(c.nx, i, j);
            // Large coefficients of opposite sign cancel in sum, so its rounding error scales with
            // their magnitudes, gathered in size. For example 1000 and -999 sum to 1, but are
            // allowed an error of 1e-13 * 1999.
            double sum = 0.0, size = 0.0;
            for (int k = 1; k <= 9; ++k) {
                sum += o.aT(P, k);
                size += std::fabs(o.aT(P, k));
            }
            EXPECT_NEAR(sum, transient(c, P, b.planar), 1e-13 * size) << b.name << " P = " << P;
        }
}

// The names serve twice, as keys of the reference values and as test name suffixes, so they must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Runs, EnergyBranches,
                         ::testing::Values(BranchCase{"energy_axi_viscous", 1, 1, false},
                                           BranchCase{"energy_axi_euler", 1, 0, false},
                                           BranchCase{"energy_planar_viscous", 0, 2, true},
                                           BranchCase{"energy_planar_euler", 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A gas at rest with a steady pressure: the source is the previous level alone,
// At*Ta, and T = Ta satisfies every interior row of an Euler run.
TEST(EnergyEquation, EulerGasAtRestKeepsThePreviousTemperature) {
    Case c = load_reference_inputs();
    fill_all(c, {"u", "v", "Uce", "Vcn"}, 0.0);
    // Equal pressure levels remove the pressure's time change from the source; the zero velocities
    // above remove its transport.
    c.f("pa") = c.f("p");
    const EnergyOut o = run_energy(c, 1, 0, false);
    const Field& Ta = c.f("Ta");
    for (int j = 2; j <= c.ny - 1; ++j)
        for (int i = 2; i <= c.nx - 1; ++i) {
            const int P = npij(c.nx, i, j);
            const double At = transient(c, P, false);
            EXPECT_DOUBLE_EQ(o.bv(P), At * Ta(P));
            for (int k : {c9::SW, c9::SE, c9::NW, c9::NE}) EXPECT_EQ(o.aT(P, k), 0.0);
            // Neighbour indices in the column order of aT, row by row from south-west to
            // north-east; entry 0 is a filler because columns count from 1. With nx = 5 and P = 7
            // they are 1, 2, 3, 6, 7, 8, 11, 12, 13.
            const int nb[10] = {0, P - c.nx - 1, P - c.nx,     P - c.nx + 1, P - 1,
                                P, P + 1,        P + c.nx - 1, P + c.nx,     P + c.nx + 1};
            double residual = -o.bv(P);
            for (int k = 1; k <= 9; ++k) residual += o.aT(P, k) * Ta(nb[k]);
            EXPECT_NEAR(residual, 0.0, 1e-13 * std::fabs(o.bv(P))) << "P = " << P;
        }
}

// With every face velocity zero or positive the upwind convection takes nothing
// from the east and north neighbours and the whole inflow from west and south.
TEST(EnergyEquation, EulerForwardFlowTakesItsTemperatureFromUpstream) {
    Case c = load_reference_inputs();
    // Makes all flow run towards increasing i and j, whatever the signs in the reference inputs.
    for (double& U : c.f("Uce").d) U = std::fabs(U);
    for (double& V : c.f("Vcn").d) V = std::fabs(V);
    // Has to follow the fabs loops, which would turn it into +0.0. This is the east face of volume
    // (3, 3) and the west face of (4, 3).
    c.f("Uce")(npij(c.nx, 3, 3)) = -0.0;  // a zero of either sign is forward flow
    const EnergyOut o = run_energy(c, 1, 0, false);
    const Field &roe = c.f("roe"), &ron = c.f("ron"), &re = c.f("re"), &rn = c.f("rn"), &cp = c.f("cp");
    const Field &Uce = c.f("Uce"), &Vcn = c.f("Vcn");
    for (int j = 2; j <= c.ny - 1; ++j)
        for (int i = 2; i <= c.nx - 1; ++i) {
            const int P = npij(c.nx, i, j), W = P - 1, S = P - c.nx;
            EXPECT_EQ(o.aT(P, c9::E), 0.0);
            EXPECT_EQ(o.aT(P, c9::N), 0.0);
            // A face is stored under the volume on its west or south side, hence index W here and
            // S below. beta is absent from the expected value: the matrix holds the pure upwind
            // part.
            EXPECT_DOUBLE_EQ(o.aT(P, c9::W), -cp(P) * (roe(W) * re(W) * Uce(W)));
            EXPECT_DOUBLE_EQ(o.aT(P, c9::S), -cp(P) * (ron(S) * rn(S) * Vcn(S)));
        }
}

class EnergySizes : public ::testing::TestWithParam<SizeCase> {};

// Grids of two columns or two rows have no real volume, so nothing may be written there; 3 x 3 has
// one and 5 x 4 has six.
TEST_P(EnergySizes, WritesTheRowsOfTheRealVolumesOnly) {
    const auto [nx, ny] = GetParam();
    Case c = uniform_case(nx, ny, 0.1, 0.05);
    c.scalar["dt"] = 1e-3;
    c.scalar["beta"] = 0.5;
    fill_all(c, {"roe", "ron", "roa", "cp", "vlp", "ke", "kn", "T", "Ta", "p", "pa"}, 1.0);
    fill_all(c, {"Uce", "Vcn", "u", "v"}, 2.0);
    const EnergyOut o = run_energy(c, 0, 1, true);
    auto real = [&](int i, int j) { return real_volume(nx, ny, i, j); };
    Field col(c.nxy());
    for (int k = 1; k <= 9; ++k) {
        // Copies one coefficient of all volumes into a Field, the form in which bv is checked too.
        for (int np = 1; np <= c.nxy(); ++np) col(np) = o.aT(np, k);
        expect_written_where(col, nx, ny, real, "aT column " + std::to_string(k));
    }
    expect_written_where(o.bv, nx, ny, real, "bv");
}

INSTANTIATE_TEST_SUITE_P(GridSizes, EnergySizes,
                         ::testing::Values(SizeCase{2, 5}, SizeCase{5, 2}, SizeCase{3, 3}, SizeCase{5, 4}), size_name);

}  // namespace
}  // namespace kalnoz
