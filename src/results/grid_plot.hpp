// The grid lines of the run drawn from the grid file.
#pragma once

#include <string>

namespace kalnoz {

// Writes the grid plot script and runs gnuplot on it.
void plot_grid(int sem_g, const std::string& sim_id);

}  // namespace kalnoz
