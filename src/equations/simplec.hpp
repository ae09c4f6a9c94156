// SIMPLEC coefficients: how the velocities of a face respond to the difference
// of the pressure correction across it.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// Sum of all nine coefficients of row m of a nine-diagonal matrix, each with its
// stored sign: the SIMPLEC denominator of the row.
inline double row_sum9(const Matrix& a, int m) {
    return a(m, c9::SW) + a(m, c9::S) + a(m, c9::SE) + a(m, c9::W) + a(m, c9::P) + a(m, c9::E) + a(m, c9::NW) +
           a(m, c9::N) + a(m, c9::NE);
}

// SIMPLEC coefficients of the faces between two real volumes, from the mean of
// the two rows' SIMPLEC denominators of the u and v systems. East faces:
// ue' = due*(plP - plE), ve' = -dve*(plP - plE), Uce' = de*(plP - plE); north
// faces: un' = -dun*(plP - plN), vn' = dvn*(plP - plN), Vcn' = dn*(plP - plN).
// Boundary faces and elements of no face are left as they are.
void get_simplec_coefficients(int nx, int ny, const Field& re, const Field& rn, const Field& xe, const Field& ye,
                              const Field& xk, const Field& yk, const Matrix& au, const Matrix& av, Field& due,
                              Field& dve, Field& dun, Field& dvn, Field& de, Field& dn);

}  // namespace kalnoz
