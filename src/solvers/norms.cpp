/*
 * Adds up the absolute residuals of a linear system over the interior volumes, for nine or five
 * diagonals. Each function recomputes the residual from the current phi and stores nothing but the
 * running sum, which it continues from the value passed in. The caller must therefore set norm
 * before the first call, and can chain calls to total several systems.
 */
#include "solvers/norms.hpp"

#include <cmath>

#include "solvers/views.hpp"

namespace kalnoz {

// Every neighbour of a real volume exists, fictitious ones included; the rows
// of the fictitious volumes themselves are not summed.
void add_norm_l1_9(int nx, int ny, const Field& phi, const Field& b, const Matrix& a, double& norm) {
    const CView aSW = cview(a, c9::SW), aS = cview(a, c9::S), aSE = cview(a, c9::SE), aW = cview(a, c9::W),
                aP = cview(a, c9::P), aE = cview(a, c9::E), aNW = cview(a, c9::NW), aN = cview(a, c9::N),
                aNE = cview(a, c9::NE);
    const CView f = cview(phi), bb = cview(b);
    // Starting from norm keeps earlier contributions: 1.0 on entry with residuals 0.5 and -0.25
    // leaves 1.75.
    double total = norm;
    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            const double r = aSW(np) * f(np - nx - 1) + aS(np) * f(np - nx) + aSE(np) * f(np - nx + 1) +
                             aW(np) * f(np - 1) + aP(np) * f(np) + aE(np) * f(np + 1) + aNW(np) * f(np + nx - 1) +
                             aN(np) * f(np + nx) + aNE(np) * f(np + nx + 1) - bb(np);
            // Absolute values keep residuals of opposite sign from cancelling. The sum is not
            // divided by the number of volumes, so it grows with the grid.
            total += std::fabs(r);
        }
        // With nx or ny below 3 there is no interior volume and norm keeps its value.
        norm = total;
    }
}

void add_norm_l1_5(int nx, int ny, const Field& phi, const Field& b, const Matrix& a, double& norm) {
    const CView aS = cview(a, c5::S), aW = cview(a, c5::W), aP = cview(a, c5::P), aE = cview(a, c5::E),
                aN = cview(a, c5::N);
    const CView f = cview(phi), bb = cview(b);
    double total = norm;
    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            // No diagonal neighbours enter here, so the four corner values of phi are never read,
            // unlike in the nine-diagonal sum.
            const double r = aS(np) * f(np - nx) + aW(np) * f(np - 1) + aP(np) * f(np) + aE(np) * f(np + 1) +
                             aN(np) * f(np + nx) - bb(np);
            total += std::fabs(r);
        }
        norm = total;
    }
}

}  // namespace kalnoz
