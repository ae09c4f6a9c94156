// L1 norms of the residuals of the linear systems over the real volumes: the
// convergence measure that the pseudo-time loop accumulates in norm.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// norm += sum over i = 2..nx-1, j = 2..ny-1 of |a*phi - b| (nine diagonals).
void add_norm_l1_9(int nx, int ny, const Field& phi, const Field& b, const Matrix& a, double& norm);

// The same for the five-diagonal system (columns S, W, P, E, N of a).
void add_norm_l1_5(int nx, int ny, const Field& phi, const Field& b, const Matrix& a, double& norm);

}  // namespace kalnoz
