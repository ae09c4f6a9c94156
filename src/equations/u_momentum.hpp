// The x-momentum balance of the finite volumes: the nine-diagonal coefficients
// and the right-hand side of the system solved for the centre velocity u.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// Fills the nine coefficients of every real row of `au`: implicit first-order
// transient, upwind-implicit convection and, for modvis != 0, nine-point
// diffusion on the non-orthogonal grid plus the implicit share X of the
// one-third normal stress. The rows of the fictitious volumes are left as they are.
void get_u_coefficients(int nx, int ny, int modvis, double dt, const Field& rp, const Field& re, const Field& rn,
                        const Field& Jp, const Field& Je, const Field& Jn, const Field& ye, const Field& yk,
                        const Field& alphae, const Field& betae, const Field& betan, const Field& gamman,
                        const Field& vle, const Field& vln, const Field& roe, const Field& ron, const Field& roa,
                        const Field& Uce, const Field& Vcn, Matrix& au);

// Forms the right-hand side `bu` of every real volume: old-time transient part,
// pressure force and deferred mixing correction `dcu`; with modvis = 1 also the
// viscous stress left out of the coefficients, stored in `vsu` as well.
// Only the elements of the real volumes are written.
void get_u_source(int nx, int ny, int modvis, double beta, double dt, const Field& rp, const Field& re,
                  const Field& rn, const Field& xe, const Field& ye, const Field& xk, const Field& yk,
                  const Field& xke, const Field& yke, const Field& xen, const Field& yen, const Field& Jp,
                  const Field& Je, const Field& Jn, const Field& roe, const Field& ron, const Field& roa,
                  const Field& p, const Field& vle, const Field& vln, const Field& Uce, const Field& Vcn,
                  const Field& ua, const Field& u, const Field& v, Field& dcu, Field& vsu, Field& bu);

}  // namespace kalnoz
