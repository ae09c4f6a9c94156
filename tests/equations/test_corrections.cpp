#include <cmath>

#include "coupling_fixture.hpp"
#include "equations/corrections.hpp"
#include "equations/simplec.hpp"

namespace kalnoz {
namespace {

using namespace coupling_test;

constexpr const char* kFaceArrays[] = {"ue", "ve", "un", "vn", "Uce", "Vcn"};

// The three corrections in the order of the pseudo-time step (without the
// boundary refreshes between them, which belong to the boundary conditions).
void run_corrections(Case& c) {
    correct_p_and_ro(c.nx, c.ny, c.f("pl"), c.f("g"), c.f("ro"), c.f("p"));
    correct_u_v(c.nx, c.ny, c.f("xe"), c.f("ye"), c.f("xk"), c.f("yk"), c.f("rp"), c.f("pl"), c.m("au"), c.m("av"),
                c.f("u"), c.f("v"));
    correct_face_velocities(c.nx, c.ny, c.f("due"), c.f("dve"), c.f("dun"), c.f("dvn"), c.f("de"), c.f("dn"), c.f("pl"),
                            c.f("ue"), c.f("ve"), c.f("un"), c.f("vn"), c.f("Uce"), c.f("Vcn"));
}

// Every element is compared: the reference keeps the input where nothing is
// corrected (u, v of the fictitious volumes, elements of no face).
TEST(Corrections, SkewedGridMatchesReferenceInEveryElement) {
    Case c = load_reference_inputs();
    run_corrections(c);
    for (const char* name : {"p", "ro", "u", "v", "ue", "ve", "un", "vn", "Uce", "Vcn"}) {
        const auto& want = reference("correct", name);
        ASSERT_EQ(static_cast<int>(want.size()), c.nxy()) << name;
        const double scale = largest(want);
        for (const auto& e : want)
            EXPECT_NEAR(c.f(name)(e.np), e.value, reference_tolerance(e.value, scale)) << name << " at " << e.np;
    }
}

TEST(Corrections, ZeroCorrectionChangesNothing) {
    Case c = load_reference_inputs();
    c.f("pl").fill(0.0);
    const Case before = c;
    run_corrections(c);
    for (const char* name : {"p", "ro", "u", "v", "ue", "ve", "un", "vn", "Uce", "Vcn"})
        EXPECT_EQ(c.f(name).d, before.field.at(name).d) << name;
}

// A uniform correction moves the pressure level and the density with it, and
// nothing else: no face sees a difference, and the face metrics of every closed
// volume cancel, so u and v change only by rounding.
TEST(Corrections, UniformCorrectionShiftsPressureAndDensityOnly) {
    Case c = load_reference_inputs();
    const double pc = 1234.5;
    c.f("pl").fill(pc);
    const Case before = c;
    run_corrections(c);
    const Field &g = c.f("g"), &rp = c.f("rp"), &ye = c.f("ye"), &yk = c.f("yk"), &xe = c.f("xe"), &xk = c.f("xk");
    for (int np = 1; np <= c.nxy(); ++np) {
        EXPECT_EQ(c.f("p")(np), before.field.at("p")(np) + pc);
        EXPECT_EQ(c.f("ro")(np), before.field.at("ro")(np) + g(np) * pc);
    }
    for (const char* name : kFaceArrays) EXPECT_EQ(c.f(name).d, before.field.at(name).d) << name;
    for (int j = 2; j <= c.ny - 1; ++j)
        for (int i = 2; i <= c.nx - 1; ++i) {
            const int P = npij(c.nx, i, j), W = P - 1, S = P - c.nx;
            // Rounding bound: a few ulps of the largest term of the bracket.
            const double tx = 0.5 * rp(P) * 2.0 * pc *
                              (std::fabs(yk(P)) + std::fabs(yk(S)) + std::fabs(ye(P)) + std::fabs(ye(W))) /
                              std::fabs(row_sum9(c.m("au"), P));
            const double ty = 0.5 * rp(P) * 2.0 * pc *
                              (std::fabs(xk(P)) + std::fabs(xk(S)) + std::fabs(xe(P)) + std::fabs(xe(W))) /
                              std::fabs(row_sum9(c.m("av"), P));
            EXPECT_NEAR(c.f("u")(P), before.field.at("u")(P), 1e-14 * tx + 1e-15 * std::fabs(c.f("u")(P)));
            EXPECT_NEAR(c.f("v")(P), before.field.at("v")(P), 1e-14 * ty + 1e-15 * std::fabs(c.f("v")(P)));
        }
}

// The boundary faces with the coefficients that the boundary conditions give
// them: zero at the inlet, axis and wall faces, which keep their velocities; the
// exit face takes the coefficients of the face before it and is corrected with
// pl(nx-1, j) - pl(nx, j).
TEST(Corrections, BoundaryFacesKeepTheirVelocitiesWhereTheirCoefficientsVanish) {
    Case c = load_reference_inputs();
    const int nx = c.nx, ny = c.ny;
    for (int j = 2; j <= ny - 1; ++j) {
        const int in = npij(nx, 1, j), ex = npij(nx, nx - 1, j);
        for (const char* d : {"due", "dve", "de"}) {
            c.f(d)(in) = 0.0;
            c.f(d)(ex) = c.f(d)(ex - 1);
        }
    }
    for (int i = 2; i <= nx - 1; ++i)
        for (int j : {1, ny - 1})
            for (const char* d : {"dun", "dvn", "dn"}) c.f(d)(npij(nx, i, j)) = 0.0;
    const Case before = c;
    run_corrections(c);
    auto old = [&](const char* name, int np) { return before.field.at(name)(np); };
    const Field& pl = c.f("pl");
    for (int j = 2; j <= ny - 1; ++j) {
        const int in = npij(nx, 1, j), ex = npij(nx, nx - 1, j);
        for (const char* name : {"ue", "ve", "Uce"}) EXPECT_EQ(c.f(name)(in), old(name, in)) << name << " inlet";
        const double d = pl(ex) - pl(ex + 1);
        EXPECT_EQ(c.f("ue")(ex), old("ue", ex) + c.f("due")(ex - 1) * d);
        EXPECT_EQ(c.f("Uce")(ex), old("Uce", ex) + c.f("de")(ex - 1) * d);
        EXPECT_EQ(c.f("ve")(ex), old("ve", ex) - c.f("dve")(ex - 1) * d);
    }
    for (int i = 2; i <= nx - 1; ++i)
        for (int j : {1, ny - 1}) {
            const int np = npij(nx, i, j);
            for (const char* name : {"un", "vn", "Vcn"})
                EXPECT_EQ(c.f(name)(np), old(name, np)) << name << " j = " << j;
        }
}

// Which elements the velocity corrections change on narrow grids: the east faces
// i = 1..nx-1 of rows 2..ny-1, the north faces j = 1..ny-1 of columns 2..nx-1,
// the real volumes; nothing else.
class CorrectionSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CorrectionSizes, CorrectsExactlyTheFacesAndVolumesOfTheGrid) {
    const auto [nx, ny] = GetParam();
    Case c = uniform_case(nx, ny, 0.1, 0.05);
    for (int np = 1; np <= c.nxy(); ++np) c.f("pl")(np) = 100.0 * np * np;  // differs across every face
    fill_all(c, {"due", "dve", "dun", "dvn", "de", "dn"}, 1e-3);
    fill_all(c, {"u", "v", "ue", "ve", "un", "vn", "Uce", "Vcn"}, kUntouched);
    for (const char* name : {"au", "av"}) c.m(name).fill(2.0);
    c.f("ye").fill(0.05);
    c.f("yk").fill(0.02);  // a sheared volume: pl's contour integral does not vanish
    run_corrections(c);
    auto east = [&](int i, int j) { return i >= 1 && i <= nx - 1 && j >= 2 && j <= ny - 1; };
    auto north = [&](int i, int j) { return i >= 2 && i <= nx - 1 && j >= 1 && j <= ny - 1; };
    auto real = [&](int i, int j) { return real_volume(nx, ny, i, j); };
    for (const char* name : {"ue", "ve", "Uce"}) expect_written_where(c.f(name), nx, ny, east, name);
    for (const char* name : {"un", "vn", "Vcn"}) expect_written_where(c.f(name), nx, ny, north, name);
    for (const char* name : {"u", "v"}) expect_written_where(c.f(name), nx, ny, real, name);
}

// 2 x 4: only the inlet-to-exit east faces of rows 2, 3; 4 x 2: only the north
// faces of row 1; 3 x 3: one real volume with its four faces.
INSTANTIATE_TEST_SUITE_P(GridSizes, CorrectionSizes,
                         ::testing::Values(SizeCase{2, 4}, SizeCase{4, 2}, SizeCase{3, 3}, SizeCase{5, 4}), size_name);

}  // namespace
}  // namespace kalnoz
