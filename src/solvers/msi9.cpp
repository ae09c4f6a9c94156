/*
 * Solves a nine-diagonal linear system by repeated approximate corrections. The factorisation
 * builds sparse L and U whose product is close to a; each correction then solves L*U*delta = -r
 * with one forward and one backward pass and adds delta to phi. The factors depend on a alone, so
 * they serve repeated solves until a changes and must then be formed again. The residual r = a*phi
 * - b is taken afresh from the true matrix after each correction, so the approximation in L*U
 * affects how fast phi converges, not the solution it converges to.
 */
#include "solvers/msi9.hpp"

#include <algorithm>

#include "solvers/views.hpp"

namespace kalnoz {

// Row np reads the upper factors of rows np-1, np-nx+1, np-nx and np-nx-1, so the rows must be
// visited in ascending np, edge volumes included. There is no pivoting: each pivot p has to come
// out non-zero.
void factor_msi9(const Matrix& a, Matrix& msi9_l, Matrix& msi9_u, int nxy, int nx, int ny, Field& msi_dinv) {
    const CView aSW = cview(a, c9::SW), aS = cview(a, c9::S), aSE = cview(a, c9::SE), aW = cview(a, c9::W),
                aP = cview(a, c9::P), aE = cview(a, c9::E), aNW = cview(a, c9::NW), aN = cview(a, c9::N),
                aNE = cview(a, c9::NE);
    const MView lP = mview(msi9_l, l9::P), lW = mview(msi9_l, l9::W), lSE = mview(msi9_l, l9::SE),
                lS = mview(msi9_l, l9::S), lSW = mview(msi9_l, l9::SW);
    const MView uE = mview(msi9_u, u9::E), uNW = mview(msi9_u, u9::NW), uN = mview(msi9_u, u9::N),
                uNE = mview(msi9_u, u9::NE);
    const MView dinv = mview(msi_dinv);

    // Fictitious volume: no cancellation, so L*U equals a on the nine diagonals.
    // A factor whose column falls outside 1..nxy is not formed (stored as zero)
    // and every term containing it is left out; the factors of earlier rows that
    // the remaining terms read are always formed.
    auto fictitious = [&](int np) {
        // These tests look at the matrix column, not at the grid. With nx = 5, np = 5 gives SW =
        // -1 and S = 0, which are skipped, but SE = 1 and W = 4, which are used.
        const int SW = np - nx - 1, S = np - nx, SE = np - nx + 1, W = np - 1;
        const bool hSW = SW >= 1, hS = S >= 1, hSE = SE >= 1, hW = W >= 1;
        double sw = 0.0, s = 0.0, se = 0.0, w = 0.0;
        if (hSW) sw = aSW(np);
        if (hS) {
            s = aS(np);
            if (hSW) s -= sw * uE(SW);
        }
        if (hSE) {
            se = aSE(np);
            if (hS) se -= s * uE(S);
        }
        if (hW) {
            w = aW(np);
            if (hS) w -= s * uNW(S);
            if (hSW) w -= sw * uN(SW);
        }
        double p = aP(np);
        if (hSW) p -= sw * uNE(SW);
        if (hS) p -= s * uN(S);
        if (hSE) p -= se * uNW(SE);
        if (hW) p -= w * uE(W);
        lSW(np) = sw;
        lS(np) = s;
        lSE(np) = se;
        lW(np) = w;
        lP(np) = p;
        dinv(np) = 1.0 / p;

        double e = 0.0, nw = 0.0, n = 0.0, ne = 0.0;
        // U has a unit diagonal, so each upper factor is divided by the pivot of its own row.
        if (np + 1 <= nxy) {
            e = aE(np);
            if (hS) e -= s * uNE(S);
            if (hSE) e -= se * uN(SE);
            e /= p;
        }
        if (np + nx - 1 <= nxy) {
            nw = aNW(np);
            if (hW) nw -= w * uN(W);
            nw /= p;
        }
        if (np + nx <= nxy) {
            n = aN(np);
            if (hW) n -= w * uNE(W);
            n /= p;
        }
        if (np + nx + 1 <= nxy) ne = aNE(np) / p;
        uE(np) = e;
        uNW(np) = nw;
        uN(np) = n;
        uNE(np) = ne;
    };

    sweep_rows(nx, ny, [&](int i, int j) { fictitious(npij(nx, i, j)); }, [&](int n0, int n1) {
        // Real volumes, with partial cancellation of the four products outside the
        // nine diagonals. The upper factors of the west neighbour ride in registers.
        double uE_W = uE(n0 - 1), uNW_W = uNW(n0 - 1), uN_W = uN(n0 - 1), uNE_W = uNE(n0 - 1);
        for (int np = n0; np <= n1; ++np) {
            const int SW = np - nx - 1, S = np - nx, SE = np - nx + 1;
            const double uE_SW = uE(SW), uN_SW = uN(SW), uNW_SW = uNW(SW), uNE_SW = uNE(SW);
            const double uE_S = uE(S), uN_S = uN(S), uNW_S = uNW(S), uNE_S = uNE(S);
            const double uE_SE = uE(SE), uN_SE = uN(SE), uNW_SE = uNW(SE), uNE_SE = uNE(SE);

            const double sw = aSW(np);
            // s and se depend on each other: s carries -0.5*se*uE_SE while se = aSE - s*uE_S.
            // Putting the second into the first gives this closed form, so s must be found before
            // se.
            const double s = (aS(np) - sw * uE_SW - 0.5 * aSE(np) * uE_SE) / (1.0 - 0.5 * uE_S * uE_SE);
            const double se = aSE(np) - s * uE_S;
            // The product w*uNW_W is taken off the west entry in full; as it contains w itself, it
            // moves into the denominator as 1 + uNW_W.
            const double w = (aW(np) - s * uNW_S - sw * (uN_SW + uNW_SW)) / (1.0 + uNW_W);
            // The last four terms return parts of the outside products to the diagonal. For
            // example w*uNW_W, which falls on column np+nx-2, is taken off W in full and off N by
            // half and added here in full, so 1 - 1 - 0.5 + 1 = 0.5 of it stays in the row sum.
            // The other three also keep half.
            const double p = aP(np) - sw * uNE_SW - s * uN_S - se * uNW_SE - w * uE_W + se * uE_SE + w * uNW_W +
                             0.5 * sw * uNW_SW + 0.5 * se * uNE_SE;
            lSW(np) = sw;
            lS(np) = s;
            lSE(np) = se;
            lW(np) = w;
            lP(np) = p;
            dinv(np) = 1.0 / p;

            const double e = (aE(np) - s * uNE_S - se * (uN_SE + uE_SE + uNE_SE)) / p;
            const double nw = (aNW(np) - w * uN_W) / p;
            const double n = (aN(np) - w * uNE_W - 0.5 * w * uNW_W) / p;
            const double ne = aNE(np) / p;
            uE(np) = e;
            uNW(np) = nw;
            uN(np) = n;
            uNE(np) = ne;
            uE_W = e;
            uNW_W = nw;
            uN_W = n;
            uNE_W = ne;
        }
    });
}

void solve_msi9(const Matrix& a, const Matrix& msi9_l, const Matrix& msi9_u, int ny, int nx, int nxy, Field& phi,
                int nitm_u, const Field& b, Field& msi_res, Field& msi_y, Field& msi_delta, const Field& msi_dinv) {
    // Done before the early return, so that msi_res matches phi even when no correction is asked
    // for.
    get_residual9(nx, ny, nxy, a, b, phi, msi_res);
    if (nitm_u <= 0) return;

    const CView lW = cview(msi9_l, l9::W), lSE = cview(msi9_l, l9::SE), lS = cview(msi9_l, l9::S),
                lSW = cview(msi9_l, l9::SW);
    const CView uE = cview(msi9_u, u9::E), uNW = cview(msi9_u, u9::NW), uN = cview(msi9_u, u9::N),
                uNE = cview(msi9_u, u9::NE);
    const CView r = cview(msi_res), dinv = cview(msi_dinv);
    const MView y = mview(msi_y), d = mview(msi_delta), f = mview(phi);

    // Rows from nx+2 on have all four lower neighbours; rows up to nxy-nx-1
    // all four upper ones.
    const int nlo = std::min(nx + 1, nxy);
    // For nx = 5 and ny = 4, nlo is 6 and nhi is 14: row 7 reaches down to y(1) and row 14 up to
    // d(20). With ny = 1 the limits become 5 and 0, and the guarded loops cover the whole grid.
    const int nhi = std::max(nxy - nx - 1, 0);

    for (int it = 1; it <= nitm_u; ++it) {
        // Forward substitution L*y = -r; the west term, which carries the
        // recurrence, is added last.
        for (int np = 1; np <= nlo; ++np) {
            double t = r(np);
            if (np - nx - 1 >= 1) t += lSW(np) * y(np - nx - 1);
            if (np - nx >= 1) t += lS(np) * y(np - nx);
            if (np - nx + 1 >= 1) t += lSE(np) * y(np - nx + 1);
            if (np - 1 >= 1) t += lW(np) * y(np - 1);
            y(np) = -t * dinv(np);
        }
        // Row nlo is the west neighbour of the first unguarded row, nx+2.
        double y_W = nlo >= 1 ? y(nlo) : 0.0;
        for (int np = nx + 2; np <= nxy; ++np) {
            y_W = -(r(np) + lSW(np) * y(np - nx - 1) + lS(np) * y(np - nx) + lSE(np) * y(np - nx + 1) +
                    lW(np) * y_W) *
                  dinv(np);
            y(np) = y_W;
        }

        // Backward substitution U*delta = y, each correction added to phi at once.
        // The east term, which carries the recurrence, is subtracted last.
        for (int np = nxy; np > nhi; --np) {
            // No reciprocal pivot is needed here because the diagonal of U is one.
            double t = y(np);
            if (np + nx - 1 <= nxy) t -= uNW(np) * d(np + nx - 1);
            if (np + nx <= nxy) t -= uN(np) * d(np + nx);
            if (np + nx + 1 <= nxy) t -= uNE(np) * d(np + nx + 1);
            if (np + 1 <= nxy) t -= uE(np) * d(np + 1);
            d(np) = t;
            // Changing phi during the pass is harmless to it: the pass reads only y, d and the
            // factors, and r was formed beforehand.
            f(np) += t;
        }
        double d_E = nhi + 1 <= nxy ? d(nhi + 1) : 0.0;
        for (int np = nhi; np >= 1; --np) {
            d_E = y(np) - uNW(np) * d(np + nx - 1) - uN(np) * d(np + nx) - uNE(np) * d(np + nx + 1) - uE(np) * d_E;
            d(np) = d_E;
            f(np) += d_E;
        }

        // Without this the next pass would start from the old r and add the same delta again.
        get_residual9(nx, ny, nxy, a, b, phi, msi_res);
    }
}

void get_residual9(int nx, int ny, int /*nxy*/, const Matrix& a, const Field& b, const Field& phi, Field& res) {
    const CView aSW = cview(a, c9::SW), aS = cview(a, c9::S), aSE = cview(a, c9::SE), aW = cview(a, c9::W),
                aP = cview(a, c9::P), aE = cview(a, c9::E), aNW = cview(a, c9::NW), aN = cview(a, c9::N),
                aNE = cview(a, c9::NE);
    const CView f = cview(phi), bb = cview(b);
    const MView r = mview(res);

    // A volume on the edge of the grid: only the neighbours that exist.
    auto edge = [&](int i, int j) {
        const int np = npij(nx, i, j);
        double s = 0.0;
        // The tests use i and j because np alone cannot show a row end: with nx = 5, volume 6
        // starts the second row, and np-1 = 5 is the far end of the first, not a neighbour.
        if (j > 1) {
            if (i > 1) s += aSW(np) * f(np - nx - 1);
            s += aS(np) * f(np - nx);
            if (i < nx) s += aSE(np) * f(np - nx + 1);
        }
        if (i > 1) s += aW(np) * f(np - 1);
        s += aP(np) * f(np);
        if (i < nx) s += aE(np) * f(np + 1);
        if (j < ny) {
            if (i > 1) s += aNW(np) * f(np + nx - 1);
            s += aN(np) * f(np + nx);
            if (i < nx) s += aNE(np) * f(np + nx + 1);
        }
        r(np) = s - bb(np);
    };

    sweep_rows(nx, ny, edge, [&](int n0, int n1) {
#pragma GCC ivdep
        for (int np = n0; np <= n1; ++np) {
            r(np) = aSW(np) * f(np - nx - 1) + aS(np) * f(np - nx) + aSE(np) * f(np - nx + 1) + aW(np) * f(np - 1) +
                    aP(np) * f(np) + aE(np) * f(np + 1) + aNW(np) * f(np + nx - 1) + aN(np) * f(np + nx) +
                    aNE(np) * f(np + nx + 1) - bb(np);
        }
    });
}

}  // namespace kalnoz
