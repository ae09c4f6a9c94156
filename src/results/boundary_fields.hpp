// Positions and main fields of the nodes along each side of the node array.
#pragma once

#include <string>

#include "common/arrays.hpp"

namespace kalnoz {

// Writes the west, east, south and north boundary field files.
void write_boundary_fields(int nx, int ny, const std::string& sim_id, const Field& xp, const Field& yp,
                           const Field& u, const Field& v, const Field& p, const Field& T);

}  // namespace kalnoz
