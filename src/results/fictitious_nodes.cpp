#include "results/fictitious_nodes.hpp"

namespace kalnoz {

namespace {

// The side and corner rules for one field: a side node takes the mean of
// itself and its real neighbour (the face value), a corner the mean of its two
// side neighbours, already replaced, and of the real volume diagonal to it.
void set_boundary_values(int nx, int ny, Field& f) {
    for (int j = 2; j <= ny - 1; ++j) {
        f(npij(nx, 1, j)) = (f(npij(nx, 1, j)) + f(npij(nx, 2, j))) * 0.5;
    }
    for (int j = 2; j <= ny - 1; ++j) {
        f(npij(nx, nx, j)) = (f(npij(nx, nx, j)) + f(npij(nx, nx - 1, j))) * 0.5;
    }
    for (int i = 2; i <= nx - 1; ++i) {
        f(npij(nx, i, 1)) = (f(npij(nx, i, 1)) + f(npij(nx, i, 2))) * 0.5;
    }
    f(npij(nx, 1, 1)) = ((f(npij(nx, 2, 1)) + f(npij(nx, 2, 2))) + f(npij(nx, 1, 2))) / 3.0;
    f(npij(nx, nx, 1)) = ((f(npij(nx, nx, 2)) + f(npij(nx, nx - 1, 2))) + f(npij(nx, nx - 1, 1))) / 3.0;
    for (int i = 2; i <= nx - 1; ++i) {
        f(npij(nx, i, ny)) = (f(npij(nx, i, ny)) + f(npij(nx, i, ny - 1))) * 0.5;
    }
    f(npij(nx, 1, ny)) = ((f(npij(nx, 2, ny)) + f(npij(nx, 2, ny - 1))) + f(npij(nx, 1, ny - 1))) / 3.0;
    f(npij(nx, nx, ny)) = ((f(npij(nx, nx, ny - 1)) + f(npij(nx, nx - 1, ny))) + f(npij(nx, nx - 1, ny - 1))) / 3.0;
}

}  // namespace

double wall_node_x(int nx, int ny, const Field& X, int i) {
    if (i == 1) return X(npij(nx, 1, ny - 1));
    if (i == nx) return X(npij(nx, nx - 1, ny - 1));
    return (X(npij(nx, i, ny - 1)) + X(npij(nx, i - 1, ny - 1))) * 0.5;
}

void set_boundary_nodes(int nx, int ny, const Field& X, const Field& Y, Field& xp, Field& yp, Field& u, Field& v,
                        Field& p, Field& T) {
    // Positions: the midpoint of each boundary face, from its two corner
    // points; the corner nodes sit on the domain's corner points.
    for (int j = 2; j <= ny - 1; ++j) {
        const int np = npij(nx, 1, j);
        xp(np) = (X(npij(nx, 1, j)) + X(npij(nx, 1, j - 1))) * 0.5;
        yp(np) = (Y(npij(nx, 1, j)) + Y(npij(nx, 1, j - 1))) * 0.5;
    }
    for (int j = 2; j <= ny - 1; ++j) {
        const int np = npij(nx, nx, j);
        xp(np) = (X(npij(nx, nx - 1, j - 1)) + X(npij(nx, nx - 1, j))) * 0.5;
        yp(np) = (Y(npij(nx, nx - 1, j - 1)) + Y(npij(nx, nx - 1, j))) * 0.5;
    }
    for (int i = 2; i <= nx - 1; ++i) {
        const int np = npij(nx, i, 1);
        xp(np) = (X(npij(nx, i - 1, 1)) + X(npij(nx, i, 1))) * 0.5;
        yp(np) = (Y(npij(nx, i - 1, 1)) + Y(npij(nx, i, 1))) * 0.5;
    }
    xp(npij(nx, 1, 1)) = X(npij(nx, 1, 1));
    yp(npij(nx, 1, 1)) = Y(npij(nx, 1, 1));
    xp(npij(nx, nx, 1)) = X(npij(nx, nx - 1, 1));
    yp(npij(nx, nx, 1)) = Y(npij(nx, nx - 1, 1));
    for (int i = 1; i <= nx; ++i) xp(npij(nx, i, ny)) = wall_node_x(nx, ny, X, i);
    for (int i = 2; i <= nx - 1; ++i) {
        const int np = npij(nx, i, ny);
        yp(np) = (Y(npij(nx, i, ny - 1)) + Y(npij(nx, i - 1, ny - 1))) * 0.5;
    }
    yp(npij(nx, 1, ny)) = Y(npij(nx, 1, ny - 1));
    yp(npij(nx, nx, ny)) = Y(npij(nx, nx - 1, ny - 1));

    // Values: the same rules applied to each field in turn.
    set_boundary_values(nx, ny, u);
    set_boundary_values(nx, ny, v);
    set_boundary_values(nx, ny, p);
    set_boundary_values(nx, ny, T);
}

bool boundary_filled_above_zero(int nx, int ny, const Field& f) {
    Field filled = f;
    set_boundary_values(nx, ny, filled);
    for (const double x : filled.d)
        if (!(x > 0.0)) return false;
    return true;
}

}  // namespace kalnoz
