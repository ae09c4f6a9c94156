#include <gtest/gtest.h>

#include <map>
#include <string>

#include "physics/boundary_rows.hpp"
#include "physics/small_grid.hpp"

namespace kalnoz {
namespace {

using testing::SmallGrid;

constexpr double junk = 7.0;  // what the coefficient routines left in the rows

// One expected boundary row: aP = 1, the neighbour column nb (0 for none)
// with coefficient anb, every other coefficient 0, source b.
struct Row {
    int nb;
    double anb;
    double b;
};

// Checks every row of a system: the rows in `rows` are written whole as
// expected, every other row still holds what was there before the call.
void expect_rows(const std::string& what, int nx, int ny, int ncol, int P, const Matrix& a, const Field& b,
                 const std::map<int, Row>& rows) {
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            const int np = npij(nx, i, j);
            const std::string at = what + " i=" + std::to_string(i) + " j=" + std::to_string(j);
            auto it = rows.find(np);
            if (it == rows.end()) {
                for (int k = 1; k <= ncol; ++k) EXPECT_EQ(a(np, k), junk) << at << " k=" << k;
                EXPECT_EQ(b(np), junk) << at;
                continue;
            }
            const Row& r = it->second;
            for (int k = 1; k <= ncol; ++k) {
                const double want = (k == P) ? 1.0 : (k == r.nb ? r.anb : 0.0);
                EXPECT_EQ(a(np, k), want) << at << " k=" << k;
            }
            EXPECT_DOUBLE_EQ(b(np), r.b) << at;
        }
}

// A grid of 4 x 3 real volumes whose wall faces all point along (3, 4),
// face length 5, and a flow state written by hand.
struct RowsFixture {
    SmallGrid G{4, 3, 0.5, 0.25};
    int nx = G.nx, ny = G.ny;  // 6 x 5
    Field u{G.nxy}, v{G.nxy}, T{G.nxy}, Uce{G.nxy}, Vce{ny}, u_eta_exit{ny}, v_eta_exit{ny}, T_in{ny}, Tw{nx};
    Matrix a{G.nxy, 9, junk};
    Field b{G.nxy, junk};

    // Adjacent wall velocities, column i = 2..5: tangent along (3, 4), tangent
    // against it, normal to the wall, at rest.
    static constexpr double uw[4] = {3.0, -3.0, -4.0, 0.0};
    static constexpr double vw[4] = {4.0, -4.0, 3.0, 0.0};
    // Slip-wall velocity that the rows must reproduce as the mean of the pair:
    // the adjacent speed along (3, 4) with the sign of the tangential part.
    static constexpr double uwall[4] = {3.0, -3.0, 3.0, 0.0};
    static constexpr double vwall[4] = {4.0, -4.0, 4.0, 0.0};

