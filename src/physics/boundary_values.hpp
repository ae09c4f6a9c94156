// Values around the real volumes: the isentropic inlet state, the derivatives
// along the wall and the exit, the boundary faces and the fictitious volumes.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// Isentropic inlet state of each row, fed from the chamber (po, T0) with the
// velocity of the inlet face and no transverse component.
void get_inlet_conditions(int nx, int ny, double gamma, double Rg, double po, double T0, const Field& u, Field& u_in,
                          Field& v_in, Field& p_in, Field& T_in, Field& M_in);

// csi-derivative of phi along the wall faces and eta-derivative along the
// exit faces, per index step.
void get_boundary_derivatives(int nx, int ny, const Field& phi, Field& p_ksi_wall, Field& p_eta_exit);

// eta-derivative of phi along the exit faces, per index step.
void get_exit_eta_derivative(int nx, int ny, const Field& phi, Field& phi_eta_exit);

// Contravariant velocity V = ve*xke - ue*yke on the exit face of each row.
void get_exit_v_contravariant(int nx, int ny, const Field& xke, const Field& yke, const Field& ue, const Field& ve,
                              Field& Vce);

// SIMPLEC coefficients of the boundary faces: none at the inlet, axis and
// wall; the exit faces take those of the face before them.
void bc_simplec_coefficients(int nx, int ny, Field& due, Field& dve, Field& dun, Field& dvn, Field& de, Field& dn);

// Velocities of the boundary faces: the means of the two volumes that share them.
void bc_face_velocities(int nx, int ny, const Field& ye, const Field& u, const Field& v, Field& ue, Field& ve,
                        Field& un, Field& vn, Field& Uce, Field& Vcn);

// Pressure (and density g*p) of the fictitious volumes other than the corners.
void bc_pressure(int nx, int ny, const Field& p_in, const Field& g, const Field& betan, const Field& gamman,
                 const Field& p_ksi_wall, const Field& p_eta_exit, const Field& Ucea, const Field& Vce, Field& p,
                 Field& ro);

// Velocities of the fictitious volumes.
void bc_velocities(int nx, int ny, int modvis, const Field& xk, const Field& yk, const Field& u_eta_exit,
                   const Field& v_eta_exit, const Field& Ucea, const Field& Vce, Field& u, Field& v);

}  // namespace kalnoz
