#include "equations/simplec.hpp"

namespace kalnoz {

void get_simplec_coefficients(int nx, int ny, const Field& re, const Field& rn, const Field& xe, const Field& ye,
                              const Field& xk, const Field& yk, const Matrix& au, const Matrix& av, Field& due,
                              Field& dve, Field& dun, Field& dvn, Field& de, Field& dn) {
    // East faces between two real volumes; the row sums of the east volume
    // serve again as those of the west volume of the next face.
    if (nx >= 4) {
        for (int j = 2; j <= ny - 1; ++j) {
            double suP = row_sum9(au, npij(nx, 2, j));
            double svP = row_sum9(av, npij(nx, 2, j));
            for (int i = 2; i <= nx - 2; ++i) {
                const int np = npij(nx, i, j);
                const double suE = row_sum9(au, np + 1);
                const double svE = row_sum9(av, np + 1);
                due(np) = 2.0 * re(np) * ye(np) / (suP + suE);
                dve(np) = 2.0 * re(np) * xe(np) / (svP + svE);
                de(np) = ye(np) * due(np) + xe(np) * dve(np);
                suP = suE;
                svP = svE;
            }
        }
    }
    // North faces between two real volumes.
    for (int j = 2; j <= ny - 2; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            dun(np) = 2.0 * rn(np) * yk(np) / (row_sum9(au, np) + row_sum9(au, np + nx));
            dvn(np) = 2.0 * rn(np) * xk(np) / (row_sum9(av, np) + row_sum9(av, np + nx));
            dn(np) = yk(np) * dun(np) + xk(np) * dvn(np);
        }
    }
}

}  // namespace kalnoz
