// The convergence history of the run drawn from the residual file.
#pragma once

#include <string>

namespace kalnoz {

// Writes the residual plot script and runs gnuplot on it.
void plot_residual(int sem_g, const std::string& sim_id, const std::string& title);

}  // namespace kalnoz
