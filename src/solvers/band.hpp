// Direct solution of the nine- and five-diagonal systems by band LU
// factorisation with partial pivoting (LAPACK DGBSV). With i varying fastest
// the farthest neighbour lies nx+1 (nine-diagonal) or nx (five-diagonal)
// places from the diagonal, which is the half-width of the band.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// Solves apl*pl = bp; ab5 is (3*nx+1, nx*ny), ipiv nx*ny pivots. The entry
// values of pl are not used. DGBSV's INFO is not examined: on an exactly zero
// pivot pl is left holding bp.
void solve_band5(int nx, int ny, Matrix& ab5, IntArray& ipiv, const Matrix& apl, const Field& bp, Field& pl);

// Solves a*phi = b for a nine-diagonal system; ab9 is (3*nx+4, nx*ny).
void solve_band9(int nx, int ny, Matrix& ab9, IntArray& ipiv, const Matrix& a, const Field& b, Field& phi);

}  // namespace kalnoz
