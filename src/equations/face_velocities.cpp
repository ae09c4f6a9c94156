/*
 * Computes the velocities on interior faces by adding the momentum rows of the two volumes beside
 * a face and solving the sum for one face value. The pressure forces of the two rows are replaced
 * by one built from the pressures around the face. East faces come first, then north faces; the
 * two sweeps are independent because both read centre fields and write separate face arrays. The
 * coefficients, dcu, dcv, vsu and vsv must be ready before the call.
 */
#include "equations/face_velocities.hpp"

namespace kalnoz {

namespace {

// Neighbour part of row m of a nine-diagonal system: the eight neighbour
// coefficients times the current values of those neighbours.
inline double neighbour_sum9(const Matrix& a, const Field& phi, int m, int nx) {
    // Reads one volume to each side, so m must be a real volume. The centre coefficient is left
    // out because it goes into the caller's denominator.
    return a(m, c9::SW) * phi(m - nx - 1) + a(m, c9::S) * phi(m - nx) + a(m, c9::SE) * phi(m - nx + 1) +
           a(m, c9::W) * phi(m - 1) + a(m, c9::E) * phi(m + 1) + a(m, c9::NW) * phi(m + nx - 1) +
           a(m, c9::N) * phi(m + nx) + a(m, c9::NE) * phi(m + nx + 1);
}

}  // namespace

void get_face_velocities(int nx, int ny, double dt, const Field& rp, const Field& re, const Field& rn, const Field& xe,
                         const Field& ye, const Field& xk, const Field& yk, const Field& xen, const Field& yen,
                         const Field& xke, const Field& yke, const Field& Jp, const Field& dcu, const Field& dcv,
                         const Field& vsu, const Field& vsv, const Matrix& au, const Matrix& av, const Field& roa,
                         const Field& p, const Field& u, const Field& v, const Field& uea, const Field& vea,
                         const Field& una, const Field& vna, Field& ue, Field& ve, Field& un, Field& vn, Field& Uce,
                         Field& Vcn) {
    // East faces between two real volumes. The terms of the east volume's rows
    // serve again as those of the west volume of the next face.
    if (nx >= 4) {
        // The running terms start afresh on each grid line, and i must then increase by one for
        // the hand-over to hold. With nx = 3 there is a single real column and no such face.
        for (int j = 2; j <= ny - 1; ++j) {
            int m = npij(nx, 2, j);
            double MaP = roa(m) * rp(m) / Jp(m);
            double NuP = neighbour_sum9(au, u, m, nx);
            double NvP = neighbour_sum9(av, v, m, nx);
            for (int i = 2; i <= nx - 2; ++i) {
                const int P = npij(nx, i, j);
                const int E = P + 1, N = P + nx, S = P - nx;
                const double MaE = roa(E) * rp(E) / Jp(E);
                const double NuE = neighbour_sum9(au, u, E, nx);
                const double NvE = neighbour_sum9(av, v, E, nx);
                // Pressure differences across the face and along it.
                const double dxi = p(E) - p(P);
                // Mean of the two columns' central differences, per index step: 104 in both north
                // volumes and 100 in both south ones give 2. Faces next to the first or last real
                // row use fictitious pressures here.
                const double deta = 0.25 * (p(N) + p(N + 1) - p(S) - p(S + 1));
                const double M = (MaP + MaE) / dt;
                // The direct difference dxi lets the face feel a pressure that alternates between
                // volumes: for 100, 102, 100 a central difference over two steps gives 0, while
                // dxi gives 2.
                ue(P) = (uea(P) * M - NuP - NuE + 2.0 * re(P) * (yke(P) * deta - ye(P) * dxi) + dcu(P) + dcu(E) +
                         vsu(P) + vsu(E)) /
                        (au(P, c9::P) + au(E, c9::P));
                ve(P) = (vea(P) * M - NvP - NvE + 2.0 * re(P) * (xe(P) * dxi - xke(P) * deta) + dcv(P) + dcv(E) +
                         vsv(P) + vsv(E)) /
                        (av(P, c9::P) + av(E, c9::P));
                // Needs both new Cartesian components, so it follows ue and ve.
                Uce(P) = ue(P) * ye(P) - ve(P) * xe(P);
                MaP = MaE;
                NuP = NuE;
                NvP = NvE;
            }
        }
    }
    // North faces between two real volumes.
    for (int j = 2; j <= ny - 2; ++j) {
        // The north volume lies a whole grid line ahead, so both rows are evaluated anew for each
        // face instead of being handed on.
        for (int i = 2; i <= nx - 1; ++i) {
            const int P = npij(nx, i, j);
            const int E = P + 1, W = P - 1, N = P + nx;
            const double deta = p(N) - p(P);
            const double dxi = 0.25 * (p(E) + p(N + 1) - p(W) - p(N - 1));
            // Old masses of both volumes over dt, matching the transient shares inside the two
            // centre coefficients of the denominator.
            const double M = (roa(P) * rp(P) / Jp(P) + roa(N) * rp(N) / Jp(N)) / dt;
            un(P) = (una(P) * M - neighbour_sum9(au, u, P, nx) - neighbour_sum9(au, u, N, nx) +
                     2.0 * rn(P) * (yk(P) * deta - yen(P) * dxi) + dcu(P) + dcu(N) + vsu(P) + vsu(N)) /
                    (au(P, c9::P) + au(N, c9::P));
            vn(P) = (vna(P) * M - neighbour_sum9(av, v, P, nx) - neighbour_sum9(av, v, N, nx) +
                     2.0 * rn(P) * (xen(P) * dxi - xk(P) * deta) + dcv(P) + dcv(N) + vsv(P) + vsv(N)) /
                    (av(P, c9::P) + av(N, c9::P));
            Vcn(P) = vn(P) * xk(P) - un(P) * yk(P);
        }
    }
}

}  // namespace kalnoz
