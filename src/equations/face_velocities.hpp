// Face velocities by momentum interpolation (Rhie-Chow type): each interior face
// velocity solves the summed momentum rows of its two volumes, driven by the
// pressure difference across the face itself.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// Cartesian velocities ue, ve and contravariant Uce = ue*ye - ve*xe of the east
// faces between two real volumes, and un, vn and Vcn = vn*xk - un*yk of the north
// faces between two real volumes. The neighbour terms of both rows use the centre
// velocities just solved, the transient the previous-level face velocity.
// Boundary faces and elements of no face are left as they are.
void get_face_velocities(int nx, int ny, double dt, const Field& rp, const Field& re, const Field& rn, const Field& xe,
                         const Field& ye, const Field& xk, const Field& yk, const Field& xen, const Field& yen,
                         const Field& xke, const Field& yke, const Field& Jp, const Field& dcu, const Field& dcv,
                         const Field& vsu, const Field& vsv, const Matrix& au, const Matrix& av, const Field& roa,
                         const Field& p, const Field& u, const Field& v, const Field& uea, const Field& vea,
                         const Field& una, const Field& vna, Field& ue, Field& ve, Field& un, Field& vn, Field& Uce,
                         Field& Vcn);

}  // namespace kalnoz
