#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "physics/boundary_values.hpp"
#include "physics/small_grid.hpp"

namespace kalnoz {
namespace {

using testing::SmallGrid;

constexpr double sentinel = -123.0;

// Closed-form isentropic state at Mach M: what the inlet must recover from
// a face velocity of M*sqrt(g*Rg*T) with T = T0/(1 + (g-1)/2*M^2).
TEST(InletConditions, IsentropicStateOfTheInletFaceVelocity) {
    const double g = 1.4, Rg = 287.0, po = 5.0e6, T0 = 3000.0;
    const int nx = 4, ny = 6;  // rows 2..5
    // Row j: the inlet-face Mach number, and how u(1,j), u(2,j) share the mean.
    struct Case {
        int j;
        double M, split;
    };
    const Case cases[] = {{2, 0.0, 0.0}, {3, 0.2, 0.0}, {4, 0.5, 30.0}, {5, 0.7, -12.5}};
    Field u(nx * ny), u_in(ny, sentinel), v_in(ny, sentinel), p_in(ny, sentinel), T_in(ny, sentinel),
        M_in(ny, sentinel);
    for (const Case& c : cases) {
        const double T = T0 / (1.0 + 0.2 * c.M * c.M);
        const double uf = c.M * std::sqrt(g * Rg * T);
        u(npij(nx, 1, c.j)) = uf + c.split;
        u(npij(nx, 2, c.j)) = uf - c.split;
    }
    get_inlet_conditions(nx, ny, g, Rg, po, T0, u, u_in, v_in, p_in, T_in, M_in);
    for (const Case& c : cases) {
        const double D = 1.0 + 0.2 * c.M * c.M;
        const double uf = c.M * std::sqrt(g * Rg * T0 / D);
        EXPECT_EQ(v_in(c.j), 0.0) << "j=" << c.j;
        EXPECT_NEAR(u_in(c.j), uf, 1e-12 * (uf + 1.0)) << "j=" << c.j;
        EXPECT_NEAR(T_in(c.j), T0 / D, 1e-12 * T0) << "j=" << c.j;
        EXPECT_NEAR(M_in(c.j), c.M, 1e-12) << "j=" << c.j;
        EXPECT_NEAR(p_in(c.j), po * std::pow(D, -3.5), 1e-12 * po) << "j=" << c.j;
    }
    for (const Field* f : {&u_in, &v_in, &p_in, &T_in, &M_in}) {
        EXPECT_EQ((*f)(1), sentinel);
        EXPECT_EQ((*f)(ny), sentinel);
    }
}

// phi = i^2 + 10 j^2: the wall csi-derivative is 5 one-sided at i = 2, 2i
// inside and 2nx-3 one-sided at nx-1; the exit eta-derivative is 50, 20j and
// 10(2ny-3). A single real column or row keeps the backward value.
TEST(BoundaryDerivatives, OneSidedAtTheEndsCentralInside) {
    struct Case {
        int nx, ny;
        std::vector<double> wall;  // entries 2..nx-1
        std::vector<double> exit;  // entries 2..ny-1
    };
    const Case cases[] = {
        {6, 5, {5, 6, 8, 9}, {50, 60, 70}},
        {4, 4, {5, 5}, {50, 50}},
        {3, 3, {3}, {30}},  // backward: 2^2 - 1^2 and 10*(2^2 - 1^2)
    };
    for (const Case& c : cases) {
        const std::string at = "nx=" + std::to_string(c.nx) + " ny=" + std::to_string(c.ny);
        Field phi(c.nx * c.ny);
        for (int j = 1; j <= c.ny; ++j)
            for (int i = 1; i <= c.nx; ++i) phi(npij(c.nx, i, j)) = i * i + 10.0 * j * j;
        Field wall(c.nx, sentinel), exit(c.ny, sentinel), exit_only(c.ny, sentinel);
        get_boundary_derivatives(c.nx, c.ny, phi, wall, exit);
        get_exit_eta_derivative(c.nx, c.ny, phi, exit_only);
        for (int i = 2; i <= c.nx - 1; ++i) EXPECT_EQ(wall(i), c.wall[i - 2]) << at << " i=" << i;
        for (int j = 2; j <= c.ny - 1; ++j) {
            EXPECT_EQ(exit(j), c.exit[j - 2]) << at << " j=" << j;
            EXPECT_EQ(exit_only(j), c.exit[j - 2]) << at << " j=" << j;
        }
        EXPECT_EQ(wall(1), sentinel) << at;
        EXPECT_EQ(wall(c.nx), sentinel) << at;
        for (const Field* f : {&exit, &exit_only}) {
            EXPECT_EQ((*f)(1), sentinel) << at;
            EXPECT_EQ((*f)(c.ny), sentinel) << at;
        }
    }
}

TEST(ExitVContravariant, VOfTheExitFaceFromItsCsiMetrics) {
    const int nx = 5, ny = 4;
    Field xke(nx * ny), yke(nx * ny), ue(nx * ny), ve(nx * ny), Vce(ny, sentinel);
    // Row j: ue = 3, ve = 4 j, xke = 2, yke = 0.5: V = 8 j - 1.5.
    for (int j = 2; j <= ny - 1; ++j) {
        const int np = npij(nx, nx - 1, j);
        ue(np) = 3.0;
        ve(np) = 4.0 * j;
        xke(np) = 2.0;
        yke(np) = 0.5;
        ue(np - 1) = 100.0;  // the face before does not enter
    }
    get_exit_v_contravariant(nx, ny, xke, yke, ue, ve, Vce);
    EXPECT_EQ(Vce(2), 14.5);
    EXPECT_EQ(Vce(3), 22.5);
    EXPECT_EQ(Vce(1), sentinel);
    EXPECT_EQ(Vce(ny), sentinel);
}

// The boundary-face blocks: (array, face, expected) after the call.
TEST(SimplecBoundaryFaces, ZeroAtInletAxisWallExitCopiesTheFaceBefore) {
    const int nx = 5, ny = 5;
    Field due(nx * ny), dve(nx * ny), dun(nx * ny), dvn(nx * ny), de(nx * ny), dn(nx * ny);
    Field* all[6] = {&due, &dve, &dun, &dvn, &de, &dn};
    for (int k = 0; k < 6; ++k)
        for (int np = 1; np <= nx * ny; ++np) (*all[k])(np) = 1000.0 * (k + 1) + np;
    bc_simplec_coefficients(nx, ny, due, dve, dun, dvn, de, dn);
    for (int k = 0; k < 6; ++k) {
        const bool east = (k == 0 || k == 1 || k == 4);
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= nx; ++i) {
                const int np = npij(nx, i, j);
                double want = 1000.0 * (k + 1) + np;
                const bool real_row = j >= 2 && j <= ny - 1, real_col = i >= 2 && i <= nx - 1;
                if (east && real_row && i == 1) want = 0.0;
                if (east && real_row && i == nx - 1) want = 1000.0 * (k + 1) + (np - 1);
                if (!east && real_col && (j == 1 || j == ny - 1)) want = 0.0;
                EXPECT_EQ((*all[k])(np), want) << "array " << k << " i=" << i << " j=" << j;
            }
    }
}

TEST(BoundaryFaceVelocities, MeansOfTheTwoVolumesOnEveryBoundaryFace) {
    SmallGrid G(3, 3, 0.5, 0.25);
    const int nx = G.nx, ny = G.ny;
    Field u(G.nxy), v(G.nxy), ue(G.nxy, sentinel), ve(G.nxy, sentinel), un(G.nxy, sentinel), vn(G.nxy, sentinel),
        Uce(G.nxy, sentinel), Vcn(G.nxy, sentinel);
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            u(G.id(i, j)) = 10.0 * i + j;
            v(G.id(i, j)) = (i == 1) ? -(2.0 * j + 2.0) : 2.0 * j + i;  // v(1,j) = -v(2,j)
        }
    for (int j = 2; j <= ny - 1; ++j) G.ye(G.id(1, j)) = 0.25 * j;  // a varying face height
    bc_face_velocities(nx, ny, G.ye, u, v, ue, ve, un, vn, Uce, Vcn);
    for (int j = 2; j <= ny - 1; ++j) {
        const int in = G.id(1, j), ex = G.id(nx - 1, j);
        EXPECT_EQ(ue(in), 10.0 * 1.5 + j);
        EXPECT_EQ(ve(in), 0.0);  // a mirrored v has no inlet-face value
        EXPECT_EQ(Uce(in), ue(in) * 0.25 * j);
        EXPECT_EQ(ue(ex), 10.0 * (nx - 0.5) + j);
        EXPECT_EQ(ve(ex), 2.0 * j + nx - 0.5);
        EXPECT_EQ(Uce(ex), ue(ex) * 0.25);
    }
    for (int i = 2; i <= nx - 1; ++i) {
        const int ax = G.id(i, 1), wl = G.id(i, ny - 1);
        EXPECT_EQ(un(ax), 10.0 * i + 1.5);
        EXPECT_EQ(vn(ax), 3.0 + i);
        EXPECT_EQ(Vcn(ax), 0.0);
        EXPECT_EQ(un(wl), 10.0 * i + ny - 0.5);
        EXPECT_EQ(vn(wl), 2.0 * ny - 1.0 + i);
        EXPECT_EQ(Vcn(wl), 0.0);
    }
    // Interior faces are left to the momentum interpolation.
    EXPECT_EQ(ue(G.id(2, 2)), sentinel);
    EXPECT_EQ(Uce(G.id(3, 3)), sentinel);
    EXPECT_EQ(un(G.id(2, 2)), sentinel);
    EXPECT_EQ(Vcn(G.id(3, 3)), sentinel);
}

