// How well the fields conserve mass: the largest imbalance of any real volume.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// L-infinity norm (kg/s, per radian) of the mass imbalance of the real
// volumes: rate of change of mass plus net outflow. Volumes whose imbalance
// is not a number are skipped. Without a time step (dt = 0, no iteration
// made) the rate of change is undefined and RESMC is +infinity.
void get_resmc(int nx, int ny, double dt, const Field& rp, const Field& re, const Field& rn, const Field& Jp,
               const Field& roe, const Field& ron, const Field& ro, const Field& roa, const Field& Uce,
               const Field& Vcn, double& RESMC);

}  // namespace kalnoz
