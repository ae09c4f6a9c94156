// The y-momentum (in axisymmetric runs the radial) balance of the finite
// volumes: the nine-diagonal coefficients and the right-hand side of the system
// solved for the centre velocity v.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// Fills the nine coefficients of every real row of `av`. The neighbour columns
// are those of the u system; for modvis != 0 the centre coefficient carries the
// implicit share Xv of the one-third normal stress (face radii) and the implicit
// hoop stress H, proportional to `coord`. The fictitious rows are left as they are.
void get_v_coefficients(int nx, int ny, int coord, int modvis, double dt, const Field& rp, const Field& re,
                        const Field& rn, const Field& Jp, const Field& Je, const Field& Jn, const Field& xe,
                        const Field& xk, const Field& alphae, const Field& betae, const Field& betan,
                        const Field& gamman, const Field& vle, const Field& vln, const Field& vlp,
                        const Field& roe, const Field& ron, const Field& roa, const Field& Uce, const Field& Vcn,
                        Matrix& av);

// Forms the right-hand side `bv` of every real volume: old-time transient part,
// radial pressure force and deferred mixing correction `dcv`; with modvis = 1
// also the viscous remainder, stored in `vsv` as well. Only the elements of the
// real volumes are written.
void get_v_source(int nx, int ny, int coord, int modvis, double beta, double dt, const Field& rp,
                  const Field& re, const Field& rn, const Field& xe, const Field& ye, const Field& xk,
                  const Field& yk, const Field& xke, const Field& yke, const Field& xen, const Field& yen,
                  const Field& Jp, const Field& Je, const Field& Jn, const Field& roe, const Field& ron,
                  const Field& roa, const Field& p, const Field& vle, const Field& vln, const Field& Uce,
                  const Field& Vcn, const Field& va, const Field& u, const Field& v, Field& dcv, Field& vsv,
                  Field& bv);

}  // namespace kalnoz
