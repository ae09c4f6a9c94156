// Centroids, metrics and radii of the boundary-fitted grid. The computational
// coordinates csi and eta advance by 1 per volume, so derivatives are plain
// differences.
#include "geometry/metrics.hpp"

#include <cmath>

namespace kalnoz {

// Turns the corner points into volume centres, then into face and centre derivatives, Jacobians
// and radii. The centres are the link between the three functions: get_metrics differences xp and
// yp across the faces and get_radii copies yp when coord is 1, so both need a prior call here with
// option 1. Results are stored by volume number, a face quantity under the volume that lies west
// or south of that face.
void get_centroids(int option, int nx, int ny, const Field& X, const Field& Y, Field& xp, Field& yp) {
    xp.fill(0.0);
    yp.fill(0.0);
    // With another option the centres stay 0, and so do those of the fictitious volumes with
    // option 1.
    if (option != 1) return;
    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            // Corner (i, j) is the north-east corner of volume (i, j), so the volume's other
            // corners come from column i - 1 and row j - 1.
            const int sw = npij(nx, i - 1, j - 1), se = npij(nx, i, j - 1);
            const int nw = npij(nx, i - 1, j), ne = npij(nx, i, j);
            xp(np) = 0.25 * (X(sw) + X(se) + X(nw) + X(ne));
            yp(np) = 0.25 * (Y(sw) + Y(se) + Y(nw) + Y(ne));
        }
    }
}

// Works in dependency order: the derivatives along and across each face come first, since betae,
// betan, Je and Jn combine both. Entries that belong to no real face or volume keep the 0 set at
// the start.
void get_metrics(int nx, int ny, const Field& X, const Field& Y, const Field& xp, const Field& yp, Field& xe,
                 Field& ye, Field& xen, Field& yen, Field& xk, Field& yk, Field& xke, Field& yke, Field& Jp,
                 Field& Je, Field& Jn, Field& alphae, Field& gamman, Field& betae, Field& betan) {
    for (Field* f : {&xe, &ye, &xen, &yen, &xk, &yk, &xke, &yke, &Jp, &Je, &Jn, &alphae, &gamman, &betae, &betan})
        f->fill(0.0);

    // Along eta on the east faces, along csi on the north faces: corner differences.
    for (int j = 2; j <= ny - 1; ++j) {
        // Column 1 is included because its east face is the inlet; the north faces below likewise
        // start at row 1, the axis.
        for (int i = 1; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            const int s = npij(nx, i, j - 1);
            xe(np) = X(np) - X(s);
            ye(np) = Y(np) - Y(s);
            alphae(np) = xe(np) * xe(np) + ye(np) * ye(np);
        }
    }
    for (int j = 1; j <= ny - 1; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            const int w = npij(nx, i - 1, j);
            xk(np) = X(np) - X(w);
            yk(np) = Y(np) - Y(w);
            gamman(np) = xk(np) * xk(np) + yk(np) * yk(np);
        }
    }

    // Along csi on the east faces: centre differences inside, and one-sided
    // second-order differences at the inlet and exit, exact for linear variation.
    for (int j = 2; j <= ny - 1; ++j) {
        // Stops at nx - 2: the volume east of face nx - 1 is fictitious and its centre is 0, so
        // the exit needs its own formula.
        for (int i = 2; i <= nx - 2; ++i) {
            const int np = npij(nx, i, j);
            xke(np) = xp(np + 1) - xp(np);
            yke(np) = yp(np + 1) - yp(np);
        }
    }
    for (int j = 2; j <= ny - 1; ++j) {
        const int f = npij(nx, 1, j), fs = npij(nx, 1, j - 1);
        // c and g are the same number but index different arrays: c the centre of the first real
        // volume, g the corner on its far face.
        const int c = npij(nx, 2, j), g = npij(nx, 2, j), gs = npij(nx, 2, j - 1);
        // With F and G the midpoints of the near and far faces, this is 4c - 3F - G, the three
        // points lying half a unit of csi apart. For F = 0, c = 0.5, G = 1 it gives 2 - 0 - 1 = 1.
        xke(f) = 4.0 * xp(c) - 1.5 * (X(f) + X(fs)) - 0.5 * (X(g) + X(gs));
        yke(f) = 4.0 * yp(c) - 1.5 * (Y(f) + Y(fs)) - 0.5 * (Y(g) + Y(gs));
    }
    for (int j = 2; j <= ny - 1; ++j) {
        const int f = npij(nx, nx - 1, j), fs = npij(nx, nx - 1, j - 1);
        const int c = npij(nx, nx - 1, j), g = npij(nx, nx - 2, j), gs = npij(nx, nx - 2, j - 1);
        // The inlet formula mirrored, G - 4c + 3F, so that the derivative still points towards
        // increasing csi.
        xke(f) = 0.5 * (X(g) + X(gs)) - 4.0 * xp(c) + 1.5 * (X(f) + X(fs));
        yke(f) = 0.5 * (Y(g) + Y(gs)) - 4.0 * yp(c) + 1.5 * (Y(f) + Y(fs));
    }

    // Along eta on the north faces, likewise, one-sided at the axis and the wall.
    for (int j = 2; j <= ny - 2; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            xen(np) = xp(np + nx) - xp(np);
            yen(np) = yp(np + nx) - yp(np);
        }
    }
    for (int i = 2; i <= nx - 1; ++i) {
        const int f = npij(nx, i, 1), fw = npij(nx, i - 1, 1);
        const int c = npij(nx, i, 2), g = npij(nx, i, 2), gw = npij(nx, i - 1, 2);
        xen(f) = 4.0 * xp(c) - 1.5 * (X(f) + X(fw)) - 0.5 * (X(g) + X(gw));
        yen(f) = 4.0 * yp(c) - 1.5 * (Y(f) + Y(fw)) - 0.5 * (Y(g) + Y(gw));
    }
    for (int i = 2; i <= nx - 1; ++i) {
        const int f = npij(nx, i, ny - 1), fw = npij(nx, i - 1, ny - 1);
        const int c = npij(nx, i, ny - 1), g = npij(nx, i, ny - 2), gw = npij(nx, i - 1, ny - 2);
        xen(f) = 0.5 * (X(g) + X(gw)) - 4.0 * xp(c) + 1.5 * (X(f) + X(fw));
        yen(f) = 0.5 * (Y(g) + Y(gw)) - 4.0 * yp(c) + 1.5 * (Y(f) + Y(fw));
    }

    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 1; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            // Dot product of the two tangent directions at the face, 0 where the grid lines cross
            // at right angles.
            betae(np) = xke(np) * xe(np) + yke(np) * ye(np);
            // The inverse of the area per unit of csi and eta, so a face whose two directions are
            // parallel would divide by zero.
            Je(np) = 1.0 / (xke(np) * ye(np) - yke(np) * xe(np));
        }
    }
    for (int j = 1; j <= ny - 1; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            betan(np) = xk(np) * xen(np) + yk(np) * yen(np);
            Jn(np) = 1.0 / (xk(np) * yen(np) - xen(np) * yk(np));
        }
    }

    // At the centre each derivative is half the difference of the corner sums
    // of two opposite edges.
    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            const int sw = npij(nx, i - 1, j - 1), se = npij(nx, i, j - 1);
            const int nw = npij(nx, i - 1, j), ne = npij(nx, i, j);
            const double A = (X(se) + X(ne)) - (X(sw) + X(nw));
            const double B = (Y(nw) + Y(ne)) - (Y(sw) + Y(se));
            const double C = (X(nw) + X(ne)) - (X(sw) + X(se));
            const double D = (Y(se) + Y(ne)) - (Y(sw) + Y(nw));
            // A, B, C and D are each twice a derivative, hence the 0.25. A rectangular volume 2
            // long and 3 high has A = 4, B = 6, C = D = 0, so Jp = 1/6.
            Jp(np) = 1.0 / (0.25 * (A * B - C * D));
        }
    }

    // Either orientation of the grid gives the same positive Jacobians.
    const int nxy = Jp.size();
    for (int np = 1; np <= nxy; ++np) {
        Je(np) = std::abs(Je(np));
        Jn(np) = std::abs(Jn(np));
        Jp(np) = std::abs(Jp(np));
    }
}

