// Colour maps and contour maps of the eight main fields, drawn by gnuplot
// from the main-fields table.
#pragma once

#include <string>

namespace kalnoz {

// Writes the colour-map script, runs gnuplot on it, then does the same for
// the contour-map script.
void plot_main_fields(int sem_g, const std::string& sim_id);

}  // namespace kalnoz
