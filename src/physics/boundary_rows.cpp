#include "physics/boundary_rows.hpp"

#include "physics/slip_wall.hpp"

namespace kalnoz {

namespace {

// Writes the whole nine-diagonal row np: aP = 1, one neighbour coefficient
// (column nb, value anb; nb = 0 for none) and the source.
void row9(Matrix& a, Field& b, int np, int nb, double anb, double bval) {
    a(np, c9::SW) = 0.0;
    a(np, c9::S) = 0.0;
    a(np, c9::SE) = 0.0;
    a(np, c9::W) = 0.0;
    a(np, c9::P) = 1.0;
    a(np, c9::E) = 0.0;
    a(np, c9::NW) = 0.0;
    a(np, c9::N) = 0.0;
    a(np, c9::NE) = 0.0;
    if (nb != 0) a(np, nb) = anb;
    b(np) = bval;
}

void row5(Matrix& a, Field& b, int np, int nb, double anb) {
    a(np, c5::S) = 0.0;
    a(np, c5::W) = 0.0;
    a(np, c5::P) = 1.0;
    a(np, c5::E) = 0.0;
    a(np, c5::N) = 0.0;
    a(np, nb) = anb;
    b(np) = 0.0;
}

// Rows shared by u and v. a_in, a_axis: the neighbour coefficients of the
// inlet and axis mirrors; x_component selects xk (u) or yk (v) at a slip wall.
void bc_velocity_rows(int nx, int ny, int modvis, const Field& xk, const Field& yk, const Field& u, const Field& v,
                      const Field& phi_eta_exit, const Field& Uce, const Field& Vce, double a_in, double a_axis,
                      bool x_component, Matrix& a, Field& b) {
    for (int j = 2; j <= ny - 1; ++j) row9(a, b, npij(nx, 1, j), c9::E, a_in, 0.0);
    for (int j = 2; j <= ny - 1; ++j) {
        const double U = Uce(npij(nx, nx - 1, j));
        row9(a, b, npij(nx, nx, j), c9::W, -1.0, -(Vce(j) / U) * phi_eta_exit(j));
    }
    for (int i = 1; i <= nx; ++i) row9(a, b, npij(nx, i, 1), c9::N, a_axis, 0.0);
    if (modvis == 1) {
        for (int i = 1; i <= nx; ++i) row9(a, b, npij(nx, i, ny), c9::S, 1.0, 0.0);
    } else {
        row9(a, b, npij(nx, 1, ny), 0, 0.0, 0.0);
        for (int i = 2; i <= nx - 1; ++i) {
            const int npa = npij(nx, i, ny - 1);
            const double dir = x_component ? xk(npa) : yk(npa);
            const double w = slip_wall_w(u(npa), v(npa), xk(npa), yk(npa));
            row9(a, b, npij(nx, i, ny), c9::S, 1.0, 2.0 * dir * w);
        }
        row9(a, b, npij(nx, nx, ny), 0, 0.0, 0.0);
    }
}

}  // namespace

void bc_u(int nx, int ny, int modvis, const Field& xk, const Field& yk, const Field& u, const Field& v,
          const Field& u_eta_exit, const Field& Uce, const Field& Vce, Matrix& au, Field& bu) {
    bc_velocity_rows(nx, ny, modvis, xk, yk, u, v, u_eta_exit, Uce, Vce, -1.0, -1.0, true, au, bu);
}

void bc_v(int nx, int ny, int modvis, const Field& xk, const Field& yk, const Field& u, const Field& v,
          const Field& v_eta_exit, const Field& Uce, const Field& Vce, Matrix& av, Field& bv) {
    bc_velocity_rows(nx, ny, modvis, xk, yk, u, v, v_eta_exit, Uce, Vce, 1.0, 1.0, false, av, bv);
}

void bc_T(int nx, int ny, int ccTw, const Field& T_in, const Field& Tw, const Field& betan, const Field& gamman,
          const Field& Uce, const Field& Vce, const Field& T, Matrix& aT, Field& bv) {
    // Twice the exit-face and the wall-face temperatures.
    auto sigma = [&](int j) { return T(npij(nx, nx - 1, j)) + T(npij(nx, nx, j)); };
    auto tau = [&](int i) { return T(npij(nx, i, ny - 1)) + T(npij(nx, i, ny)); };
    // Derivatives of the face temperatures along the exit and along the wall:
    // one-sided at the ends of the line, central inside; on a line of a single
    // real volume the backward difference is the one that holds.
    auto Teta = [&](int j) {
        if (j == ny - 1) return 0.5 * (sigma(ny - 1) - sigma(ny - 2));
        if (j == 2) return 0.5 * (sigma(3) - sigma(2));
        return 0.25 * (sigma(j + 1) - sigma(j - 1));
    };
    auto Tcsi = [&](int i) {
        if (i == nx - 1) return 0.5 * (tau(nx - 1) - tau(nx - 2));
        if (i == 2) return 0.5 * (tau(3) - tau(2));
        return 0.25 * (tau(i + 1) - tau(i - 1));
    };

    for (int j = 2; j <= ny - 1; ++j) row9(aT, bv, npij(nx, 1, j), c9::E, 1.0, 2.0 * T_in(j));
    for (int j = 2; j <= ny - 1; ++j) {
        const double U = Uce(npij(nx, nx - 1, j));
        row9(aT, bv, npij(nx, nx, j), c9::W, -1.0, -(Vce(j) / U) * Teta(j));
    }
    for (int i = 1; i <= nx; ++i) row9(aT, bv, npij(nx, i, 1), c9::N, -1.0, 0.0);
    if (ccTw == 0) {
        // Zero normal heat flux: gamma*T_eta - beta*T_csi = 0 at the wall face.
        row9(aT, bv, npij(nx, 1, ny), c9::S, -1.0, 0.0);
        for (int i = 2; i <= nx - 1; ++i) {
            const int npw = npij(nx, i, ny - 1);
            row9(aT, bv, npij(nx, i, ny), c9::S, -1.0, (betan(npw) / gamman(npw)) * Tcsi(i));
        }
        row9(aT, bv, npij(nx, nx, ny), c9::S, -1.0, 0.0);
    } else {
        for (int i = 1; i <= nx; ++i) row9(aT, bv, npij(nx, i, ny), c9::S, 1.0, 2.0 * Tw(i));
    }
}

void bc_pl(int nx, int ny, Matrix& apl, Field& bp) {
    for (int j = 2; j <= ny - 1; ++j) row5(apl, bp, npij(nx, 1, j), c5::E, 1.0);
    for (int j = 2; j <= ny - 1; ++j) row5(apl, bp, npij(nx, nx, j), c5::W, -1.0);
    for (int i = 2; i <= nx - 1; ++i) row5(apl, bp, npij(nx, i, 1), c5::N, -1.0);
    for (int i = 2; i <= nx - 1; ++i) row5(apl, bp, npij(nx, i, ny), c5::S, -1.0);
}

}  // namespace kalnoz
