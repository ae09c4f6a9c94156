// The slip wall keeps the speed of the adjacent volume and turns it along the
// wall face, whose csi-direction is (xk, yk).
#pragma once

#include <cmath>

namespace kalnoz {

// The wall velocity is w*(xk, yk): w carries the adjacent speed divided by the
// face length, with the sign of the velocity's component along the face
// (positive for a normal velocity and when the test meets a not-a-number).
inline double slip_wall_w(double uP, double vP, double xk, double yk) {
    const double s = (xk * uP + yk * vP < 0.0) ? -1.0 : 1.0;
    return s * std::sqrt((uP * uP + vP * vP) / (xk * xk + yk * yk));
}

}  // namespace kalnoz
