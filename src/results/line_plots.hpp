// One flow quantity along the nozzle: one-dimensional solution, symmetry line
// and wall against x.
#pragma once

#include <string>

#include "common/arrays.hpp"

namespace kalnoz {

// Writes the data file and the script of one line plot and runs gnuplot.
void plot_field_along_x(int nx, int ny, int w_g, int sem_g, const Field& xp, const Field& phi1d, const Field& phi,
                        const std::string& sim_id, const std::string& file_part, const std::string& title,
                        const std::string& xlabel, const std::string& ylabel, const std::string& key_position);

}  // namespace kalnoz
