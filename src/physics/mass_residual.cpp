/*
 * Scans the real volumes for the largest absolute mass imbalance, taking the fluxes from the face
 * arrays and the storage term from ro against roa.
 */
#include "physics/mass_residual.hpp"

#include <cmath>
#include <limits>

namespace kalnoz {

void get_resmc(int nx, int ny, double dt, const Field& rp, const Field& re, const Field& rn, const Field& Jp,
               const Field& roe, const Field& ron, const Field& ro, const Field& roa, const Field& Uce,
               const Field& Vcn, double& RESMC) {
    // Tested before dt, so a grid with no real column gives 0 even when dt is 0.
    if (nx - 1 < 2) {
        RESMC = 0.0;
        return;
    }
    if (dt == 0.0 && ny >= 3) {
        RESMC = std::numeric_limits<double>::infinity();
        return;
    }
    double rmax = 0.0;
    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            // Faces np - 1 and np - nx belong to the west and south neighbours, so i = 2 and j = 2
            // read fictitious entries.
            const int np = npij(nx, i, j);
            const double R = (ro(np) - roa(np)) * rp(np) / (Jp(np) * dt) + roe(np) * re(np) * Uce(np) -
                             roe(np - 1) * re(np - 1) * Uce(np - 1) + ron(np) * rn(np) * Vcn(np) -
                             ron(np - nx) * rn(np - nx) * Vcn(np - nx);
            // A not-a-number imbalance fails the comparison and is skipped.
            if (std::fabs(R) > rmax) rmax = std::fabs(R);
        }
    }
    RESMC = rmax;
}

}  // namespace kalnoz
