// The energy equation in the temperature, cp*ro*DT/Dt = Dp/Dt + div(k grad T) + Phi,
// in advective form on the finite volumes.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// Nine coefficients of `aT` and the source `bv` of every real volume: implicit
// transient with the previous-level density, upwind-implicit convection with the
// beta part of the UDS/CDS mixing deferred to the source, pressure work, and for
// modvis != 0 nine-point conduction on the non-orthogonal grid and viscous
// dissipation; coord = 1 adds the axisymmetric terms. Rows of the fictitious
// volumes are left as they are.
void get_T_coefficients_and_source(int nx, int ny, int coord, int modvis, double beta, double dt, const Field& rp,
                                   const Field& re, const Field& rn, const Field& xe, const Field& ye, const Field& xk,
                                   const Field& yk, const Field& alphae, const Field& betae, const Field& betan,
                                   const Field& gamman, const Field& Jp, const Field& Je, const Field& Jn,
                                   const Field& roe, const Field& ron, const Field& roa, const Field& p,
                                   const Field& pa, const Field& cp, const Field& vlp, const Field& ke, const Field& kn,
                                   const Field& Uce, const Field& Vcn, const Field& u, const Field& v, const Field& T,
                                   const Field& Ta, Matrix& aT, Field& bv);

}  // namespace kalnoz
