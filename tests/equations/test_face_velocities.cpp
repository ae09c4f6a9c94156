#include <cmath>

#include "coupling_fixture.hpp"
#include "equations/face_velocities.hpp"

namespace kalnoz {
namespace {

using namespace coupling_test;

struct FaceOut {
    Field ue, ve, un, vn, Uce, Vcn;
    explicit FaceOut(int nxy)
        : ue(nxy, kUntouched),
          ve(nxy, kUntouched),
          un(nxy, kUntouched),
          vn(nxy, kUntouched),
          Uce(nxy, kUntouched),
          Vcn(nxy, kUntouched) {}
};

FaceOut run_face_velocities(Case& c) {
    FaceOut o(c.nxy());
    get_face_velocities(c.nx, c.ny, c.s("dt"), c.f("rp"), c.f("re"), c.f("rn"), c.f("xe"), c.f("ye"), c.f("xk"),
                        c.f("yk"), c.f("xen"), c.f("yen"), c.f("xke"), c.f("yke"), c.f("Jp"), c.f("dcu"), c.f("dcv"),
                        c.f("vsu"), c.f("vsv"), c.m("au"), c.m("av"), c.f("roa"), c.f("p"), c.f("u"), c.f("v"),
                        c.f("uea"), c.f("vea"), c.f("una"), c.f("vna"), o.ue, o.ve, o.un, o.vn, o.Uce, o.Vcn);
    return o;
}

TEST(FaceVelocities, SkewedGridMatchesReferenceAndLeavesBoundaryFaces) {
    Case c = load_reference_inputs();
    const FaceOut o = run_face_velocities(c);
    expect_reference(o.ue, reference("facevel", "ue"), "ue");
    expect_reference(o.ve, reference("facevel", "ve"), "ve");
    expect_reference(o.Uce, reference("facevel", "Uce"), "Uce");
    expect_reference(o.un, reference("facevel", "un"), "un");
    expect_reference(o.vn, reference("facevel", "vn"), "vn");
    expect_reference(o.Vcn, reference("facevel", "Vcn"), "Vcn");
}

TEST(FaceVelocities, ContravariantVelocitiesAreExactlyThoseOfTheCartesianOnes) {
    Case c = load_reference_inputs();
    const FaceOut o = run_face_velocities(c);
    const Field &xe = c.f("xe"), &ye = c.f("ye"), &xk = c.f("xk"), &yk = c.f("yk");
    for (int j = 2; j <= c.ny - 1; ++j)
        for (int i = 2; i <= c.nx - 2; ++i) {
            const int P = npij(c.nx, i, j);
            EXPECT_EQ(o.Uce(P), o.ue(P) * ye(P) - o.ve(P) * xe(P)) << "P = " << P;
        }
    for (int j = 2; j <= c.ny - 2; ++j)
        for (int i = 2; i <= c.nx - 1; ++i) {
            const int P = npij(c.nx, i, j);
            EXPECT_EQ(o.Vcn(P), o.vn(P) * xk(P) - o.un(P) * yk(P)) << "P = " << P;
        }
}

// Rows holding only their transient (centre roa*rp/(Jp*dt), no neighbours, no
// deferred or viscous parts) under a uniform pressure return the previous face
// velocities, whatever the masses of the two volumes.
TEST(FaceVelocities, PurelyTransientRowsReturnThePreviousFaceVelocities) {
    Case c = load_reference_inputs();
    const double dt = c.s("dt");
    for (const char* name : {"au", "av"}) {
        Matrix& a = c.m(name);
        a.fill(0.0);
        for (int np = 1; np <= c.nxy(); ++np)
            if (c.f("Jp")(np) != 0.0) a(np, c9::P) = c.f("roa")(np) * c.f("rp")(np) / c.f("Jp")(np) / dt;
    }
    fill_all(c, {"dcu", "dcv", "vsu", "vsv"}, 0.0);
    c.f("p").fill(3.2e5);
    const FaceOut o = run_face_velocities(c);
    for (int j = 2; j <= c.ny - 1; ++j)
        for (int i = 2; i <= c.nx - 2; ++i) {
            const int P = npij(c.nx, i, j);
            EXPECT_NEAR(o.ue(P), c.f("uea")(P), 1e-14 * std::fabs(c.f("uea")(P)));
            EXPECT_NEAR(o.ve(P), c.f("vea")(P), 1e-14 * std::fabs(c.f("vea")(P)));
        }
    for (int j = 2; j <= c.ny - 2; ++j)
        for (int i = 2; i <= c.nx - 1; ++i) {
            const int P = npij(c.nx, i, j);
            EXPECT_NEAR(o.un(P), c.f("una")(P), 1e-14 * std::fabs(c.f("una")(P)));
            EXPECT_NEAR(o.vn(P), c.f("vna")(P), 1e-14 * std::fabs(c.f("vna")(P)));
        }
}

// Only pressure differences drive the faces: a uniform pressure gives the same
// face velocities as none at all.
TEST(FaceVelocities, UniformPressureContributesNothing) {
    Case c = load_reference_inputs();
    c.f("p").fill(0.0);
    const FaceOut o0 = run_face_velocities(c);
    c.f("p").fill(4.5e5);
    const FaceOut o1 = run_face_velocities(c);
    EXPECT_EQ(o0.ue.d, o1.ue.d);
    EXPECT_EQ(o0.ve.d, o1.ve.d);
    EXPECT_EQ(o0.un.d, o1.un.d);
    EXPECT_EQ(o0.vn.d, o1.vn.d);
}

// A pressure rising by 1000 Pa per column on a uniform planar grid (dx = 0.1,
// dy = 0.05), rows of centre 4 alone and no mass: the faces flow against the
// rise. By hand, east faces ue = 2*(-dy*1000)/(4+4) = -12.5, ve = 0,
// Uce = -12.5*dy = -0.625; north faces see the same rise along them through the
// four-volume means: un = 2*(-dy*1000)/8 = -12.5, vn = 0, Vcn = 0.
TEST(FaceVelocities, PressureRiseAlongCsiDrivesTheFacesBackwards) {
    const int nx = 5, ny = 5;
    Case c = uniform_case(nx, ny, 0.1, 0.05);
    c.scalar["dt"] = 1e-3;
    for (const char* name : {"au", "av"}) {
        Matrix& a = c.m(name);
        for (int np = 1; np <= c.nxy(); ++np) a(np, c9::P) = 4.0;
    }
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) c.f("p")(npij(nx, i, j)) = 1000.0 * i;
    const FaceOut o = run_face_velocities(c);
    for (int j = 2; j <= ny - 1; ++j)
        for (int i = 2; i <= nx - 2; ++i) {
            const int P = npij(nx, i, j);
            EXPECT_DOUBLE_EQ(o.ue(P), -12.5);
            EXPECT_EQ(o.ve(P), 0.0);
            EXPECT_DOUBLE_EQ(o.Uce(P), -0.625);
        }
    for (int j = 2; j <= ny - 2; ++j)
        for (int i = 2; i <= nx - 1; ++i) {
            const int P = npij(nx, i, j);
            EXPECT_DOUBLE_EQ(o.un(P), -12.5);
            EXPECT_EQ(o.vn(P), 0.0);
            EXPECT_EQ(o.Vcn(P), 0.0);
        }
}

class FaceVelocitySizes : public ::testing::TestWithParam<SizeCase> {};

// Only the faces between two real volumes are written: none along csi when
// there are fewer than two real columns, none along eta with fewer than two
// real rows; 4 x 4 has two east faces (i = 2, rows 2 and 3) and two north
// faces (row 2, i = 2 and 3).
TEST_P(FaceVelocitySizes, WritesInteriorFacesOnly) {
    const auto [nx, ny] = GetParam();
    Case c = uniform_case(nx, ny, 0.1, 0.05);
    c.scalar["dt"] = 1e-3;
    c.f("roa").fill(1.0);
    for (const char* name : {"au", "av"}) c.m(name).fill(3.0);
    const FaceOut o = run_face_velocities(c);
    auto east = [&](int i, int j) { return i >= 2 && i <= nx - 2 && j >= 2 && j <= ny - 1; };
    auto north = [&](int i, int j) { return i >= 2 && i <= nx - 1 && j >= 2 && j <= ny - 2; };
    expect_written_where(o.ue, nx, ny, east, "ue");
    expect_written_where(o.ve, nx, ny, east, "ve");
    expect_written_where(o.Uce, nx, ny, east, "Uce");
    expect_written_where(o.un, nx, ny, north, "un");
    expect_written_where(o.vn, nx, ny, north, "vn");
    expect_written_where(o.Vcn, nx, ny, north, "Vcn");
}

INSTANTIATE_TEST_SUITE_P(GridSizes, FaceVelocitySizes,
                         ::testing::Values(SizeCase{3, 5}, SizeCase{5, 3}, SizeCase{4, 4}, SizeCase{6, 5}), size_name);

}  // namespace
}  // namespace kalnoz
