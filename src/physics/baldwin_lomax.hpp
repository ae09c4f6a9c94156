// Baldwin-Lomax algebraic eddy viscosity. Every grid column is one profile from
// the nozzle wall (j = ny) to the axis (j = 1), worked in wall units.
#pragma once

#include <array>

#include "common/arrays.hpp"

namespace kalnoz {

// What the model keeps from bl_setup to the end of the run: the centre metrics
// (x_csi, y_csi, x_eta, y_eta, m; zero outside the real volumes), the vorticity
// magnitude (1/s, rewritten at every call) and the work vectors of one column
// (ny - 2 values, point 1 next to the wall), so the time loop allocates nothing.
struct BaldwinLomaxState {
    Field xkp, ykp, xep, yep;
    Field vortp;
    Field yplus, omplus, nutplus;
};

// The model's state; bl_reset drops it (as before bl_setup), for tests.
BaldwinLomaxState& bl_state();
void bl_reset();

// Allocates the model's arrays and computes the centre metrics, once at
// start-up. Stops the run when a column has fewer than three real volumes; a
// refused allocation ends it with error 41.
void bl_setup(int nx, int ny, const Field& X, const Field& Y);

// Bytes of the arrays that bl_setup creates for the grid; -1 when the count
// does not fit in 64 bits.
long long bl_array_bytes(int nx, int ny);

// Eddy viscosity vtp (Pa.s) in the real volumes from the time-level means;
// vln must hold the laminar face viscosity. A column without shear at its
// wall face (u_tau = 0) gets zero eddy viscosity.
void bl_eddy_viscosity(int nx, int ny, const Field& X, const Field& Y, const Field& xp, const Field& yp,
                       const Field& xk, const Field& yk, const Field& Jp, const Field& Jn, const Field& vln,
                       const Field& rom, const Field& ronm, const Field& um, const Field& vm, Field& vtp);

// Fictitious volumes copy their real neighbour (corners the diagonal one):
// zero normal gradient of vtp on all four sides, the wall included.
void bl_boundary_values(int nx, int ny, Field& vtp);

// The model's steps, called by the routines above.

// Centre metrics from half differences of the corner points.
void bl_centre_metrics(int nx, int ny, const Field& X, const Field& Y);

// |dv/dx - du/dy| at the real centres from central differences of the means.
void bl_vorticity(int nx, int ny, const Field& Jp, const Field& um, const Field& vm);

// The two-layer model along one profile of n points in wall units: speed scale
// U+, wall distances y+ and vorticities w+ in, eddy viscosities nu_t+ out.
void bl_line_eddy_viscosity(int n, double Uplus, const Field& yplus, const Field& omplus, Field& nutplus);

// Peak (ymax, Fmax) of the parabola through three points when it is concave
// with its vertex between y1 and y3; otherwise the largest of the three
// values (the first on ties) and its y.
void parabola_max(const std::array<double, 3>& y, const std::array<double, 3>& F, double& ymax, double& Fmax);

}  // namespace kalnoz
