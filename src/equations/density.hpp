// Density from the equation of state and its values on the faces.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// Perfect-gas density p/(T*Rg) in every volume, fictitious ones included.
void get_density(int nx, int ny, double Rg, const Field& p, const Field& T, Field& ro);

// Density on the east and north faces by the UDS/CDS mixing rule, upwinded by
// the sign of the contravariant velocity of each face.
void get_density_at_faces(int nx, int ny, double beta, const Field& ro, const Field& Uce, const Field& Vcn,
                          Field& roe, Field& ron);

}  // namespace kalnoz
