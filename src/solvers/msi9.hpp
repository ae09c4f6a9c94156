// Modified strongly implicit procedure (MSI) for the nine-diagonal systems of
// u, v and T: an incomplete LU factorisation that keeps the nine-point pattern,
// with the four products outside it partly cancelled (factor 0.5), followed by
// a fixed number of correction steps.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// Columns of the lower factor msi9_l (nxy, 5) and of the unit upper factor
// msi9_u (nxy, 4), ordered by distance from the diagonal.
namespace l9 {
inline constexpr int P = 1, W = 2, SE = 3, S = 4, SW = 5;
}
namespace u9 {
inline constexpr int E = 1, NW = 2, N = 3, NE = 4;
}

// Factorises the nine-diagonal matrix a into msi9_l, msi9_u and the
// reciprocal pivots msi_dinv.
void factor_msi9(const Matrix& a, Matrix& msi9_l, Matrix& msi9_u, int nxy, int nx, int ny, Field& msi_dinv);

// Exactly nitm_u corrections phi <- phi + delta with L*U*delta = b - a*phi,
// using the factors of the preceding factor_msi9 of the same a; msi_res is
// left holding the residual of the returned phi.
void solve_msi9(const Matrix& a, const Matrix& msi9_l, const Matrix& msi9_u, int ny, int nx, int nxy, Field& phi,
                int nitm_u, const Field& b, Field& msi_res, Field& msi_y, Field& msi_delta, const Field& msi_dinv);

// res = a*phi - b in every volume, over the neighbours that lie in the grid.
void get_residual9(int nx, int ny, int nxy, const Matrix& a, const Field& b, const Field& phi, Field& res);

}  // namespace kalnoz
