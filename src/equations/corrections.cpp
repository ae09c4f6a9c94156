#include "equations/corrections.hpp"

#include "equations/simplec.hpp"

namespace kalnoz {

void correct_p_and_ro(int nx, int ny, const Field& pl, const Field& g, Field& ro, Field& p) {
    const int nxy = nx * ny;
    for (int np = 1; np <= nxy; ++np) {
        p(np) = p(np) + pl(np);
        ro(np) = ro(np) + g(np) * pl(np);
    }
}

void correct_u_v(int nx, int ny, const Field& xe, const Field& ye, const Field& xk, const Field& yk, const Field& rp,
                 const Field& pl, const Matrix& au, const Matrix& av, Field& u, Field& v) {
    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int P = npij(nx, i, j);
            const int E = P + 1, W = P - 1, N = P + nx, S = P - nx;
            // Twice -(contour integral of pl dy) and +(contour integral of pl dx),
            // counter-clockwise, each face value the mean of its two volumes.
            const double fx =
                yk(P) * (pl(P) + pl(N)) - yk(S) * (pl(S) + pl(P)) - ye(P) * (pl(E) + pl(P)) + ye(W) * (pl(W) + pl(P));
            const double fy =
                xe(P) * (pl(E) + pl(P)) - xe(W) * (pl(W) + pl(P)) - xk(P) * (pl(P) + pl(N)) + xk(S) * (pl(S) + pl(P));
            u(P) = u(P) + 0.5 * rp(P) * fx / row_sum9(au, P);
            v(P) = v(P) + 0.5 * rp(P) * fy / row_sum9(av, P);
        }
    }
}

void correct_face_velocities(int nx, int ny, const Field& due, const Field& dve, const Field& dun, const Field& dvn,
                             const Field& de, const Field& dn, const Field& pl, Field& ue, Field& ve, Field& un,
                             Field& vn, Field& Uce, Field& Vcn) {
    // East faces, the inlet (i = 1) and exit (i = nx-1) faces included.
    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 1; i <= nx - 1; ++i) {
            const int P = npij(nx, i, j);
            const double d = pl(P) - pl(P + 1);
            ue(P) = ue(P) + due(P) * d;
            Uce(P) = Uce(P) + de(P) * d;
            ve(P) = ve(P) - dve(P) * d;
        }
    }
    // North faces, the axis (j = 1) and wall (j = ny-1) faces included.
    for (int j = 1; j <= ny - 1; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int P = npij(nx, i, j);
            const double d = pl(P) - pl(P + nx);
            un(P) = un(P) - dun(P) * d;
            vn(P) = vn(P) + dvn(P) * d;
            Vcn(P) = Vcn(P) + dn(P) * d;
        }
    }
}

}  // namespace kalnoz
