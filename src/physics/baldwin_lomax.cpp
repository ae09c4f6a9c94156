// Baldwin-Lomax algebraic eddy viscosity: an inner mixing-length layer next to
// the wall and an outer Clauser layer with the Klebanoff intermittency, joined
// where their viscosities first cross, along each grid column from the wall.
#include "physics/baldwin_lomax.hpp"

#include <cmath>
#include <string>

#include "common/array_list.hpp"
#include "common/failures.hpp"
#include "common/texts.hpp"

namespace kalnoz {

namespace bl {
constexpr double kappa = 0.4;        // von Karman constant of the mixing length
constexpr double Aplus = 26.0;       // van Driest damping constant A+
constexpr double Kclauser = 0.0168;  // Clauser constant of the outer layer
constexpr double Ccp = 1.6;          // outer-layer constant
constexpr double Ckleb = 0.3;        // Klebanoff intermittency constant
constexpr double Cwk = 1.0;          // wake constant (1.0, not the often quoted 0.25)
}  // namespace bl

BaldwinLomaxState& bl_state() {
    static BaldwinLomaxState state;
    return state;
}

void bl_reset() { bl_state() = BaldwinLomaxState{}; }

namespace {

// The model's arrays: the four centre metrics and the vorticity over the
// volumes, the wall-unit profiles along the ny - 2 real volumes of a column.
using BlState = BaldwinLomaxState;
constexpr Extent real_column{0, 0, 1, -2};
constexpr ArrayEntry<BlState> bl_arrays[] = {
    field_entry(&BlState::xkp, ext::nxy),       field_entry(&BlState::ykp, ext::nxy),
    field_entry(&BlState::xep, ext::nxy),       field_entry(&BlState::yep, ext::nxy),
    field_entry(&BlState::vortp, ext::nxy),     field_entry(&BlState::yplus, real_column),
    field_entry(&BlState::omplus, real_column), field_entry(&BlState::nutplus, real_column),
};

}  // namespace

long long bl_array_bytes(int nx, int ny) { return list_bytes(bl_arrays, grid_sizes(nx, ny)); }

void bl_setup(int nx, int ny, const Field& X, const Field& Y) {
    // The peak of F is located through three neighbouring points of a column.
    if (ny < 5)
        stop_run("bl_setup: the Baldwin-Lomax model needs at least 3 real volumes across the nozzle (ny >= 5); ny = " +
                 int_text(ny));
    allocate_list(bl_arrays, grid_sizes(nx, ny), bl_state());
    bl_centre_metrics(nx, ny, X, Y);
}

void bl_centre_metrics(int nx, int ny, const Field& X, const Field& Y) {
    BaldwinLomaxState& s = bl_state();
    s.xkp.fill(0.0);
    s.ykp.fill(0.0);
    s.xep.fill(0.0);
    s.yep.fill(0.0);
    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            const int NE = np, NW = np - 1, SE = np - nx, SW = np - nx - 1;
            s.xkp(np) = 0.5 * (X(NE) + X(SE) - X(NW) - X(SW));
            s.ykp(np) = 0.5 * (Y(NE) + Y(SE) - Y(NW) - Y(SW));
            s.xep(np) = 0.5 * (X(NE) + X(NW) - X(SE) - X(SW));
            s.yep(np) = 0.5 * (Y(NE) + Y(NW) - Y(SE) - Y(SW));
        }
    }
}

void bl_vorticity(int nx, int ny, const Field& Jp, const Field& um, const Field& vm) {
    BaldwinLomaxState& s = bl_state();
    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            const int E = np + 1, W = np - 1, N = np + nx, S = np - nx;
            s.vortp(np) = 0.5 * Jp(np) *
                          std::fabs((vm(E) - vm(W)) * s.yep(np) - (vm(N) - vm(S)) * s.ykp(np) +
                                    (um(E) - um(W)) * s.xep(np) - (um(N) - um(S)) * s.xkp(np));
        }
    }
}

void parabola_max(const std::array<double, 3>& y, const std::array<double, 3>& F, double& ymax, double& Fmax) {
    const double y1 = y[0], y2 = y[1], y3 = y[2];
    const double F1 = F[0], F2 = F[1], F3 = F[2];
    const double d1 = (F2 - F1) / (y2 - y1);
    const double d2 = ((F3 - F2) / (y3 - y2) - d1) / (y3 - y1);
    if (d2 < 0.0) {
        const double ys = 0.5 * (y1 + y2 - d1 / d2);
        if (y1 <= ys && ys <= y3) {
            ymax = ys;
            Fmax = (d1 + d2 * (ys - y2)) * (ys - y1) + F1;
            return;
        }
    }
    // A convex or flat triple, or a vertex outside the points (coincident
    // points included): no peak to interpolate, keep the best point.
    int m = 0;
    if (F[1] > F[m]) m = 1;
    if (F[2] > F[m]) m = 2;
    ymax = y[m];
    Fmax = F[m];
}

