// Line-by-line tridiagonal (TDMA) solvers: the unknowns of each grid line are
// solved together, the neighbours off the line taken to the right-hand side
// with the values they held at the start of the sweep (block Jacobi by lines).
// A cycle is a sweep along x, then, in the _xy routines, a sweep along y on
// what the x sweep wrote. The two work arrays of nx*ny are the solvers' work
// space (tdma_p, tdma_q), reserved at start-up.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// nitm cycles of x and y sweeps on the five-diagonal system (columns S, W, P, E, N of a).
void solve_tdma5_xy(int nx, int ny, int nitm, const Matrix& a, const Field& b, Field& phi);

// nitm x sweeps on the five-diagonal system.
void solve_tdma5_x(int nx, int ny, int nitm, const Matrix& a, const Field& b, Field& phi);

// nitm cycles of x and y sweeps on a nine-diagonal system.
void solve_tdma9_xy(int nx, int ny, int nitm, const Matrix& a, const Field& b, Field& phi);

// nitm x sweeps on a nine-diagonal system.
void solve_tdma9_x(int nx, int ny, int nitm, const Matrix& a, const Field& b, Field& phi);

}  // namespace kalnoz
