// SIMPLEC corrections: the pressure correction pl applied to pressure, density
// and the centre and face velocities.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// p += pl and ro += g*pl in every volume, fictitious ones included
// (g = 1/(Rg*T) is the derivative of the density with respect to the pressure).
void correct_p_and_ro(int nx, int ny, const Field& pl, const Field& g, Field& ro, Field& p);

// u and v of the real volumes corrected by the pressure-correction force on the
// volume (the contour integrals of pl with face means) over the row sums of au, av.
void correct_u_v(int nx, int ny, const Field& xe, const Field& ye, const Field& xk, const Field& yk, const Field& rp,
                 const Field& pl, const Matrix& au, const Matrix& av, Field& u, Field& v);

// Cartesian and contravariant velocities of every east face (inlet and exit
// included) and every north face (axis and wall included) corrected by their
// SIMPLEC coefficients times the difference of pl across the face.
void correct_face_velocities(int nx, int ny, const Field& due, const Field& dve, const Field& dun, const Field& dvn,
                             const Field& de, const Field& dn, const Field& pl, Field& ue, Field& ve, Field& un,
                             Field& vn, Field& Uce, Field& Vcn);

}  // namespace kalnoz
