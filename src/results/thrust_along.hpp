// Thrust components integrated over each cross-section after the throat.
#pragma once

#include <string>

#include "common/arrays.hpp"

namespace kalnoz {

// Writes the thrust file and its plot script and runs gnuplot.
void write_thrust_along_x(int nx, int ny, int ig, int w_g, int sem_g, const std::string& sim_id, const Field& xp,
                          const Field& rp, const Field& re, const Field& ye, const Field& u, const Field& p,
                          const Field& ro, double pr);

}  // namespace kalnoz