// Each block of the fictitious pressure as a case: location, p expected; the
// density is g*p with g of that fictitious volume; corners keep what they had.
TEST(BoundaryPressure, EveryBlockAndItsDensity) {
    const int nx = 5, ny = 5;
    const int nxy = nx * ny;
    Field p(nxy, sentinel), ro(nxy, sentinel), g(nxy), betan(nxy), gamman(nxy), Ucea(nxy), p_in(ny), Vce(ny),
        p_ksi_wall(nx), p_eta_exit(ny);
    for (int j = 2; j <= ny - 1; ++j)
        for (int i = 2; i <= nx - 1; ++i) p(npij(nx, i, j)) = 1000.0 * i + j;
    for (int np = 1; np <= nxy; ++np) g(np) = 1.0e-3 * np;
    for (int i = 2; i <= nx - 1; ++i) {
        betan(npij(nx, i, ny - 1)) = 0.5 * i;
        gamman(npij(nx, i, ny - 1)) = 2.0;
        p_ksi_wall(i) = 8.0;
    }
    for (int j = 2; j <= ny - 1; ++j) {
        p_in(j) = 1500.0 + j;
        Vce(j) = (j == 2) ? 0.0 : 1.0 * j;
        Ucea(npij(nx, nx - 1, j)) = 4.0;
        p_eta_exit(j) = -2.0;
    }
    bc_pressure(nx, ny, p_in, g, betan, gamman, p_ksi_wall, p_eta_exit, Ucea, Vce, p, ro);

    struct Case {
        const char* block;
        int i, j;
        double p;
    };
    const Case cases[] = {
        {"axis", 2, 1, 2002.0},
        {"axis", 4, 1, 4002.0},
        {"wall", 2, 5, 2004.0 + 0.5 * 8.0},   // + betan/gamman * p_ksi_wall
        {"wall", 4, 5, 4004.0 + 1.0 * 8.0},
        {"inlet", 1, 2, 2.0 * 1502.0 - 2002.0},
        {"inlet", 1, 4, 2.0 * 1504.0 - 2004.0},
        {"exit", 5, 2, 4002.0},               // V = 0: plain copy
        {"exit", 5, 3, 4003.0 + 3.0 / 4.0 * 2.0},
        {"exit", 5, 4, 4004.0 + 4.0 / 4.0 * 2.0},
        {"corner", 1, 1, sentinel},
        {"corner", 5, 1, sentinel},
        {"corner", 1, 5, sentinel},
        {"corner", 5, 5, sentinel},
    };
    for (const Case& c : cases) {
        const int np = npij(nx, c.i, c.j);
        EXPECT_EQ(p(np), c.p) << c.block << " i=" << c.i << " j=" << c.j;
        EXPECT_EQ(ro(np), c.p == sentinel ? sentinel : g(np) * c.p) << c.block << " i=" << c.i << " j=" << c.j;
    }
    EXPECT_EQ(ro(npij(nx, 3, 3)), sentinel);  // real volumes keep their density
}

