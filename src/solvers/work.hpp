// Work space of the line and point-iterative solvers. It lives from start-up,
// where allocate_arrays reserves it for the grid and the solver option, to the
// end of the run, so that no solve inside the pseudo-time loop allocates.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// Every array is nxy long once reserved; a solver reads only the first nx*ny
// elements of the grid it is given and writes them before reading them.
struct SolverWork {
    Field tdma_p, tdma_q;  // line TDMA: phi(np) = tdma_p(np)*phi(next) + tdma_q(np)
    Field rdiag;           // Gauss-Seidel and Jacobi: 1/aP
    Field phi_new;         // Jacobi: the values of the sweep being made
};

// The solvers' work space; solver_work_reset empties it (as before start-up), for tests.
SolverWork& solver_work();
void solver_work_reset();

}  // namespace kalnoz
