// The choked one-dimensional isentropic flow through the nozzle: the reference
// solution of the run and the fields it starts from.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// Choked isentropic mass flow through the throat area Sg.
void get_mass_flow_1d(double po, double T0, double gamma, double Rg, double Sg, double& fm1D);

// Mach number of the isentropic flow at the area ratio A/A* by bisection of the
// area-Mach relation, on the subsonic (supersonic = 0) or supersonic branch.
void get_mach_from_area_ratio(int supersonic, double ratio, double gamma, double& M);

// The one-dimensional solution per cross-section, the reference values fm1D,
// Fd1D, Fpv1D, and every initial field, face velocity and density from it.
// The section areas come from the wall radii (coord = 1) or, in a planar
// nozzle, from the wall ordinates Y of the half-channel over 2*pi of depth, as
// Sg does. xk, X and xp are accepted and not read.
void get_initial_conditions(int nx, int ny, int coord, int ig, int modvis, double beta, double po, double T0,
                            double gamma, double Rg, double Sg, const Field& ye, const Field& xk, const Field& yk,
                            const Field& rcorner, const Field& rn, const Field& X, const Field& Y, const Field& xp,
                            Field& M1d, Field& p1d, Field& T1d, Field& u1d, Field& p, Field& T, Field& u, Field& v,
                            Field& ue, Field& un, Field& ve, Field& vn, Field& Uce, Field& Vcn, Field& u_in,
                            Field& v_in, Field& p_in, Field& T_in, Field& M_in, double& fm1D, double& Fd1D,
                            double& Fpv1D, Field& ro, Field& roe, Field& ron, Matrix& au, Matrix& apl, Field& bv);

}  // namespace kalnoz
