// Quantities that only the results need: the stream function, the Mach number,
// the density from the equation of state and the one-dimensional density.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// Stream function (kg/s): the mass flow through the east faces summed from the
// axis upwards, copied into the fictitious rows and columns.
void get_stream_function(int nx, int ny, const Field& re, const Field& roe, const Field& Uce, Field& psi);

// Mach number in every volume, then ro = p/(T Rg) in every volume.
void get_mach_and_density(int nx, int ny, double Rg, const Field& gcp, const Field& u, const Field& v,
                          const Field& p, const Field& T, Field& M, Field& ro);

// Density of the one-dimensional isentropic solution, column by column.
void get_ro1d(int nx, double Rg, const Field& p1d, const Field& T1d, Field& ro1d);

}  // namespace kalnoz
