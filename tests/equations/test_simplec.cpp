/*
 * Runs the SIMPLEC coefficient routine on a reference case or a uniform grid and checks the six
 * face arrays it fills: due, dve and de on east faces, dun, dvn and dn on north faces. Each test
 * builds a case, passes it with two momentum matrices through one helper, and inspects the
 * returned arrays. The checks go from stored reference values, through two exact algebraic
 * properties, to values worked out by hand on small grids. Outputs start from a marker value, so a
 * face the routine skips can be told from one it writes.
 */
#include "coupling_fixture.hpp"
#include "equations/simplec.hpp"

namespace kalnoz {
namespace {

using namespace coupling_test;

// Every array starts at kUntouched rather than zero, because zero is a legitimate result here: dve
// and dun are exactly 0 on a rectangular grid.
struct SimplecOut {
    Field due, dve, dun, dvn, de, dn;
    explicit SimplecOut(int nxy)
        : due(nxy, kUntouched),
          dve(nxy, kUntouched),
          dun(nxy, kUntouched),
          dvn(nxy, kUntouched),
          de(nxy, kUntouched),
          dn(nxy, kUntouched) {}
};

// The matrices are parameters instead of being read from the case, so a test can pass scaled
// copies, or one matrix for both, with the geometry unchanged.
SimplecOut run_simplec(Case& c, const Matrix& au, const Matrix& av) {
    SimplecOut o(c.nxy());
    get_simplec_coefficients(c.nx, c.ny, c.f("re"), c.f("rn"), c.f("xe"), c.f("ye"), c.f("xk"), c.f("yk"), au, av,
                             o.due, o.dve, o.dun, o.dvn, o.de, o.dn);
    return o;
}

TEST(SimplecCoefficients, SkewedGridMatchesReferenceAndLeavesOtherFaces) {
    Case c = load_reference_inputs();
    const SimplecOut o = run_simplec(c, c.m("au"), c.m("av"));
    expect_reference(o.due, reference("simplec", "due"), "due");
    expect_reference(o.dve, reference("simplec", "dve"), "dve");
    expect_reference(o.de, reference("simplec", "de"), "de");
    expect_reference(o.dun, reference("simplec", "dun"), "dun");
    expect_reference(o.dvn, reference("simplec", "dvn"), "dvn");
    expect_reference(o.dn, reference("simplec", "dn"), "dn");
}

// The contravariant coefficients must combine the Cartesian ones exactly, so that
// the face corrections keep Uce = ue*ye - ve*xe and Vcn = vn*xk - un*yk.
TEST(SimplecCoefficients, ContravariantCoefficientsCombineCartesianOnesExactly) {
    Case c = load_reference_inputs();
    const SimplecOut o = run_simplec(c, c.m("au"), c.m("av"));
    const int nx = c.nx, ny = c.ny;
    // Face i lies between volumes i and i+1, and columns 1 and nx are fictitious, so the last east
    // face between real volumes is i = nx-2; with nx = 7 that is i = 2 to 5.
    for (int j = 2; j <= ny - 1; ++j)
        for (int i = 2; i <= nx - 2; ++i) {
            const int np = npij(nx, i, j);
            // Equality is exact, so this expression has to round just as the routine does; an
            // algebraically equal rearrangement on either side could differ in the last bit.
            EXPECT_EQ(o.de(np), c.f("ye")(np) * o.due(np) + c.f("xe")(np) * o.dve(np)) << "np = " << np;
        }
    for (int j = 2; j <= ny - 2; ++j)
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            EXPECT_EQ(o.dn(np), c.f("yk")(np) * o.dun(np) + c.f("xk")(np) * o.dvn(np)) << "np = " << np;
        }
}

TEST(SimplecCoefficients, DoublingEveryCoefficientOfBothRowsHalvesAllSix) {
    Case c = load_reference_inputs();
    // These are copies, so the case keeps the original matrices for the first run.
    Matrix au2 = c.m("au"), av2 = c.m("av");
    for (double& a : au2.d) a *= 2.0;
    for (double& a : av2.d) a *= 2.0;
    const SimplecOut o1 = run_simplec(c, c.m("au"), c.m("av"));
    const SimplecOut o2 = run_simplec(c, au2, av2);
    const int nx = c.nx, ny = c.ny;
    for (int j = 2; j <= ny - 1; ++j)
        for (int i = 2; i <= nx - 2; ++i) {
            const int np = npij(nx, i, j);
            // Scaling by 2 or 0.5 only shifts the binary exponent, which is why exact equality can
            // be asked for instead of a tolerance.
            EXPECT_EQ(o2.due(np), 0.5 * o1.due(np));
            EXPECT_EQ(o2.dve(np), 0.5 * o1.dve(np));
            EXPECT_EQ(o2.de(np), 0.5 * o1.de(np));
        }
    for (int j = 2; j <= ny - 2; ++j)
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            EXPECT_EQ(o2.dun(np), 0.5 * o1.dun(np));
            EXPECT_EQ(o2.dvn(np), 0.5 * o1.dvn(np));
            EXPECT_EQ(o2.dn(np), 0.5 * o1.dn(np));
        }
}

