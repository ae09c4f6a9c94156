// Boundary-face positions and values put into the fictitious nodes.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// The x of wall node i (fictitious row ny) as set_boundary_nodes places it:
// the wall's ends at its first and last corner points, the midpoints of the
// wall faces between them.
double wall_node_x(int nx, int ny, const Field& X, int i);

// Replaces each fictitious node of xp, yp, u, v, p, T by the midpoint of its
// boundary face (corners: the domain corner and a three-node mean).
void set_boundary_nodes(int nx, int ny, const Field& X, const Field& Y, Field& xp, Field& yp, Field& u, Field& v,
                        Field& p, Field& T);

// Whether every value of f that the post-processing takes is above 0: each real
// volume's, and each fictitious node's once set_boundary_nodes has put the
// boundary-face value there (a value beyond the wall that only enters the wall
// face's mean is not taken by itself).
bool boundary_filled_above_zero(int nx, int ny, const Field& f);

}  // namespace kalnoz
