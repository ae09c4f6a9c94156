/*
 * Assembles, volume by volume, a linear system that turns the mass imbalance of the real volumes
 * into a pressure correction. One routine fills the matrix from the response of each face flow to
 * density and velocity changes; the other forms the right-hand side from the imbalance left by the
 * present fields. Both read the east and north face data of a volume at P and the west and south
 * face data at W and S, so a face between two volumes enters both rows from the same array
 * elements.
 */
#include "equations/pressure_correction.hpp"

#include "common/mixing.hpp"

namespace kalnoz {

void get_pl_coefficients(int nx, int ny, double dt, const Field& rp, const Field& re, const Field& rn, const Field& Jp,
                         const Field& Uce, const Field& Vcn, const Field& ro, const Field& g, const Field& de,
                         const Field& dn, Matrix& apl) {
    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int P = npij(nx, i, j);
            const int E = P + 1, W = P - 1, N = P + nx, S = P - nx;
            // The signs act as weights 0.5 + s and 0.5 - s, which add up to 1: with se = 0.5 the
            // east face takes its density change wholly from P, with se = -0.5 wholly from E.
            const double se = upwind_sign(Uce(P));
            const double sw = upwind_sign(Uce(W));
            const double sn = upwind_sign(Vcn(P));
            const double ss = upwind_sign(Vcn(S));
            // Upwind densities of the four faces (the west or south volume first).
            const double rho_e = mix_face(se, 0.0, ro(P), ro(E));
            const double rho_w = mix_face(sw, 0.0, ro(W), ro(P));
            const double rho_n = mix_face(sn, 0.0, ro(P), ro(N));
            const double rho_s = mix_face(ss, 0.0, ro(S), ro(P));

            // For i = 2 or j = 2 this reads de(W) or dn(S) on a boundary face, which
            // get_simplec_coefficients does not write; those elements must be set beforehand.
            apl(P, c5::S) = -rn(S) * (g(S) * Vcn(S) * (0.5 + ss) + dn(S) * rho_s);
            apl(P, c5::W) = -re(W) * (g(W) * Uce(W) * (0.5 + sw) + de(W) * rho_w);
            // Each d*rho term here is cancelled by the one in its neighbour's column, so with g
            // zero everywhere the row sums to 0 and a uniform pl changes nothing.
            apl(P, c5::P) = g(P) * (rp(P) / (Jp(P) * dt) + re(P) * Uce(P) * (0.5 + se) - re(W) * Uce(W) * (0.5 - sw) +
                                    rn(P) * Vcn(P) * (0.5 + sn) - rn(S) * Vcn(S) * (0.5 - ss)) +
                            re(P) * de(P) * rho_e + re(W) * de(W) * rho_w + rn(P) * dn(P) * rho_n +
                            rn(S) * dn(S) * rho_s;
            apl(P, c5::E) = re(P) * (g(E) * Uce(P) * (0.5 - se) - de(P) * rho_e);
            apl(P, c5::N) = rn(P) * (g(N) * Vcn(P) * (0.5 - sn) - dn(P) * rho_n);
        }
    }
}

void get_pl_source(int nx, int ny, double beta, double dt, const Field& rp, const Field& re, const Field& rn,
                   const Field& Jp, const Field& ro1, const Field& ro2, const Field& roa, const Field& Ucea,
                   const Field& Uce, const Field& Vcna, const Field& Vcn, Field& bp) {
    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int P = npij(nx, i, j);
            const int E = P + 1, W = P - 1, N = P + nx, S = P - nx;
            // The upwind direction of every face is that of the previous level.
            const double se = upwind_sign(Ucea(P));
            const double sw = upwind_sign(Ucea(W));
            const double sn = upwind_sign(Vcna(P));
            const double ss = upwind_sign(Vcna(S));
            // ro1 and ro2 are sampled with the same sign, so r2e - r1e is the change of one upwind
            // density and never the jump between two volumes.
            const double r1e = mix_face(se, 0.0, ro1(P), ro1(E));
            const double r1w = mix_face(sw, 0.0, ro1(W), ro1(P));
            const double r1n = mix_face(sn, 0.0, ro1(P), ro1(N));
            const double r1s = mix_face(ss, 0.0, ro1(S), ro1(P));
            const double r2e = mix_face(se, 0.0, ro2(P), ro2(E));
            const double r2w = mix_face(sw, 0.0, ro2(W), ro2(P));
            const double r2n = mix_face(sn, 0.0, ro2(P), ro2(N));
            const double r2s = mix_face(ss, 0.0, ro2(S), ro2(P));

            const double Tr = (ro2(P) - roa(P)) * rp(P) / (Jp(P) * dt);
            // Face mass flows, linearised about ro1 and the previous-level velocity.
            const double Fe = re(P) * (Uce(P) * r1e + Ucea(P) * (r2e - r1e));
            // The linearisation drops only the product of both changes: densities 1.0 and 1.1 with
            // velocities 10 (previous) and 12 (new) give 12 + 10*0.1 = 13.0 against the full 13.2.
            const double Fw = re(W) * (Uce(W) * r1w + Ucea(W) * (r2w - r1w));
            const double Fn = rn(P) * (Vcn(P) * r1n + Vcna(P) * (r2n - r1n));
            const double Fs = rn(S) * (Vcn(S) * r1s + Vcna(S) * (r2s - r1s));
            // Deferred beta part of the mixing-scheme face densities.
            const double Bc =
                beta * (re(P) * Ucea(P) * se * (ro1(E) - ro1(P)) - re(W) * Ucea(W) * sw * (ro1(P) - ro1(W)) +
                        rn(P) * Vcna(P) * sn * (ro1(N) - ro1(P)) - rn(S) * Vcna(S) * ss * (ro1(P) - ro1(S)));
            // With beta = 1, a sign of 0.5 and densities 1 and 3, Bc adds 0.5*2 to the upwind
            // value 1, giving the central mean 2.
            bp(P) = -(Tr + Fe - Fw + Fn - Fs + Bc);
        }
    }
}

}  // namespace kalnoz
