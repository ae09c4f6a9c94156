// Corner points along the four domain boundaries (axis, wall, inlet, exit),
// thinned by the sampling step, and their gnuplot outline plot.
#pragma once

#include <string>

#include "common/arrays.hpp"

namespace kalnoz {

// Writes the four boundary node files, south, north, west and east.
void write_grid_boundaries(int nx, int ny, int w_g, const std::string& sim_id, const Field& X, const Field& Y);

// Writes the boundary plot script and runs gnuplot on it.
void plot_grid_boundaries(int sem_g, const std::string& sim_id);

}  // namespace kalnoz
