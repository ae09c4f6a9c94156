// Boundary-values file: the final fields, face velocities and the
// temperature and pressure along the four boundaries, for use outside the program.
#pragma once

#include <string>

#include "common/arrays.hpp"

namespace kalnoz {

// Writes u, v, T, p, ue, un, ve, vn whole, then T and p on the symmetry line,
// at the wall, at the inlet and at the exit, each a free-format statement.
void write_main_fields(int nx, int ny, const Field& u, const Field& v, const Field& T, const Field& p,
                       const Field& ue, const Field& un, const Field& ve, const Field& vn,
                       const std::string& sim_id);

}  // namespace kalnoz
