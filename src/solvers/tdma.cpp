#include "solvers/tdma.hpp"

#include "solvers/views.hpp"
#include "solvers/work.hpp"

namespace kalnoz {

namespace {

// Forward elimination of every x line; q holds the right-hand side on entry and
// leaves with phi(np) = p(np)*phi(np+1) + q(np). aW of the first volume is not read.
void eliminate_x(int nx, int ny, CView aW, CView aP, CView aE, MView p, MView q) {
    for (int j = 1; j <= ny; ++j) {
        int np = npij(nx, 1, j);
        double den = aP(np);
        double q_W = q(np) / den, p_W = -aE(np) / den;
        q(np) = q_W;
        p(np) = p_W;
        for (int i = 2; i <= nx; ++i) {
            np = npij(nx, i, j);
            den = aP(np) + aW(np) * p_W;
            q_W = (q(np) - aW(np) * q_W) / den;
            p_W = -aE(np) / den;
            q(np) = q_W;
            p(np) = p_W;
        }
    }
}

// Back substitution of every x line, after all lines have been eliminated.
void substitute_x(int nx, int ny, CView p, CView q, MView phi) {
    for (int j = 1; j <= ny; ++j) {
        int np = npij(nx, nx, j);
        double f_E = q(np);
        phi(np) = f_E;
        for (int i = nx - 1; i >= 1; --i) {
            np = npij(nx, i, j);
            f_E = p(np) * f_E + q(np);
            phi(np) = f_E;
        }
    }
}

// Forward elimination of every y line, all columns advanced together row by
// row; aS of the first row is not read.
void eliminate_y(int nx, int ny, CView aS, CView aP, CView aN, MView p, MView q) {
    for (int j = 1; j <= ny; ++j) {
        const int n0 = npij(nx, 1, j), n1 = npij(nx, nx, j);
        if (j == 1) {
            for (int np = n0; np <= n1; ++np) {
                const double den = aP(np);
                q(np) = q(np) / den;
                p(np) = -aN(np) / den;
            }
            continue;
        }
#pragma GCC ivdep
        for (int np = n0; np <= n1; ++np) {
            const double den = aP(np) + aS(np) * p(np - nx);
            q(np) = (q(np) - aS(np) * q(np - nx)) / den;
            p(np) = -aN(np) / den;
        }
    }
}

// Back substitution of every y line, after all lines have been eliminated.
void substitute_y(int nx, int ny, CView p, CView q, MView phi) {
    for (int j = ny; j >= 1; --j) {
        const int n0 = npij(nx, 1, j), n1 = npij(nx, nx, j);
        if (j == ny) {
            for (int np = n0; np <= n1; ++np) phi(np) = q(np);
            continue;
        }
#pragma GCC ivdep
        for (int np = n0; np <= n1; ++np) phi(np) = p(np) * phi(np + nx) + q(np);
    }
}

// Right-hand sides of the x lines of the nine-diagonal system: b less the
// off-line neighbours SW, S, SE, NW, N, NE that lie in the grid.
void rhs_x9(int nx, int ny, const Matrix& a, CView b, CView f, MView q) {
    const CView aSW = cview(a, c9::SW), aS = cview(a, c9::S), aSE = cview(a, c9::SE), aNW = cview(a, c9::NW),
                aN = cview(a, c9::N), aNE = cview(a, c9::NE);
    auto edge = [&](int i, int j) {
        const int np = npij(nx, i, j);
        double r = b(np);
        if (j > 1) {
            if (i > 1) r -= aSW(np) * f(np - nx - 1);
            r -= aS(np) * f(np - nx);
            if (i < nx) r -= aSE(np) * f(np - nx + 1);
        }
        if (j < ny) {
            if (i > 1) r -= aNW(np) * f(np + nx - 1);
            r -= aN(np) * f(np + nx);
            if (i < nx) r -= aNE(np) * f(np + nx + 1);
        }
        q(np) = r;
    };
    sweep_rows(nx, ny, edge, [&](int n0, int n1) {
#pragma GCC ivdep
        for (int np = n0; np <= n1; ++np) {
            q(np) = b(np) - aSW(np) * f(np - nx - 1) - aS(np) * f(np - nx) - aSE(np) * f(np - nx + 1) -
                    aNW(np) * f(np + nx - 1) - aN(np) * f(np + nx) - aNE(np) * f(np + nx + 1);
        }
    });
}

// Right-hand sides of the y lines of the nine-diagonal system: b less the
// off-line neighbours SW, W, NW, SE, E, NE that lie in the grid.
void rhs_y9(int nx, int ny, const Matrix& a, CView b, CView f, MView q) {
    const CView aSW = cview(a, c9::SW), aW = cview(a, c9::W), aNW = cview(a, c9::NW), aSE = cview(a, c9::SE),
                aE = cview(a, c9::E), aNE = cview(a, c9::NE);
    auto edge = [&](int i, int j) {
        const int np = npij(nx, i, j);
        double r = b(np);
        if (i > 1) {
            if (j > 1) r -= aSW(np) * f(np - nx - 1);
            r -= aW(np) * f(np - 1);
            if (j < ny) r -= aNW(np) * f(np + nx - 1);
        }
        if (i < nx) {
            if (j > 1) r -= aSE(np) * f(np - nx + 1);
            r -= aE(np) * f(np + 1);
            if (j < ny) r -= aNE(np) * f(np + nx + 1);
        }
        q(np) = r;
    };
    sweep_rows(nx, ny, edge, [&](int n0, int n1) {
#pragma GCC ivdep
        for (int np = n0; np <= n1; ++np) {
            q(np) = b(np) - aSW(np) * f(np - nx - 1) - aW(np) * f(np - 1) - aNW(np) * f(np + nx - 1) -
                    aSE(np) * f(np - nx + 1) - aE(np) * f(np + 1) - aNE(np) * f(np + nx + 1);
        }
    });
}

// Right-hand sides of the x lines of the five-diagonal system: b less S and N.
void rhs_x5(int nx, int ny, const Matrix& a, CView b, CView f, MView q) {
    const CView aS = cview(a, c5::S), aN = cview(a, c5::N);
    for (int j = 1; j <= ny; ++j) {
        const int n0 = npij(nx, 1, j), n1 = npij(nx, nx, j);
        if (j == 1 && j == ny) {
            for (int np = n0; np <= n1; ++np) q(np) = b(np);
        } else if (j == 1) {
            for (int np = n0; np <= n1; ++np) q(np) = b(np) - aN(np) * f(np + nx);
        } else if (j == ny) {
            for (int np = n0; np <= n1; ++np) q(np) = b(np) - aS(np) * f(np - nx);
        } else {
#pragma GCC ivdep
            for (int np = n0; np <= n1; ++np) q(np) = b(np) - aS(np) * f(np - nx) - aN(np) * f(np + nx);
        }
    }
}

// Right-hand sides of the y lines of the five-diagonal system: b less W and E.
void rhs_y5(int nx, int ny, const Matrix& a, CView b, CView f, MView q) {
    const CView aW = cview(a, c5::W), aE = cview(a, c5::E);
    for (int j = 1; j <= ny; ++j) {
        const int n0 = npij(nx, 1, j), n1 = npij(nx, nx, j);
        if (nx == 1) {
            q(n0) = b(n0);
            continue;
        }
        q(n0) = b(n0) - aE(n0) * f(n0 + 1);
#pragma GCC ivdep
        for (int np = n0 + 1; np <= n1 - 1; ++np) q(np) = b(np) - aW(np) * f(np - 1) - aE(np) * f(np + 1);
        q(n1) = b(n1) - aW(n1) * f(n1 - 1);
    }
}

template <bool nine, bool with_y>
void solve_tdma(int nx, int ny, int nitm, const Matrix& a, const Field& b, Field& phi) {
    const int nxy = nx * ny;
    SolverWork& w = solver_work();
    double* const tdma_p = work_space(w.tdma_p, nxy);
    double* const tdma_q = work_space(w.tdma_q, nxy);
    const MView p{tdma_p}, q{tdma_q}, f = mview(phi);
    const CView cp{tdma_p}, cq{tdma_q}, cf = cview(phi), cb = cview(b);
    const int kS = nine ? c9::S : c5::S, kW = nine ? c9::W : c5::W, kP = nine ? c9::P : c5::P,
              kE = nine ? c9::E : c5::E, kN = nine ? c9::N : c5::N;
    const CView aS = cview(a, kS), aW = cview(a, kW), aP = cview(a, kP), aE = cview(a, kE), aN = cview(a, kN);

    for (int it = 1; it <= nitm; ++it) {
        if constexpr (nine) rhs_x9(nx, ny, a, cb, cf, q);
        else rhs_x5(nx, ny, a, cb, cf, q);
        eliminate_x(nx, ny, aW, aP, aE, p, q);
        substitute_x(nx, ny, cp, cq, f);
        if constexpr (with_y) {
            if constexpr (nine) rhs_y9(nx, ny, a, cb, cf, q);
            else rhs_y5(nx, ny, a, cb, cf, q);
            eliminate_y(nx, ny, aS, aP, aN, p, q);
            substitute_y(nx, ny, cp, cq, f);
        }
    }
}

}  // namespace

void solve_tdma5_xy(int nx, int ny, int nitm, const Matrix& a, const Field& b, Field& phi) {
    solve_tdma<false, true>(nx, ny, nitm, a, b, phi);
}

void solve_tdma5_x(int nx, int ny, int nitm, const Matrix& a, const Field& b, Field& phi) {
    solve_tdma<false, false>(nx, ny, nitm, a, b, phi);
}

void solve_tdma9_xy(int nx, int ny, int nitm, const Matrix& a, const Field& b, Field& phi) {
    solve_tdma<true, true>(nx, ny, nitm, a, b, phi);
}

void solve_tdma9_x(int nx, int ny, int nitm, const Matrix& a, const Field& b, Field& phi) {
    solve_tdma<true, false>(nx, ny, nitm, a, b, phi);
}

}  // namespace kalnoz
