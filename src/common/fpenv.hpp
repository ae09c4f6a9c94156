// The processor's floating-point environment for the run.
#pragma once

namespace kalnoz {

// Flushes denormal results to zero and treats denormal inputs as zero
// (MXCSR FTZ and DAZ on x86-64, FPCR FZ on AArch64): the solver's sweeps
// never slow down on tiny residuals.
void set_denormals_to_zero();

}  // namespace kalnoz
