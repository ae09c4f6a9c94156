// Modified strongly implicit procedure (MSI) for the five-diagonal
// pressure-correction system: an incomplete LU factorisation whose factors
// carry one more diagonal each (SE in L, NW in U), the two products outside
// that pattern partly cancelled (factor 0.5), followed by a fixed number of
// correction steps.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// Columns of the lower factor msi5_l (nxy, 4) and of the unit upper factor
// msi5_u (nxy, 3), ordered by distance from the diagonal.
namespace l5 {
inline constexpr int P = 1, W = 2, SE = 3, S = 4;
}
namespace u5 {
inline constexpr int E = 1, NW = 2, N = 3;
}

// Factorises the five-diagonal matrix apl (columns S, W, P, E, N) into msi5_l,
// msi5_u and the reciprocal pivots msi_dinv.
void factor_msi5(const Matrix& apl, Matrix& msi5_l, Matrix& msi5_u, int nxy, int nx, int ny, Field& msi_dinv);

// Exactly nitm_p corrections pl <- pl + delta with L*U*delta = bp - apl*pl,
// using the factors of the preceding factor_msi5 of the same apl; msi_res is
// left holding the residual of the returned pl.
void solve_msi5(const Matrix& apl, const Matrix& msi5_l, const Matrix& msi5_u, int ny, int nx, int nxy, Field& pl,
                int nitm_p, const Field& bp, Field& msi_res, Field& msi_y, Field& msi_delta, const Field& msi_dinv);

// res = apl*pl - bp in every volume, over the neighbours that lie in the grid.
void get_residual5(int nx, int ny, int nxy, const Matrix& apl, const Field& bp, const Field& pl, Field& res);

}  // namespace kalnoz