void get_radii(int coord, int nx, int ny, const Field& Y, const Field& yp, Field& rcorner, Field& re, Field& rn,
               Field& rp) {
    // Radii of 1 make the radius factors neutral when coord is not 1.
    rcorner.fill(1.0);
    re.fill(1.0);
    rn.fill(1.0);
    rp.fill(1.0);
    if (coord != 1) return;

    const int nxy = rp.size();
    for (int np = 1; np <= nxy; ++np) rcorner(np) = Y(np);
    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 1; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            // A face radius is the mean of its two end corners; np - nx is the same column one row
            // down.
            re(np) = 0.5 * (Y(np) + Y(np - nx));
        }
    }
    for (int j = 1; j <= ny - 1; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            rn(np) = 0.5 * (Y(np - 1) + Y(np));
        }
    }
    for (int np = 1; np <= nxy; ++np) rp(np) = yp(np);

    // Fictitious volumes: linear extrapolation from the two nearest centres,
    // the corner volumes along the fictitious columns.
    for (int i = 2; i <= nx - 1; ++i) {
        // A fictitious centre below the axis gets a negative radius: centres at 0.5 and 1.5 give 2
        // * 0.5 - 1.5 = -0.5, whose mean with its neighbour is the axis radius 0. Two real volumes
        // are needed in each direction, or the extrapolation would read a fictitious one.
        rp(npij(nx, i, 1)) = 2.0 * rp(npij(nx, i, 2)) - rp(npij(nx, i, 3));
        rp(npij(nx, i, ny)) = 2.0 * rp(npij(nx, i, ny - 1)) - rp(npij(nx, i, ny - 2));
    }
    for (int j = 2; j <= ny - 1; ++j) {
        rp(npij(nx, 1, j)) = 2.0 * rp(npij(nx, 2, j)) - rp(npij(nx, 3, j));
        rp(npij(nx, nx, j)) = 2.0 * rp(npij(nx, nx - 1, j)) - rp(npij(nx, nx - 2, j));
    }
    // Must follow the loop over j, which fills the rp values of columns 1 and nx read here.
    rp(npij(nx, 1, 1)) = 2.0 * rp(npij(nx, 1, 2)) - rp(npij(nx, 1, 3));
    rp(npij(nx, nx, 1)) = 2.0 * rp(npij(nx, nx, 2)) - rp(npij(nx, nx, 3));
    rp(npij(nx, 1, ny)) = 2.0 * rp(npij(nx, 1, ny - 1)) - rp(npij(nx, 1, ny - 2));
    rp(npij(nx, nx, ny)) = 2.0 * rp(npij(nx, nx, ny - 1)) - rp(npij(nx, nx, ny - 2));
}

}  // namespace kalnoz
