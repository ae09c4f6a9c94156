/*
 * Holds one work space in a function-local static and empties it by assigning a fresh one.
 */
#include "solvers/work.hpp"

namespace kalnoz {

SolverWork& solver_work() {
    static SolverWork w;
    return w;
}

void solver_work_reset() { solver_work() = SolverWork{}; }

}  // namespace kalnoz
