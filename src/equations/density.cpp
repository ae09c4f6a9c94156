#include "equations/density.hpp"

#include "common/mixing.hpp"

namespace kalnoz {

void get_density(int nx, int ny, double Rg, const Field& p, const Field& T, Field& ro) {
    const int nxy = nx * ny;
    for (int np = 1; np <= nxy; ++np) ro(np) = p(np) / (T(np) * Rg);
}

void get_density_at_faces(int nx, int ny, double beta, const Field& ro, const Field& Uce, const Field& Vcn,
                          Field& roe, Field& ron) {
    // East faces, the inlet and exit faces included.
    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 1; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            roe(np) = mix_face(upwind_sign(Uce(np)), beta, ro(np), ro(np + 1));
        }
    }
    // North faces, the axis and wall faces included.
    for (int j = 1; j <= ny - 1; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            ron(np) = mix_face(upwind_sign(Vcn(np)), beta, ro(np), ro(np + nx));
        }
    }
}

}  // namespace kalnoz
