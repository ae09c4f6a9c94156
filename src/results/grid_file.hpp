// Data files for gnuplot: the grid lines and the table of the main fields.
#pragma once

#include <string>

#include "common/arrays.hpp"

namespace kalnoz {

// Grid lines of constant j, then of constant i, each a polyline of sampled
// corner points introduced by a one-blank record.
void write_grid(int nx, int ny, int w_g, const std::string& sim_id, const Field& X, const Field& Y);

// Every node with its position, p, ro, T, u, v, M, psi, vtp and the outline
// flag (1 on the inlet, exit and wall sides), one block of nx records per row.
void write_main_fields_table(int nx, int ny, const std::string& sim_id, const Field& xp, const Field& yp,
                             const Field& p, const Field& ro, const Field& T, const Field& u, const Field& v,
                             const Field& M, const Field& psi, const Field& vtp);

}  // namespace kalnoz
