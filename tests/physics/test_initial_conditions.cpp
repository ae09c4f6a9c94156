#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "physics/initial_conditions.hpp"
#include "physics/small_grid.hpp"

namespace kalnoz {
namespace {

using testing::SmallGrid;

constexpr double pi = 3.141592653589793;

// Closed-form area-Mach relation A/A*(M).
double area_ratio(double M, double g) {
    return (1.0 / M) * std::pow(2.0 / (g + 1.0) * (1.0 + (g - 1.0) / 2.0 * M * M), (g + 1.0) / (2.0 * (g - 1.0)));
}

double rel(double x, double ref) { return std::fabs(x - ref) / std::fabs(ref); }

// Reference roots from tests/data/area_mach_reference.py (50-digit arithmetic),
// as listed in tests/data/area_mach_reference.txt.
struct AreaMach {
    double g, r, Msub, Msup;
};
const AreaMach area_mach_cases[] = {
    {1.4, 1.5, 0.43026173211810218, 1.8541235267373253},
    {1.4, 2.0, 0.30590383418910821, 2.1971981216521864},
    {1.4, 4.0, 0.14654821395187884, 2.9401791693125965},
    {1.4, 6.57, 0.088497310714323507, 3.4647499866903125},
    {1.4, 25.0, 0.023155595913735953, 4.9999999999999994},
    {1.2, 4.0, 0.14984332496240294, 2.6194467766657993},
};

// The bisection recovers both roots to round-off: the relation holds to 1e-12
// relative and the Mach numbers match the 50-digit roots.
TEST(MachFromAreaRatio, BothBranchesSatisfyTheAreaMachRelation) {
    for (const AreaMach& c : area_mach_cases) {
        const std::string at = "gamma=" + std::to_string(c.g) + " A/A*=" + std::to_string(c.r);
        double Msub = 0, Msup = 0, Malt = 0;
        get_mach_from_area_ratio(0, c.r, c.g, Msub);
        get_mach_from_area_ratio(1, c.r, c.g, Msup);
        get_mach_from_area_ratio(-3, c.r, c.g, Malt);  // any non-zero flag is supersonic
        EXPECT_LT(rel(area_ratio(Msub, c.g), c.r), 1e-12) << at;
        EXPECT_LT(rel(area_ratio(Msup, c.g), c.r), 1e-12) << at;
        EXPECT_LT(rel(Msub, c.Msub), 1e-12) << at;
        EXPECT_LT(rel(Msup, c.Msup), 1e-12) << at;
        EXPECT_EQ(Malt, Msup) << at;
    }
}

TEST(MachFromAreaRatio, ExactlySonicOnlyWithin1e15OfUnity) {
    const double eps = std::numeric_limits<double>::epsilon();
    for (double r : {1.0, 1.0 + 4 * eps, 1.0 - 4 * eps}) {
        for (int sup : {0, 1}) {
            double M = 0;
            get_mach_from_area_ratio(sup, r, 1.4, M);
            EXPECT_EQ(M, 1.0) << "r-1=" << r - 1.0 << " supersonic=" << sup;
        }
    }
    // Just outside the window the search runs and leaves the sonic point.
    double Msub = 0, Msup = 0;
    get_mach_from_area_ratio(0, 1.0 + 5 * eps, 1.4, Msub);
    get_mach_from_area_ratio(1, 1.0 + 5 * eps, 1.4, Msup);
    EXPECT_LT(Msub, 1.0);
    EXPECT_GT(Msup, 1.0);
}

// Below 1 there is no root: every pass moves the lower end of the bracket.
TEST(MachFromAreaRatio, RatioBelowOneEndsAtTheTopOfTheBracket) {
    double Msub = 0, Msup = 0;
    get_mach_from_area_ratio(0, 0.5, 1.4, Msub);
    get_mach_from_area_ratio(1, 0.5, 1.4, Msup);
    EXPECT_LT(Msub, 1.0);
    EXPECT_GT(Msub, 1.0 - 1e-14);
    EXPECT_NEAR(Msup, 100.0, 1e-12);
}

// A not-a-number residual moves the upper end: the search closes on the
// bottom of the bracket.
TEST(MachFromAreaRatio, NotANumberProductMovesTheUpperEnd) {
    double Msub = 0, Msup = 0;
    get_mach_from_area_ratio(0, std::numeric_limits<double>::quiet_NaN(), 1.4, Msub);
    get_mach_from_area_ratio(1, std::numeric_limits<double>::quiet_NaN(), 1.4, Msup);
    EXPECT_NEAR(Msub, 1e-4, 1e-15);
    EXPECT_NEAR(Msup, 1.0, 1e-15);
}

// The choked mass flow equals rho* a* A* of the sonic throat state.
TEST(MassFlow1d, ChokedMassFlow) {
    for (double g : {1.4, 1.2}) {
        const double po = 2.0e6, T0 = 3000.0, Rg = 287.0, Sg = 0.01;
        const double Ts = T0 * 2.0 / (g + 1.0);
        const double ros = po / (Rg * T0) * std::pow(2.0 / (g + 1.0), 1.0 / (g - 1.0));
        const double as = std::sqrt(g * Rg * Ts);
        double fm = 0;
        get_mass_flow_1d(po, T0, g, Rg, Sg, fm);
        EXPECT_LT(rel(fm, ros * as * Sg), 1e-14) << "gamma=" << g;
    }
}

// Isentropic state at Mach M from the chamber, g = 1.4.
struct State {
    double p, T, u;
};
constexpr double po = 2.0e6, T0 = 3000.0, gam = 1.4, Rg = 287.0;
State isentropic(double M) {
    const double D = 1.0 + 0.2 * M * M;
    return {po * std::pow(D, -3.5), T0 / D, M * std::sqrt(gam * Rg * T0 / D)};
}

// Everything the start-up writes, with zeroed arrays as allocation leaves them.
struct Start {
    int nx, ny, nxy;
    Field M1d, p1d, T1d, u1d, p, T, u, v, ue, un, ve, vn, Uce, Vcn, u_in, v_in, p_in, T_in, M_in, ro, roe, ron,
        bv;
    Matrix au, apl;
    double fm1D = 0, Fd1D = 0, Fpv1D = 0;
    explicit Start(const SmallGrid& G)
        : nx(G.nx), ny(G.ny), nxy(G.nxy), M1d(nx), p1d(nx), T1d(nx), u1d(nx), p(nxy), T(nxy), u(nxy), v(nxy),
          ue(nxy), un(nxy), ve(nxy), vn(nxy), Uce(nxy), Vcn(nxy), u_in(ny), v_in(ny), p_in(ny), T_in(ny), M_in(ny),
          ro(nxy), roe(nxy), ron(nxy), bv(nxy, 7.0), au(nxy, 9, 7.0), apl(nxy, 5, 7.0) {}
    void run(const SmallGrid& G, int ig, int modvis, double beta, double Sg, int coord = 1) {
        get_initial_conditions(nx, ny, coord, ig, modvis, beta, po, T0, gam, Rg, Sg, G.ye, G.xk, G.yk, G.rcorner, G.rn,
                               G.X, G.Y, G.X, M1d, p1d, T1d, u1d, p, T, u, v, ue, un, ve, vn, Uce, Vcn, u_in, v_in,
                               p_in, T_in, M_in, fm1D, Fd1D, Fpv1D, ro, roe, ron, au, apl, bv);
    }
};

// A small axisymmetric nozzle, 3 x 3 real volumes, throat area pi (radius 1),
// throat column ig = 3. The wall radii are set so that each face and each
// column centre has a chosen Mach number; the throat face has radius 1 exactly.
struct HandNozzle {
    SmallGrid G{3, 3, 0.1, 0.2, true};
    static constexpr int ig = 3;
    static constexpr double Sg = pi;
    static constexpr double Mface[4] = {0.5, 0.8, 1.0, 2.0};  // faces i = 1..4
    static constexpr double Mcentre[3] = {0.6, 0.9, 1.5};     // columns i = 2..4
    HandNozzle() {
        const int ny = G.ny;
        for (int i = 1; i <= 4; ++i)
            G.rcorner(G.id(i, ny - 1)) = (i == ig) ? 1.0 : std::sqrt(area_ratio(Mface[i - 1], gam));
        for (int i = 2; i <= 4; ++i) G.rn(G.id(i, ny - 1)) = std::sqrt(area_ratio(Mcentre[i - 2], gam));
        for (int j = 2; j <= ny - 2; ++j)
            for (int i = 2; i <= 4; ++i) G.yk(G.id(i, j)) = 0.01 * i;  // a sloping interior grid line
    }
};

TEST(InitialConditions, OneDimensionalSolutionAndReferenceValuesOfAHandNozzle) {
    HandNozzle N;
    Start s(N.G);
    s.run(N.G, N.ig, 1, 0.5, N.Sg);
    // Column entries: 1 the inlet face, 2..4 the centres, 5 the exit face.
    const double M[5] = {0.5, 0.6, 0.9, 1.5, 2.0};
    for (int i = 1; i <= 5; ++i) {
        const State st = isentropic(M[i - 1]);
        EXPECT_LT(rel(s.M1d(i), M[i - 1]), 1e-12) << "i=" << i;
        EXPECT_LT(rel(s.p1d(i), st.p), 1e-12) << "i=" << i;
        EXPECT_LT(rel(s.T1d(i), st.T), 1e-12) << "i=" << i;
        EXPECT_LT(rel(s.u1d(i), st.u), 1e-12) << "i=" << i;
    }
    // Throat: rho* a* A* with A* = pi.
    const double fm = po / (Rg * T0) * std::pow(1.0 / 1.2, 2.5) * std::sqrt(gam * Rg * T0 / 1.2) * pi;
    EXPECT_LT(rel(s.fm1D, fm), 1e-14);
    // Exit face at M = 2: u = 2 sqrt(g Rg T0 / 1.8), p = po 1.8^-3.5, A/A* = 1.6875.
    EXPECT_LT(rel(s.Fd1D, fm * 2.0 * std::sqrt(gam * Rg * T0 / 1.8)), 1e-12);
    EXPECT_LT(rel(s.Fpv1D, pi * 1.6875 * po * std::pow(1.8, -3.5)), 1e-12);
    // The throat face, radius exactly 1, is exactly sonic (no search).
    for (int j = 2; j <= s.ny - 1; ++j) EXPECT_DOUBLE_EQ(s.ue(N.G.id(3, j)), std::sqrt(gam * Rg * T0 / 1.2));
}

// The initial state by location, for both wall conditions, and the face
// velocities, inlet values, densities and cleared systems that go with it.
TEST(InitialConditions, InitialStateByLocation) {
    for (int modvis : {1, 0}) {
        HandNozzle N;
        const SmallGrid& G = N.G;
        Start s(G);
        const double beta = 0.5;
        s.run(G, N.ig, modvis, beta, N.Sg);
        const int nx = s.nx, ny = s.ny;
        const std::string mv = "modvis=" + std::to_string(modvis);
        const double w = (modvis == 1) ? -1.0 : 1.0;  // wall row: negated or copied
        const double pin = s.p1d(2), Tin = s.T1d(2), pex = s.p1d(nx - 1), Tex = s.T1d(nx - 1);
        struct Case {
            const char* where;
            int i, j;
            double p, T, u;
        };
        std::vector<Case> cases;
        for (int j = 1; j <= ny; ++j)
            for (int i = 2; i <= nx - 1; ++i) {
                const double ui = s.u1d(i) * (j == ny ? w : 1.0);
                cases.push_back({j == 1 ? "axis" : (j == ny ? "wall" : "real"), i, j, s.p1d(i), s.T1d(i), ui});
            }
        for (int j = 2; j <= ny - 1; ++j) {
            cases.push_back({"inlet", 1, j, pin, Tin, s.u1d(2)});
            cases.push_back({"exit", nx, j, pex, Tex, s.u1d(nx - 1)});
        }
        // Corners: the velocities by the axis and wall rules; p and T copied from
        // the inlet or exit volume of the row beside them.
        cases.push_back({"corner", 1, 1, pin, Tin, s.u1d(2)});
        cases.push_back({"corner", nx, 1, pex, Tex, s.u1d(nx - 1)});
        cases.push_back({"corner", 1, ny, pin, Tin, modvis == 1 ? -s.u1d(2) : 0.0});
        cases.push_back({"corner", nx, ny, pex, Tex, modvis == 1 ? -s.u1d(nx - 1) : 0.0});
        for (const Case& c : cases) {
            const int np = G.id(c.i, c.j);
            const std::string at = mv + " " + c.where + " i=" + std::to_string(c.i) + " j=" + std::to_string(c.j);
            EXPECT_LT(rel(s.p(np), c.p), 1e-12) << at;
            EXPECT_LT(rel(s.T(np), c.T), 1e-12) << at;
            EXPECT_EQ(s.u(np), c.u) << at;
            EXPECT_EQ(s.v(np), 0.0) << at;
        }
        // Every volume, corners included, has a finite positive density p/(Rg T).
        for (int np = 1; np <= s.nxy; ++np) {
            EXPECT_TRUE(std::isfinite(s.ro(np)) && s.ro(np) > 0.0) << mv << " np=" << np;
            EXPECT_LT(rel(s.ro(np), s.p(np) / (Rg * s.T(np))), 1e-15) << mv << " np=" << np;
        }
        // Inlet values: the first real column's velocity at rest transversally.
        for (int j = 2; j <= ny - 1; ++j) {
            EXPECT_EQ(s.u_in(j), s.u1d(2));
            EXPECT_EQ(s.v_in(j), 0.0);
            EXPECT_LT(rel(s.T_in(j), s.T1d(2)), 1e-12);
            EXPECT_LT(rel(s.p_in(j), s.p1d(2)), 1e-12);
            EXPECT_LT(rel(s.M_in(j), s.M1d(2)), 1e-12);
        }
        // East faces: isentropic face values inside, the means of the two
        // volumes on the inlet and exit faces; no transverse velocity.
        for (int j = 2; j <= ny - 1; ++j) {
            for (int i = 1; i <= nx - 1; ++i) {
                const int np = G.id(i, j);
                const double uf = (i == 1) ? s.u1d(2) : (i == nx - 1) ? s.u1d(nx - 1)
                                                                      : isentropic(N.Mface[i - 1]).u;
                EXPECT_LT(rel(s.ue(np), uf), 1e-12) << mv << " east i=" << i << " j=" << j;
                EXPECT_EQ(s.Uce(np), s.ue(np) * G.ye(np)) << mv << " east i=" << i << " j=" << j;
                EXPECT_EQ(s.ve(np), 0.0);
                // Face density by the mixing rule, outflow through every face.
                EXPECT_LT(rel(s.roe(np), s.ro(np) + 0.5 * beta * (s.ro(np + 1) - s.ro(np))), 1e-14);
            }
        }
        // North faces: interior ones carry u1d and V = -u1d*yk; the axis and
        // wall faces the means of their pair and V = 0.
        for (int j = 1; j <= ny - 1; ++j)
            for (int i = 2; i <= nx - 1; ++i) {
                const int np = G.id(i, j);
                const std::string at = mv + " north i=" + std::to_string(i) + " j=" + std::to_string(j);
                const bool wall = j == ny - 1;
                EXPECT_EQ(s.un(np), wall ? 0.5 * (1.0 + w) * s.u1d(i) : s.u1d(i)) << at;
                EXPECT_EQ(s.Vcn(np), (j == 1 || wall) ? 0.0 : -s.u1d(i) * G.yk(np)) << at;
                EXPECT_EQ(s.vn(np), 0.0) << at;
                EXPECT_LT(rel(s.ron(np), s.ro(np) + 0.5 * beta * (s.ro(np + nx) - s.ro(np))), 1e-14) << at;
            }
        // Systems: au and bv cleared, apl a unit diagonal.
        for (int np = 1; np <= s.nxy; ++np) {
            for (int k = c9::SW; k <= c9::NE; ++k) EXPECT_EQ(s.au(np, k), 0.0);
            for (int k = c5::S; k <= c5::N; ++k) EXPECT_EQ(s.apl(np, k), k == c5::P ? 1.0 : 0.0);
            EXPECT_EQ(s.bv(np), 0.0);
        }
    }
}

// A planar channel of constant height 0.2 with the throat section
// 2 pi 0.1 (height 0.1 over 2 pi of depth): the same area ratio 2 in every
// cross-section. The centre of column ig and every face up to ig are subsonic,
// everything past them supersonic.
TEST(InitialConditions, BranchRuleAtTheThroatColumnForCentresAndFaces) {
    SmallGrid G(5, 2, 0.1, 0.1);  // nx = 7
    const int ig = 3;
    Start s(G);
    s.run(G, ig, 0, 0.0, 2.0 * pi * 0.1, 0);
    const double Msub = 0.30590383418910821, Msup = 2.1971981216521864;  // A/A* = 2 reference
    for (int i = 2; i <= G.nx - 1; ++i)
        EXPECT_LT(rel(s.M1d(i), i <= ig ? Msub : Msup), 1e-12) << "centre i=" << i;
    EXPECT_LT(rel(s.M1d(1), Msub), 1e-12);      // inlet face
    EXPECT_LT(rel(s.M1d(G.nx), Msup), 1e-12);   // exit face i = nx-1
    for (int i = 2; i <= G.nx - 2; ++i)
        EXPECT_LT(rel(s.ue(G.id(i, 2)), isentropic(i <= ig ? Msub : Msup).u), 1e-12) << "face i=" << i;
    // The exit section is the height 0.2 over 2 pi of depth.
    EXPECT_LT(rel(s.Fpv1D, 2.0 * pi * 0.2 * s.p1d(G.nx)), 1e-15);
}

// A planar nozzle, 3 x 3 real volumes, throat height y_t = 0.6 at the east
// face of column ig = 3, with the height ratios of the example's contour at
// the inlet (2.5) and the exit (2.75). Every section is the half-channel over
// 2 pi of depth, and the throat area is Sg = 2 pi y_t: the faces take the
// Mach number of their wall ordinate over y_t, the centres that of the mean
// ordinate of their two wall corners. The radii stay 1.
TEST(InitialConditions, PlanarSectionsAreWallOrdinatesOverTheThroatHeight) {
    SmallGrid G(3, 3, 0.1, 0.2);
    const int ig = 3, ny = G.ny;
    const double yt = 0.6, Sg = 2.0 * pi * yt;
    const double face_ratio[4] = {2.5, 1.5, 1.0, 2.75};  // faces i = 1..4
    for (int i = 1; i <= 4; ++i) G.Y(G.id(i, ny - 1)) = yt * face_ratio[i - 1];
    Start s(G);
    s.run(G, ig, 0, 0.0, Sg, 0);

    // Inlet and exit faces: M = 0.240 at height ratio 2.5, 2.545 at 2.75.
    EXPECT_NEAR(s.M1d(1), 0.240, 5e-4);
    EXPECT_NEAR(s.M1d(G.nx), 2.545, 5e-4);
    EXPECT_LT(rel(area_ratio(s.M1d(1), gam), 2.5), 1e-12);
    EXPECT_LT(rel(area_ratio(s.M1d(G.nx), gam), 2.75), 1e-12);
    // Interior faces: ratio 1.5 on the subsonic branch, and the throat face
    // exactly sonic.
    for (int j = 2; j <= ny - 1; ++j) {
        EXPECT_LT(rel(s.ue(G.id(2, j)), isentropic(0.43026173211810218).u), 1e-12);
        EXPECT_EQ(s.ue(G.id(3, j)), isentropic(1.0).u);
    }
    for (int i = 2; i <= 4; ++i) {
        const double ratio = 0.5 * (face_ratio[i - 2] + face_ratio[i - 1]);
        EXPECT_LT(rel(area_ratio(s.M1d(i), gam), ratio), 1e-12) << "centre " << i;
        EXPECT_EQ(s.M1d(i) > 1.0, i > ig) << "centre " << i;
    }
    // Reference values of the same channel: fm1D = 2 pi y_t po C, and the
    // exit pressure over the exit height 2.75 y_t.
    const double C = std::sqrt(gam / (Rg * T0) * std::pow(2.0 / (gam + 1.0), (gam + 1.0) / (gam - 1.0)));
    EXPECT_LT(rel(s.fm1D, 2.0 * pi * yt * po * C), 1e-12);
    EXPECT_LT(rel(s.Fpv1D, 2.0 * pi * 2.75 * yt * s.p1d(G.nx)), 1e-14);
    EXPECT_EQ(s.Fd1D, s.fm1D * s.u1d(G.nx));
}

// One real column: its single east face i = 1 is both the inlet and the exit face.
TEST(InitialConditions, SingleColumnFaceIsInletAndExit) {
    SmallGrid G(1, 2, 0.1, 0.1);  // nx = 3
    Start s(G);
    s.run(G, 0, 1, 0.0, pi / 4.0);  // A/A* = 4, ig = 0: every face supersonic
    EXPECT_EQ(s.M1d(1), s.M1d(3));
    EXPECT_LT(rel(s.M1d(1), 2.9401791693125965), 1e-12);
    EXPECT_EQ(s.Fd1D, s.fm1D * s.u1d(3));
    EXPECT_EQ(s.Fpv1D, pi * s.p1d(3));
}

}  // namespace
}  // namespace kalnoz