    RowsFixture() {
        for (int i = 2; i <= nx - 1; ++i) {
            G.xk(G.id(i, ny - 1)) = 3.0;
            G.yk(G.id(i, ny - 1)) = 4.0;
            u(G.id(i, ny - 1)) = uw[i - 2];
            v(G.id(i, ny - 1)) = vw[i - 2];
        }
        // Exit faces: U = 2, 4, -1 on rows 2..4; V = 0 on row 2 (plain copy).
        const double U[3] = {2.0, 4.0, -1.0}, V[3] = {0.0, 2.0, 3.0};
        for (int j = 2; j <= ny - 1; ++j) {
            Uce(G.id(nx - 1, j)) = U[j - 2];
            Vce(j) = V[j - 2];
            u_eta_exit(j) = 10.0 * j;
            v_eta_exit(j) = -3.0 * j;
            T_in(j) = 1000.0 + j;
        }
    }
    // b of the exit row j: -(V/U)*phi_eta.
    double exit_b(int j, double eta) const { return -(Vce(j) / Uce(G.id(nx - 1, j))) * eta; }
};

// The u and v rows of each wall condition, side by side with their table.
TEST(VelocityRows, EverySideAndWallCondition) {
    for (int modvis : {1, 0, 2}) {
        for (bool is_u : {true, false}) {
            RowsFixture f;
            const int nx = f.nx, ny = f.ny;
            std::map<int, Row> rows;
            const double mirror = is_u ? -1.0 : 1.0;  // u copied, v negated
            for (int j = 2; j <= ny - 1; ++j) {
                rows[f.G.id(1, j)] = {c9::E, mirror, 0.0};
                rows[f.G.id(nx, j)] = {c9::W, -1.0, f.exit_b(j, is_u ? f.u_eta_exit(j) : f.v_eta_exit(j))};
            }
            for (int i = 1; i <= nx; ++i) rows[f.G.id(i, 1)] = {c9::N, mirror, 0.0};
            if (modvis == 1) {
                for (int i = 1; i <= nx; ++i) rows[f.G.id(i, ny)] = {c9::S, 1.0, 0.0};
            } else {
                for (int i = 2; i <= nx - 1; ++i)
                    rows[f.G.id(i, ny)] = {c9::S, 1.0, 2.0 * (is_u ? f.uwall[i - 2] : f.vwall[i - 2])};
                rows[f.G.id(1, ny)] = {0, 0.0, 0.0};
                rows[f.G.id(nx, ny)] = {0, 0.0, 0.0};
            }
            if (is_u)
                bc_u(nx, ny, modvis, f.G.xk, f.G.yk, f.u, f.v, f.u_eta_exit, f.Uce, f.Vce, f.a, f.b);
            else
                bc_v(nx, ny, modvis, f.G.xk, f.G.yk, f.u, f.v, f.v_eta_exit, f.Uce, f.Vce, f.a, f.b);
            expect_rows(std::string(is_u ? "bc_u" : "bc_v") + " modvis=" + std::to_string(modvis), nx, ny, 9, c9::P,
                        f.a, f.b, rows);
        }
    }
}

// The slip rows state (phiP + phiS)/2 = wall velocity: the pair keeps the
// adjacent speed and lies along the wall face.
TEST(VelocityRows, SlipWallPairKeepsSpeedAlongTheWall) {
    RowsFixture f;
    const int nx = f.nx, ny = f.ny;
    Matrix av(f.G.nxy, 9, junk);
    Field bv(f.G.nxy, junk);
    bc_u(nx, ny, 0, f.G.xk, f.G.yk, f.u, f.v, f.u_eta_exit, f.Uce, f.Vce, f.a, f.b);
    bc_v(nx, ny, 0, f.G.xk, f.G.yk, f.u, f.v, f.v_eta_exit, f.Uce, f.Vce, av, bv);
    for (int i = 2; i <= nx - 1; ++i) {
        const int np = f.G.id(i, ny), nps = f.G.id(i, ny - 1);
        const double uS = f.u(nps), vS = f.v(nps);
        const double uP = f.b(np) - uS, vP = bv(np) - vS;  // aP*phiP + aS*phiS = b
        const double um = 0.5 * (uP + uS), vm = 0.5 * (vP + vS);
        EXPECT_NEAR(um * um + vm * vm, uS * uS + vS * vS, 1e-12) << "i=" << i;
        EXPECT_NEAR(um * 4.0 - vm * 3.0, 0.0, 1e-12) << "i=" << i;  // parallel to (3, 4)
    }
}

TEST(EnergyRows, EverySideAndWallCondition) {
    for (int ccTw : {0, 1, 2}) {
        RowsFixture f;
        const int nx = f.nx, ny = f.ny;
        // sigma(j) = T(nx-1,j) + T(nx,j) = j^2 on the exit pair of rows 1..ny-1;
        // tau(i) = T(i,ny-1) + T(i,ny) = i^2 along the wall.
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= nx; ++i) f.T(f.G.id(i, j)) = 500.0;
        for (int j = 1; j <= ny - 1; ++j) {
            f.T(f.G.id(nx - 1, j)) = j * j;
            f.T(f.G.id(nx, j)) = 0.0;
        }
        for (int i = 1; i <= nx; ++i) f.T(f.G.id(i, ny)) = i * i - f.T(f.G.id(i, ny - 1));
        const double Teta[5] = {0, 0, 2.5, 3.0, 3.5};       // j = 2 forward, 3 central, 4 backward
        const double Tcsi[6] = {0, 0, 2.5, 3.0, 4.0, 4.5};  // i = 2 forward, 3..4 central, 5 backward
        // Wall-face metrics: orthogonal at column 2 (betan = 0), skewed elsewhere.
        Field betan(f.G.nxy), gamman(f.G.nxy);
        const double bn[6] = {0, 0, 0.0, 5.0, -10.0, 2.5};
        for (int i = 2; i <= nx - 1; ++i) {
            betan(f.G.id(i, ny - 1)) = bn[i];
            gamman(f.G.id(i, ny - 1)) = 25.0;
        }
        if (ccTw == 1)
            for (int i = 1; i <= nx; ++i) f.Tw(i) = 300.0;

        std::map<int, Row> rows;
        for (int j = 2; j <= ny - 1; ++j) {
            rows[f.G.id(1, j)] = {c9::E, 1.0, 2.0 * f.T_in(j)};
            rows[f.G.id(nx, j)] = {c9::W, -1.0, f.exit_b(j, Teta[j])};
        }
        for (int i = 1; i <= nx; ++i) rows[f.G.id(i, 1)] = {c9::N, -1.0, 0.0};
        if (ccTw == 0) {
            for (int i = 2; i <= nx - 1; ++i) rows[f.G.id(i, ny)] = {c9::S, -1.0, bn[i] / 25.0 * Tcsi[i]};
            rows[f.G.id(1, ny)] = {c9::S, -1.0, 0.0};
            rows[f.G.id(nx, ny)] = {c9::S, -1.0, 0.0};
        } else {
            // Prescribed wall: TP + TS = 2*Tw, 600 with ccTw = 1; Tw is never
            // set for other values and keeps its zeros.
            for (int i = 1; i <= nx; ++i) rows[f.G.id(i, ny)] = {c9::S, 1.0, ccTw == 1 ? 600.0 : 0.0};
        }
        bc_T(nx, ny, ccTw, f.T_in, f.Tw, betan, gamman, f.Uce, f.Vce, f.T, f.a, f.b);
        expect_rows("bc_T ccTw=" + std::to_string(ccTw), nx, ny, 9, c9::P, f.a, f.b, rows);
    }
}

