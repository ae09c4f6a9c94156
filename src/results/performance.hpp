// Thrust, impulse and discharge coefficient of the 2-D solution against the
// quasi-one-dimensional isentropic solution, and the extrapolation-tool file.
#pragma once

#include <string>

#include "common/arrays.hpp"

namespace kalnoz {

// Writes the four performance blocks of the listing and the extrapolation-tool
// file with the wall pressure at the experimental taps. A planar nozzle
// (coord other than 1) is the half-channel above the symmetry line over 2*pi
// of depth, as its flows and thrusts are.
void write_performance(int nx, int ny, int coord, int lu, const std::string& sim_id, const Field& X, const Field& Y,
                       const Field& xp, const Field& yp, const Field& re, const Field& ye, double Sg, double Rcag,
                       double gamma, double pr, double go, double po, double Fpv1D, double Fd1D, double fm1D,
                       double fme, const Field& p, const Field& roe, const Field& u, const Field& Uce);

}  // namespace kalnoz
