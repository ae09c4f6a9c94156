// The run: start-up, the pseudo-time loop and the end of the run.
#pragma once

#include "control/state.hpp"

namespace kalnoz {

// Start-up: parameters, listing, arrays, grid, initial fields, restart, headers.
void start_up(Run& r);
// The loop control with the numerical-failure test; returns when the loop ends.
void march(Run& r);
// One pseudo-time step for iteration r.st.it.
void pseudo_time_step(Run& r);
// End of the run: final restart, main results, post-processing, boundary values.
void end_of_run(Run& r);

// The ramp of dt and beta: v1 up to i1, v2 from i2, linear in between.
double ramp(int it, int i1, int i2, double v1, double v2);

// Clock reading in seconds for elapsed times.
double clock_seconds();

}  // namespace kalnoz
