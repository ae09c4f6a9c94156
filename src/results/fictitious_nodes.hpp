// Boundary-face positions and values put into the fictitious nodes.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// Replaces each fictitious node of xp, yp, u, v, p, T by the midpoint of its
// boundary face (corners: the domain corner and a three-node mean).
void set_boundary_nodes(int nx, int ny, const Field& X, const Field& Y, Field& xp, Field& yp, Field& u, Field& v,
                        Field& p, Field& T);

}  // namespace kalnoz