// A line of a single real volume: the backward difference is the one used.
TEST(EnergyRows, SingleRealVolumeTakesTheBackwardDerivative) {
    SmallGrid G(1, 1, 1.0, 1.0);
    const int nx = G.nx, ny = G.ny;  // 3 x 3
    Field T(G.nxy), Uce(G.nxy), Vce(ny), T_in(ny), Tw(nx), betan(G.nxy), gamman(G.nxy);
    // Exit pair sigma(j) = T(2,j) + T(3,j) = 1, 4, 45 on rows 1..3: backward
    // Teta(2) = 1.5 (forward would be 20.5). Wall pair tau(i) = T(i,2) + T(i,3)
    // = 10, 40, 9: backward Tcsi(2) = 15 (forward would be -15.5).
    T(G.id(2, 1)) = 1.0;
    T(G.id(2, 2)) = 4.0;
    T(G.id(2, 3)) = 36.0;
    T(G.id(3, 3)) = 9.0;
    T(G.id(1, 2)) = 10.0;
    Uce(G.id(2, 2)) = 1.0;
    Vce(2) = 2.0;
    betan(G.id(2, 2)) = 1.0;
    gamman(G.id(2, 2)) = 4.0;
    Matrix a(G.nxy, 9, junk);
    Field b(G.nxy, junk);
    bc_T(nx, ny, 0, T_in, Tw, betan, gamman, Uce, Vce, T, a, b);
    EXPECT_DOUBLE_EQ(b(G.id(3, 2)), -2.0 * 1.5);
    EXPECT_DOUBLE_EQ(b(G.id(2, 3)), 0.25 * 15.0);
}

TEST(PressureCorrectionRows, ZeroAtInletZeroGradientElsewhereCornersUntouched) {
    const int nx = 6, ny = 5;
    Matrix apl(nx * ny, 5, junk);
    Field bp(nx * ny, junk);
    std::map<int, Row> rows;
    for (int j = 2; j <= ny - 1; ++j) {
        rows[npij(nx, 1, j)] = {c5::E, 1.0, 0.0};
        rows[npij(nx, nx, j)] = {c5::W, -1.0, 0.0};
    }
    for (int i = 2; i <= nx - 1; ++i) {
        rows[npij(nx, i, 1)] = {c5::N, -1.0, 0.0};
        rows[npij(nx, i, ny)] = {c5::S, -1.0, 0.0};
    }
    bc_pl(nx, ny, apl, bp);
    expect_rows("bc_pl", nx, ny, 5, c5::P, apl, bp, rows);
}

}  // namespace
}  // namespace kalnoz
