/*
 * Builds one row of the nine-diagonal temperature system, matrix and source, for each real volume.
 * A pass of the single loop takes the four face mass fluxes and their upwind signs, derives the
 * eight neighbour coefficients, closes the centre coefficient from them, and then adds up the
 * source. Nothing is carried from one volume to the next, so the rows do not depend on the loop
 * order. Volumes beside a boundary read p, T and the velocities of their fictitious neighbours,
 * which must therefore hold values on entry.
 */
#include "equations/energy.hpp"

#include "common/mixing.hpp"

namespace kalnoz {

void get_T_coefficients_and_source(int nx, int ny, int coord, int modvis, double beta, double dt, const Field& rp,
                                   const Field& re, const Field& rn, const Field& xe, const Field& ye, const Field& xk,
                                   const Field& yk, const Field& alphae, const Field& betae, const Field& betan,
                                   const Field& gamman, const Field& Jp, const Field& Je, const Field& Jn,
                                   const Field& roe, const Field& ron, const Field& roa, const Field& p,
                                   const Field& pa, const Field& cp, const Field& vlp, const Field& ke, const Field& kn,
                                   const Field& Uce, const Field& Vcn, const Field& u, const Field& v, const Field& T,
                                   const Field& Ta, Matrix& aT, Field& bv) {
    // Used as a factor: 0 cancels the v/r terms of the dissipation and 1 keeps them, with no
    // branch in the loop.
    const double crd = static_cast<double>(coord);
    const bool viscous = modvis != 0;
    const double two_thirds = 2.0 / 3.0;

    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int P = npij(nx, i, j);
            const int E = P + 1, W = P - 1, N = P + nx, S = P - nx;

            // Twice the counter-clockwise contour integrals of phi dy and -phi dx
            // with face means: 2*dphi/dx/Jp and 2*dphi/dy/Jp.
            auto Dx = [&](const Field& f) {
                // The face means are left as plain sums, hence the factor 2; the pressure work
                // removes it with its 0.5 and the dissipation with its powers of one half.
                return ye(P) * (f(E) + f(P)) - ye(W) * (f(W) + f(P)) - yk(P) * (f(P) + f(N)) + yk(S) * (f(S) + f(P));
            };
            auto Dy = [&](const Field& f) {
                return xk(P) * (f(P) + f(N)) - xk(S) * (f(S) + f(P)) - xe(P) * (f(E) + f(P)) + xe(W) * (f(W) + f(P));
            };

            const double Fe = roe(P) * re(P) * Uce(P);
            const double Fw = roe(W) * re(W) * Uce(W);
            const double Fn = ron(P) * rn(P) * Vcn(P);
            const double Fs = ron(S) * rn(S) * Vcn(S);
            const double se = upwind_sign(Uce(P));
            const double sw = upwind_sign(Uce(W));
            const double sn = upwind_sign(Vcn(P));
            const double ss = upwind_sign(Vcn(S));
            const double cpP = cp(P);
            // The same At weights Ta in the source, so a uniform, unchanging temperature satisfies
            // the row when the other source terms are zero.
            const double At = cpP * roa(P) * rp(P) / (Jp(P) * dt);

            double aS, aW, aE, aN;
            if (viscous) {
                // Where betae and betan are zero the corner coefficients vanish and the row falls
                // back to five points.
                const double Ke = ke(P) * re(P) * Je(P);
                const double Kw = ke(W) * re(W) * Je(W);
                const double Kn = kn(P) * rn(P) * Jn(P);
                const double Ks = kn(S) * rn(S) * Jn(S);
                const double be = betae(P), bw = betae(W), bn = betan(P), bs = betan(S);
                aT(P, c9::SW) = (bs * Ks + bw * Kw) / 4.0;
                aS = -cpP * Fs * (0.5 + ss) - gamman(S) * Ks + (bw * Kw - be * Ke) / 4.0;
                aT(P, c9::SE) = -(be * Ke + bs * Ks) / 4.0;
                aW = -cpP * Fw * (0.5 + sw) - alphae(W) * Kw + (bs * Ks - bn * Kn) / 4.0;
                aE = cpP * Fe * (0.5 - se) - alphae(P) * Ke - (bs * Ks - bn * Kn) / 4.0;
                aT(P, c9::NW) = -(bw * Kw + bn * Kn) / 4.0;
                aN = cpP * Fn * (0.5 - sn) - gamman(P) * Kn - (bw * Kw - be * Ke) / 4.0;
                aT(P, c9::NE) = (be * Ke + bn * Kn) / 4.0;
            } else {
                // The corners are written even though they are zero, since the matrix would
                // otherwise keep its earlier contents.
                aT(P, c9::SW) = 0.0;
                aT(P, c9::SE) = 0.0;
                aT(P, c9::NW) = 0.0;
                aT(P, c9::NE) = 0.0;
                aS = -cpP * Fs * (0.5 + ss);
                aW = -cpP * Fw * (0.5 + sw);
                aE = cpP * Fe * (0.5 - se);
                aN = cpP * Fn * (0.5 - sn);
            }
            // The corner coefficients cancel in pairs and sum to zero, so the whole row sums to
            // At. With aE = -2, aW = -3, aN = -1, aS = -4 and At = 5 the centre becomes 15.
            aT(P, c9::S) = aS;
            aT(P, c9::W) = aW;
            aT(P, c9::E) = aE;
            aT(P, c9::N) = aN;
            // Only the four main neighbours enter: the advective form keeps the
            // net mass outflow out of the centre coefficient.
            aT(P, c9::P) = At - (aE + aW + aN + aS);

            // Source: convective and time parts of the pressure work, the previous
            // level, the deferred beta part of the mixing scheme, the dissipation.
            double b = 0.5 * rp(P) * (u(P) * Dx(p) + v(P) * Dy(p));
            b += At * Ta(P);
            // Uses the temperatures held on entry, so beta changes the source and not the matrix.
            // For a sign of 0.5, beta = 1, T(P) = 300 and T(E) = 310, the upwind 300 gains 5 and
            // the east face gets the mean, 305.
            b +=
                -cpP * beta *
                (Fe * se * (T(E) - T(P)) - Fs * ss * (T(P) - T(S)) + Fn * sn * (T(N) - T(P)) - Fw * sw * (T(P) - T(W)));
            b += rp(P) * (p(P) - pa(P)) / (Jp(P) * dt);
            if (viscous) {
                // Gx and Gy are twice a gradient over Jp, so 0.5*Jp*Gx*Gx equals 2*(du/dx)^2/Jp,
                // and 0.25*Jp*Gxy*Gxy equals the squared shear rate over Jp.
                const double Gx = Dx(u);
                const double Gy = Dy(v);
                const double Gxy = Dx(v) + Dy(u);
                // Divergence of the velocity times the volume, with the axisymmetric v/r.
                const double Dv = Uce(P) - Uce(W) + Vcn(P) - Vcn(S) + crd * v(P) / (rp(P) * Jp(P));
                // Evaluated for either value of coord, so rp must be nonzero in every real volume.
                const double vr = v(P) / rp(P);
                b += rp(P) * vlp(P) *
                     (0.5 * Jp(P) * (Gx * Gx) + 0.5 * Jp(P) * (Gy * Gy) + 0.25 * Jp(P) * (Gxy * Gxy) -
                      two_thirds * Jp(P) * (Dv * Dv) + 2.0 * crd * (vr * vr) / Jp(P));
            }
            bv(P) = b;
        }
    }
}

}  // namespace kalnoz
