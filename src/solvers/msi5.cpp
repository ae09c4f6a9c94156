#include "solvers/msi5.hpp"

#include <algorithm>

#include "solvers/views.hpp"

namespace kalnoz {

void factor_msi5(const Matrix& apl, Matrix& msi5_l, Matrix& msi5_u, int nxy, int nx, int ny, Field& msi_dinv) {
    const CView aS = cview(apl, c5::S), aW = cview(apl, c5::W), aP = cview(apl, c5::P), aE = cview(apl, c5::E),
                aN = cview(apl, c5::N);
    const MView lP = mview(msi5_l, l5::P), lW = mview(msi5_l, l5::W), lSE = mview(msi5_l, l5::SE),
                lS = mview(msi5_l, l5::S);
    const MView uE = mview(msi5_u, u5::E), uNW = mview(msi5_u, u5::NW), uN = mview(msi5_u, u5::N);
    const MView dinv = mview(msi_dinv);

    // Fictitious volume: no cancellation, so L*U equals apl on the five diagonals
    // and zero on SE and NW. A factor whose column falls outside 1..nxy is not
    // formed (stored as zero); a sum left without terms is zero.
    auto fictitious = [&](int np) {
        const int S = np - nx, SE = np - nx + 1, W = np - 1;
        const bool hS = S >= 1, hSE = SE >= 1, hW = W >= 1;
        double s = 0.0, se = 0.0, w = 0.0;
        if (hS) s = aS(np);
        if (hSE && hS) se = -s * uE(S);
        if (hW) {
            w = aW(np);
            if (hS) w -= s * uNW(S);
        }
        double p = aP(np);
        if (hS) p -= s * uN(S);
        if (hSE) p -= se * uNW(SE);
        if (hW) p -= w * uE(W);
        lS(np) = s;
        lSE(np) = se;
        lW(np) = w;
        lP(np) = p;
        dinv(np) = 1.0 / p;

        double e = 0.0, nw = 0.0, n = 0.0;
        if (np + 1 <= nxy) {
            e = aE(np);
            if (hSE) e -= se * uN(SE);
            e /= p;
        }
        if (np + nx - 1 <= nxy && hW) nw = -w * uN(W) / p;
        if (np + nx <= nxy) n = aN(np) / p;
        uE(np) = e;
        uNW(np) = nw;
        uN(np) = n;
    };

    sweep_rows(nx, ny, [&](int i, int j) { fictitious(npij(nx, i, j)); }, [&](int n0, int n1) {
        // Real volumes, with partial cancellation of the two products outside the
        // seven diagonals of the factors.
        double uE_W = uE(n0 - 1), uNW_W = uNW(n0 - 1), uN_W = uN(n0 - 1);
        for (int np = n0; np <= n1; ++np) {
            const int S = np - nx, SE = np - nx + 1;
            const double uE_S = uE(S), uN_S = uN(S), uNW_S = uNW(S);
            const double uE_SE = uE(SE), uN_SE = uN(SE), uNW_SE = uNW(SE);

            const double s = aS(np) / (1.0 - 0.5 * uE_S * uE_SE);
            const double se = -s * uE_S;
            const double w = (aW(np) - s * uNW_S) / (1.0 + uNW_W);
            const double p = aP(np) - s * uN_S - se * uNW_SE - w * uE_W + se * uE_SE + w * uNW_W;
            lS(np) = s;
            lSE(np) = se;
            lW(np) = w;
            lP(np) = p;
            dinv(np) = 1.0 / p;

            const double e = (aE(np) - se * (uN_SE + uE_SE)) / p;
            const double nw = -w * uN_W / p;
            const double n = (aN(np) - 0.5 * w * uNW_W) / p;
            uE(np) = e;
            uNW(np) = nw;
            uN(np) = n;
            uE_W = e;
            uNW_W = nw;
            uN_W = n;
        }
    });
}

void solve_msi5(const Matrix& apl, const Matrix& msi5_l, const Matrix& msi5_u, int ny, int nx, int nxy, Field& pl,
                int nitm_p, const Field& bp, Field& msi_res, Field& msi_y, Field& msi_delta, const Field& msi_dinv) {
    get_residual5(nx, ny, nxy, apl, bp, pl, msi_res);
    if (nitm_p <= 0) return;

    const CView lW = cview(msi5_l, l5::W), lSE = cview(msi5_l, l5::SE), lS = cview(msi5_l, l5::S);
    const CView uE = cview(msi5_u, u5::E), uNW = cview(msi5_u, u5::NW), uN = cview(msi5_u, u5::N);
    const CView r = cview(msi_res), dinv = cview(msi_dinv);
    const MView y = mview(msi_y), d = mview(msi_delta), f = mview(pl);

    // Rows from nx+1 on have all three lower neighbours; rows up to nxy-nx all
    // three upper ones.
    const int nlo = std::min(nx, nxy);
    const int nhi = std::max(nxy - nx, 0);

    for (int it = 1; it <= nitm_p; ++it) {
        // Forward substitution L*y = -r; the west term, which carries the
        // recurrence, is added last.
        for (int np = 1; np <= nlo; ++np) {
            double t = r(np);
            if (np - nx >= 1) t += lS(np) * y(np - nx);
            if (np - nx + 1 >= 1) t += lSE(np) * y(np - nx + 1);
            if (np - 1 >= 1) t += lW(np) * y(np - 1);
            y(np) = -t * dinv(np);
        }
        double y_W = nlo >= 1 ? y(nlo) : 0.0;
        for (int np = nx + 1; np <= nxy; ++np) {
            y_W = -(r(np) + lS(np) * y(np - nx) + lSE(np) * y(np - nx + 1) + lW(np) * y_W) * dinv(np);
            y(np) = y_W;
        }

        // Backward substitution U*delta = y, each correction added to pl at once.
        // The east term, which carries the recurrence, is subtracted last.
        for (int np = nxy; np > nhi; --np) {
            double t = y(np);
            if (np + nx - 1 <= nxy) t -= uNW(np) * d(np + nx - 1);
            if (np + nx <= nxy) t -= uN(np) * d(np + nx);
            if (np + 1 <= nxy) t -= uE(np) * d(np + 1);
            d(np) = t;
            f(np) += t;
        }
        double d_E = nhi + 1 <= nxy ? d(nhi + 1) : 0.0;
        for (int np = nhi; np >= 1; --np) {
            d_E = y(np) - uNW(np) * d(np + nx - 1) - uN(np) * d(np + nx) - uE(np) * d_E;
            d(np) = d_E;
            f(np) += d_E;
        }

        get_residual5(nx, ny, nxy, apl, bp, pl, msi_res);
    }
}

void get_residual5(int nx, int ny, int /*nxy*/, const Matrix& apl, const Field& bp, const Field& pl, Field& res) {
    const CView aS = cview(apl, c5::S), aW = cview(apl, c5::W), aP = cview(apl, c5::P), aE = cview(apl, c5::E),
                aN = cview(apl, c5::N);
    const CView f = cview(pl), bb = cview(bp);
    const MView r = mview(res);

    // A volume on the edge of the grid: only the neighbours that exist.
    auto edge = [&](int i, int j) {
        const int np = npij(nx, i, j);
        double s = 0.0;
        if (j > 1) s += aS(np) * f(np - nx);
        if (i > 1) s += aW(np) * f(np - 1);
        s += aP(np) * f(np);
        if (i < nx) s += aE(np) * f(np + 1);
        if (j < ny) s += aN(np) * f(np + nx);
        r(np) = s - bb(np);
    };

    sweep_rows(nx, ny, edge, [&](int n0, int n1) {
#pragma GCC ivdep
        for (int np = n0; np <= n1; ++np) {
            r(np) = aS(np) * f(np - nx) + aW(np) * f(np - 1) + aP(np) * f(np) + aE(np) * f(np + 1) +
                    aN(np) * f(np + nx) - bb(np);
        }
    });
}

}  // namespace kalnoz
