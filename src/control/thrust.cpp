// Mass flows and dynamic thrust.
#include "control/thrust.hpp"

#include "common/section.hpp"

namespace kalnoz {

void get_mass_flow_and_thrust(int nx, int ny, const Field& re, const Field& roe, const Field& u,
                              const Field& Uce, double& fmi, double& fme, double& Fd) {
    constexpr double two_pi = 2.0 * pi;

    // Inlet face of row j: the east face of the fictitious volume (1, j).
    double s = 0.0;
    for (int j = 2; j <= ny - 1; ++j) {
        const int np = npij(nx, 1, j);
        s += (re(np) * roe(np)) * Uce(np);
    }
    fmi = two_pi * s;

    // Exit face of row j: the east face of the last real volume (nx-1, j).
    s = 0.0;
    for (int j = 2; j <= ny - 1; ++j) {
        const int np = npij(nx, nx - 1, j);
        s += (re(np) * roe(np)) * Uce(np);
    }
    fme = two_pi * s;

    s = 0.0;
    for (int j = 2; j <= ny - 1; ++j) {
        const int np = npij(nx, nx - 1, j);
        s += (((re(np) * 0.5) * roe(np)) * Uce(np)) * (u(np) + u(np + 1));
    }
    Fd = two_pi * s;
}

}  // namespace kalnoz
