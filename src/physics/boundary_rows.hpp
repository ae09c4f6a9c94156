// Boundary rows of the linear systems: the rows of the fictitious volumes
// state the inlet, exit, axis and wall conditions for the solvers.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// u system: zero gradient at the inlet, streamline extrapolation at the exit,
// symmetry on the axis, no-slip (modvis = 1) or slip at the wall.
void bc_u(int nx, int ny, int modvis, const Field& xk, const Field& yk, const Field& u, const Field& v,
          const Field& u_eta_exit, const Field& Uce, const Field& Vce, Matrix& au, Field& bu);

// v system: v = 0 on the inlet face and on the axis, exit and wall as for u.
void bc_v(int nx, int ny, int modvis, const Field& xk, const Field& yk, const Field& u, const Field& v,
          const Field& v_eta_exit, const Field& Uce, const Field& Vce, Matrix& av, Field& bv);

// Energy system: inlet temperature, streamline exit, symmetric axis,
// adiabatic (ccTw = 0) or prescribed-temperature wall.
void bc_T(int nx, int ny, int ccTw, const Field& T_in, const Field& Tw, const Field& betan, const Field& gamman,
          const Field& Uce, const Field& Vce, const Field& T, Matrix& aT, Field& bv);

// Pressure correction: zero on the inlet face, zero gradient elsewhere; the
// corner rows are left as start-up set them.
void bc_pl(int nx, int ny, Matrix& apl, Field& bp);

}  // namespace kalnoz
