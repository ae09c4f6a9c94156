/*
 * Derives result fields from the finished solution: a stream function by summing east-face mass
 * flows row by row, and Mach number and density by pointwise formulas over the whole node array.
 */
#include "results/derived_fields.hpp"

#include <cmath>

namespace kalnoz {

void get_stream_function(int nx, int ny, const Field& re, const Field& roe, const Field& Uce, Field& psi) {
    psi.fill(0.0);
    // Row j-1 is final before row j is summed; the axis row stays 0 meanwhile.
    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 1; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            psi(np) = psi(npij(nx, i, j - 1)) + re(np) * roe(np) * Uce(np);
        }
    }
    // Must follow the summation, which needs the axis row at 0; here that row takes the value of
    // row 2.
    if (nx >= 3) {
        for (int i = 2; i <= nx - 1; ++i) {
            psi(npij(nx, i, 1)) = psi(npij(nx, i, 2));
            psi(npij(nx, i, ny)) = psi(npij(nx, i, ny - 1));
        }
    }
    // The columns go last so that the corners pick up the rows just copied. Column 1 loses its own
    // inlet sum to column 2.
    for (int j = 1; j <= ny; ++j) psi(npij(nx, 1, j)) = psi(npij(nx, 2, j));
    for (int j = 1; j <= ny; ++j) psi(npij(nx, nx, j)) = psi(npij(nx, nx - 1, j));
}

void get_mach_and_density(int nx, int ny, double Rg, const Field& gcp, const Field& u, const Field& v,
                          const Field& p, const Field& T, Field& M, Field& ro) {
    const int nxy = nx * ny;
    for (int np = 1; np <= nxy; ++np) {
        // T and gcp must already be set in the fictitious volumes too.
        M(np) = std::sqrt((u(np) * u(np) + v(np) * v(np)) / (gcp(np) * Rg * T(np)));
    }
    for (int np = 1; np <= nxy; ++np) ro(np) = p(np) / (T(np) * Rg);
}

void get_ro1d(int nx, double Rg, const Field& p1d, const Field& T1d, Field& ro1d) {
    for (int i = 1; i <= nx; ++i) ro1d(i) = p1d(i) / (T1d(i) * Rg);
}

}  // namespace kalnoz
