// A uniform rectangle of nxr x nyr real volumes (spacings dx along csi, dy
// along eta, origin of the corner points at 0) with its metrics written out
// by hand: xe = 0, ye = dy, xke = dx, yke = 0 on east faces; xk = dx, yk = 0,
// xen = 0, yen = dy, gamman = dx^2, betan = 0 on north faces; J = 1/(dx*dy).
// Radii are 1 in the planar case; with axisym = true, Y is the radius.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz::testing {

struct SmallGrid {
    int nx, ny, nxy;
    Field X, Y, xe, ye, xke, yke, xk, yk, xen, yen, gamman, betan, Jp, rcorner, re, rn, rp;

    SmallGrid(int nxr, int nyr, double dx, double dy, bool axisym = false)
        : nx(nxr + 2), ny(nyr + 2), nxy(nx * ny), X(nxy), Y(nxy), xe(nxy), ye(nxy), xke(nxy), yke(nxy), xk(nxy),
          yk(nxy), xen(nxy), yen(nxy), gamman(nxy), betan(nxy), Jp(nxy), rcorner(nxy, 1.0), re(nxy, 1.0),
          rn(nxy, 1.0), rp(nxy, 1.0) {
        for (int j = 1; j <= ny - 1; ++j)
            for (int i = 1; i <= nx - 1; ++i) {
                X(id(i, j)) = (i - 1) * dx;
                Y(id(i, j)) = (j - 1) * dy;
            }
        for (int j = 2; j <= ny - 1; ++j)
            for (int i = 1; i <= nx - 1; ++i) {
                ye(id(i, j)) = dy;
                xke(id(i, j)) = dx;
            }
        for (int j = 1; j <= ny - 1; ++j)
            for (int i = 2; i <= nx - 1; ++i) {
                xk(id(i, j)) = dx;
                yen(id(i, j)) = dy;
                gamman(id(i, j)) = dx * dx;
            }
        for (int j = 2; j <= ny - 1; ++j)
            for (int i = 2; i <= nx - 1; ++i) Jp(id(i, j)) = 1.0 / (dx * dy);
        if (axisym) {
            rcorner = Y;
            for (int j = 2; j <= ny - 1; ++j)
                for (int i = 1; i <= nx - 1; ++i) re(id(i, j)) = (j - 1.5) * dy;
            for (int j = 1; j <= ny - 1; ++j)
                for (int i = 2; i <= nx - 1; ++i) rn(id(i, j)) = (j - 1) * dy;
            for (int j = 1; j <= ny; ++j)
                for (int i = 1; i <= nx; ++i) rp(id(i, j)) = (j - 1.5) * dy;
        }
    }

    int id(int i, int j) const { return npij(nx, i, j); }
};

}  // namespace kalnoz::testing