// The fictitious velocities for each wall condition. Blocks run in order: the
// corners of the axis and no-slip rows take the inlet and exit values that the
// first two blocks just wrote.
TEST(BoundaryVelocities, EveryBlockInOrderForEachWallCondition) {
    SmallGrid G(4, 3, 0.5, 0.25);
    const int nx = G.nx, ny = G.ny;  // 6 x 5
    // Wall faces along (3, 4); adjacent velocities along it, against it,
    // normal to it and at rest.
    const double uw[4] = {3.0, -3.0, -4.0, 0.0}, vw[4] = {4.0, -4.0, 3.0, 0.0};
    const double uwall[4] = {3.0, -3.0, 3.0, 0.0}, vwall[4] = {4.0, -4.0, 4.0, 0.0};
    for (int modvis : {1, 0}) {
        Field u(G.nxy, sentinel), v(G.nxy, sentinel), Ucea(G.nxy), Vce(ny), u_eta(ny), v_eta(ny);
        for (int j = 2; j <= ny - 1; ++j)
            for (int i = 2; i <= nx - 1; ++i) {
                u(G.id(i, j)) = 100.0 * i + j;
                v(G.id(i, j)) = 10.0 * j + i;
            }
        for (int i = 2; i <= nx - 1; ++i) {
            G.xk(G.id(i, ny - 1)) = 3.0;
            G.yk(G.id(i, ny - 1)) = 4.0;
            u(G.id(i, ny - 1)) = uw[i - 2];
            v(G.id(i, ny - 1)) = vw[i - 2];
        }
        for (int j = 2; j <= ny - 1; ++j) {
            Ucea(G.id(nx - 1, j)) = 2.0;
            Vce(j) = (j == 2) ? 0.0 : 1.0;  // row 2: plain copy
            u_eta(j) = 6.0;
            v_eta(j) = -4.0;
        }
        bc_velocities(nx, ny, modvis, G.xk, G.yk, u_eta, v_eta, Ucea, Vce, u, v);

        struct Case {
            const char* block;
            int i, j;
            double u, v;
        };
        std::vector<Case> cases = {
            {"inlet", 1, 2, 202.0, -22.0},
            {"inlet", 1, 3, 203.0, -32.0},
            {"exit", 6, 2, 502.0, 25.0},                   // c = 0
            {"exit", 6, 3, 503.0 - 0.5 * 6.0, 35.0 + 0.5 * 4.0},  // c = V/U = 0.5
            {"axis", 3, 1, 302.0, -23.0},
            {"axis corner", 1, 1, 202.0, 22.0},            // from the new inlet value of row 2
            {"axis corner", 6, 1, 502.0, -25.0},           // from the new exit value of row 2
        };
        // Row ny-1 is the wall-adjacent row: its fictitious inlet and exit
        // values come from the first blocks, from uw/vw of columns 2 and 5.
        const double u_in4 = uw[0], v_in4 = -vw[0];
        const double c4 = 1.0 / 2.0;
        const double u_ex4 = uw[3] - c4 * 6.0, v_ex4 = vw[3] + c4 * 4.0;
        cases.push_back({"inlet", 1, 4, u_in4, v_in4});
        cases.push_back({"exit", 6, 4, u_ex4, v_ex4});
        if (modvis == 1) {
            for (int i = 2; i <= nx - 1; ++i) cases.push_back({"no-slip wall", i, ny, -uw[i - 2], -vw[i - 2]});
            cases.push_back({"no-slip corner", 1, ny, -u_in4, -v_in4});
            cases.push_back({"no-slip corner", nx, ny, -u_ex4, -v_ex4});
        } else {
            for (int i = 2; i <= nx - 1; ++i)
                cases.push_back({"slip wall", i, ny, 2.0 * uwall[i - 2] - uw[i - 2], 2.0 * vwall[i - 2] - vw[i - 2]});
            cases.push_back({"slip corner", 1, ny, sentinel, sentinel});
            cases.push_back({"slip corner", nx, ny, sentinel, sentinel});
        }
        for (const Case& c : cases) {
            const int np = G.id(c.i, c.j);
            EXPECT_DOUBLE_EQ(u(np), c.u) << "modvis=" << modvis << " " << c.block << " i=" << c.i << " j=" << c.j;
            EXPECT_DOUBLE_EQ(v(np), c.v) << "modvis=" << modvis << " " << c.block << " i=" << c.i << " j=" << c.j;
        }
    }
}

}  // namespace
}  // namespace kalnoz