void bl_line_eddy_viscosity(int n, double Uplus, const Field& yplus, const Field& omplus, Field& nutplus) {
    // A profile without vorticity has no turbulence scale at all.
    double ommax = 0.0;
    for (int k = 1; k <= n; ++k)
        if (std::fabs(omplus(k)) > ommax) ommax = std::fabs(omplus(k));
    if (ommax < 1e-15) {
        for (int k = 1; k <= n; ++k) nutplus(k) = 0.0;
        return;
    }

    // Damped mixing length l+, held in nutplus until the last pass overwrites
    // it point by point (one exponential per point).
    for (int k = 1; k <= n; ++k) nutplus(k) = bl::kappa * yplus(k) * (1.0 - std::exp(-yplus(k) / bl::Aplus));
    auto F = [&](int k) { return std::fabs(omplus(k)) * nutplus(k) / bl::kappa; };

    // First largest F from the wall, refined by the parabola through it and its
    // neighbours (the three end points when it lies at an end of the column).
    int H = 1;
    double FH = F(1);
    for (int k = 2; k <= n; ++k) {
        const double Fk = F(k);
        if (Fk > FH) {
            H = k;
            FH = Fk;
        }
    }
    const int k1 = (H == 1) ? 1 : (H == n ? n - 2 : H - 1);
    double ymax = 0.0, Fmax = 0.0;
    parabola_max({yplus(k1), yplus(k1 + 1), yplus(k1 + 2)}, {F(k1), F(k1 + 1), F(k1 + 2)}, ymax, Fmax);

    const double Fw1 = ymax * Fmax;
    const double Fw2 = bl::Cwk * ymax * Uplus * Uplus / Fmax;
    const double Fwake = (Fw1 < Fw2) ? Fw1 : Fw2;

    // Inner value up to the first point where outer minus inner changes sign
    // (or is zero on either side), outer value from there to the axis. At the
    // wall itself the inner viscosity is zero and the outer one positive, so an
    // inner value already above the outer one at the first point means the
    // layers crossed below it: the outer value holds from the first point on.
    // (Keeping the inner value there would carry the mixing length kappa*y
    // across the whole core, where the eddy viscosity would grow with the
    // square of the distance from the wall.)
    bool outer = false;
    double dprev = 0.0;
    for (int k = 1; k <= n; ++k) {
        const double l = nutplus(k);
        const double nui = l * l * std::fabs(omplus(k));
        const double r = bl::Ckleb * yplus(k) / ymax;
        const double r2 = r * r;
        const double nuo = bl::Kclauser * bl::Ccp * Fwake / (1.0 + 5.5 * (r2 * r2 * r2));
        const double d = nuo - nui;
        if (k == 1 && d < 0.0) outer = true;
        if (k >= 2 && !outer && dprev * d <= 0.0) outer = true;
        nutplus(k) = outer ? nuo : nui;
        dprev = d;
    }
}

void bl_eddy_viscosity(int nx, int ny, const Field& X, const Field& Y, const Field& xp, const Field& yp,
                       const Field& xk, const Field& yk, const Field& Jp, const Field& Jn, const Field& vln,
                       const Field& rom, const Field& ronm, const Field& um, const Field& vm, Field& vtp) {
    bl_vorticity(nx, ny, Jp, um, vm);
    BaldwinLomaxState& s = bl_state();
    const int n = ny - 2;
    for (int i = 2; i <= nx - 1; ++i) {
        // Wall face: the north face of the volume next to the wall.
        const int w = npij(nx, i, ny - 1);
        const double nuw = vln(w) / ronm(w);
        const double utau =
            std::sqrt(std::fabs(2.0 * vln(w) * Jn(w) * (um(w) * xk(w) + vm(w) * yk(w))) / std::fabs(ronm(w)));
        if (utau == 0.0) {
            // No shear at the wall, no wall units: the column stays laminar.
            for (int k = 1; k <= n; ++k) vtp(npij(nx, i, ny - k)) = 0.0;
            continue;
        }

        // Straight distances to the midpoint of the wall face; the largest
        // speed of the column is the velocity scale of the outer layer.
        const double xw = 0.5 * (X(w) + X(w - 1));
        const double yw = 0.5 * (Y(w) + Y(w - 1));
        double Umax = 0.0;
        for (int k = 1; k <= n; ++k) {
            const int np = npij(nx, i, ny - k);
            const double speed = std::sqrt(um(np) * um(np) + vm(np) * vm(np));
            if (k == 1 || speed > Umax) Umax = speed;
            const double dx = xp(np) - xw, dy = yp(np) - yw;
            const double sk = std::sqrt(dx * dx + dy * dy);
            s.yplus(k) = sk * utau / nuw;
            s.omplus(k) = s.vortp(np) * nuw / (utau * utau);
        }
        bl_line_eddy_viscosity(n, Umax / utau, s.yplus, s.omplus, s.nutplus);

        for (int k = 1; k <= n; ++k) {
            const int np = npij(nx, i, ny - k);
            vtp(np) = rom(np) * nuw * s.nutplus(k);
        }
    }
}

void bl_boundary_values(int nx, int ny, Field& vtp) {
    for (int i = 2; i <= nx - 1; ++i) {
        vtp(npij(nx, i, 1)) = vtp(npij(nx, i, 2));
        vtp(npij(nx, i, ny)) = vtp(npij(nx, i, ny - 1));
    }
    for (int j = 2; j <= ny - 1; ++j) {
        vtp(npij(nx, 1, j)) = vtp(npij(nx, 2, j));
        vtp(npij(nx, nx, j)) = vtp(npij(nx, nx - 1, j));
    }
    vtp(npij(nx, 1, 1)) = vtp(npij(nx, 2, 2));
    vtp(npij(nx, nx, 1)) = vtp(npij(nx, nx - 1, 2));
    vtp(npij(nx, 1, ny)) = vtp(npij(nx, 2, ny - 1));
    vtp(npij(nx, nx, ny)) = vtp(npij(nx, nx - 1, ny - 1));
}

}  // namespace kalnoz
