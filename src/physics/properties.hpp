// Constant properties of the perfect gas and their values on the faces.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

inline constexpr double wall_temperature = 300.0;      // K
inline constexpr double specific_heat_cp = 1004.5;     // J/(kg.K)
inline constexpr double laminar_viscosity = 1.0e-5;    // Pa.s
inline constexpr double thermal_conductivity = 1.0e-3; // W/(m.K)

// Prescribed wall temperature, one value per grid column.
void set_wall_temperature(int nx, Field& Tw);

// cp and the ratio cp/(cp - Rg) that cp and the gas constant imply.
// The ratio of specific heats of the flow solution's gas, cp/(cp - Rg).
inline double flow_gamma(double Rg) { return specific_heat_cp / (specific_heat_cp - Rg); }

void set_specific_heats(int nx, int ny, double Rg, Field& cp, Field& gcp);

// Laminar viscosity in every volume.
void set_viscosity(int nx, int ny, Field& vlp);

// Thermal conductivity in every volume.
void set_conductivity(int nx, int ny, Field& kp);

// Harmonic means of the centre viscosity on the east and north faces.
void get_viscosity_at_faces(int nx, int ny, const Field& vlp, Field& vle, Field& vln);

// Harmonic means of the centre conductivity on the east and north faces.
void get_conductivity_at_faces(int nx, int ny, const Field& kp, Field& ke, Field& kn);

}  // namespace kalnoz
