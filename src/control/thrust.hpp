// Mass flows through the inlet and the exit and the dynamic thrust at the exit.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// fmi, fme (kg/s): 2*pi * sum of re*roe*Uce over the inlet and exit faces of
// the real rows; Fd (N): 2*pi * sum of the exit mass flows times the mean u of
// the last real and the fictitious exit volume. No pressure term enters Fd.
void get_mass_flow_and_thrust(int nx, int ny, const Field& re, const Field& roe, const Field& u,
                              const Field& Uce, double& fmi, double& fme, double& Fd);

}  // namespace kalnoz