// On a uniform planar grid whose rows all sum to 2 (centre 10, eight neighbours
// -1), every interior face gets, by hand: due = 2*dy/(2+2) = dy/2, dve = 0,
// de = dy^2/2, dun = 0, dvn = dx/2, dn = dx^2/2; only faces between two real
// volumes are written.
class SimplecSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SimplecSizes, WritesInteriorFacesOnlyWithHandValues) {
    const auto [nx, ny] = GetParam();
    const double dx = 0.2, dy = 0.05;
    Case c = uniform_case(nx, ny, dx, dy);
    Matrix& au = c.m("au");
    // Each row sums to 10 - 8 = 2, fictitious rows included, and the same matrix then serves as
    // both au and av.
    for (int k = 1; k <= 9; ++k)
        for (int np = 1; np <= c.nxy(); ++np) au(np, k) = (k == c9::P) ? 10.0 : -1.0;
    const SimplecOut o = run_simplec(c, au, au);
    // On 3 x 3 both predicates are false everywhere, so the test then demands that nothing is
    // written.
    auto east = [&](int i, int j) { return i >= 2 && i <= nx - 2 && j >= 2 && j <= ny - 1; };
    auto north = [&](int i, int j) { return i >= 2 && i <= nx - 1 && j >= 2 && j <= ny - 2; };
    expect_written_where(o.due, nx, ny, east, "due");
    expect_written_where(o.dve, nx, ny, east, "dve");
    expect_written_where(o.de, nx, ny, east, "de");
    expect_written_where(o.dun, nx, ny, north, "dun");
    expect_written_where(o.dvn, nx, ny, north, "dvn");
    expect_written_where(o.dn, nx, ny, north, "dn");
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            const int np = npij(nx, i, j);
            if (east(i, j)) {
                // With dy = 0.05 this is due = 0.025 and de = 0.00125; the north faces below, with
                // dx = 0.2, give dvn = 0.1 and dn = 0.02.
                EXPECT_DOUBLE_EQ(o.due(np), dy / 2);
                EXPECT_EQ(o.dve(np), 0.0);
                EXPECT_DOUBLE_EQ(o.de(np), dy * dy / 2);
            }
            if (north(i, j)) {
                EXPECT_EQ(o.dun(np), 0.0);
                EXPECT_DOUBLE_EQ(o.dvn(np), dx / 2);
                EXPECT_DOUBLE_EQ(o.dn(np), dx * dx / 2);
            }
        }
}

// 3 x n: one real column, no east face between real volumes; n x 3: one real
// row, no north face; 4 x 4: two faces of each kind.
INSTANTIATE_TEST_SUITE_P(GridSizes, SimplecSizes,
                         ::testing::Values(SizeCase{3, 3}, SizeCase{3, 6}, SizeCase{6, 3}, SizeCase{4, 4},
                                           SizeCase{7, 5}),
                         size_name);

}  // namespace
}  // namespace kalnoz
