// Point-iterative solvers: a fixed number of sweeps, each solving every row for
// its own unknown with the neighbours held fixed. The four corner volumes are
// never visited and keep their values. Gauss-Seidel uses each new value at
// once; Jacobi computes a whole sweep from the values before it. Their work
// arrays (rdiag, phi_new) are the solvers' work space, reserved at start-up.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// nitm Gauss-Seidel sweeps on a nine-diagonal system; reciprocals of aP are
// formed once per call in rdiag.
void solve_gauss_seidel9(int nx, int ny, int nxy, int nitm, const Matrix& a, const Field& b, Field& phi);

// nitm Jacobi sweeps on a nine-diagonal system (work arrays: rdiag, the
// reciprocals of aP, and phi_new, the values of the new sweep).
void solve_jacobi9(int nx, int ny, int nxy, int nitm, const Matrix& a, const Field& b, Field& phi);

// nitm Gauss-Seidel sweeps on a five-diagonal system (columns S, W, P, E, N),
// dividing by aP; uses no work array.
void solve_gauss_seidel5(int nx, int ny, int nxy, int nitm, const Matrix& a, const Field& b, Field& phi);

// nitm Jacobi sweeps on a five-diagonal system (rdiag and phi_new).
void solve_jacobi5(int nx, int ny, int nxy, int nitm, const Matrix& a, const Field& b, Field& phi);

}  // namespace kalnoz
