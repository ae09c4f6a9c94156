// x-momentum of one finite volume in curvilinear coordinates: the radius weights
// every term, so the same formulas serve planar runs (all radii 1.0).
#include "equations/u_momentum.hpp"

#include "common/mixing.hpp"

namespace kalnoz {

namespace {

inline double sq(double x) { return x * x; }

// Tangential difference along a face per index step: half the difference between
// the mean of the two centres ahead of it (a, b) and of the two behind (c, d).
inline double tangential(double a, double b, double c, double d) { return 0.25 * (a + b - c - d); }

}  // namespace

void get_u_coefficients(int nx, int ny, int modvis, double dt, const Field& rp, const Field& re, const Field& rn,
                        const Field& Jp, const Field& Je, const Field& Jn, const Field& ye, const Field& yk,
                        const Field& alphae, const Field& betae, const Field& betan, const Field& gamman,
                        const Field& vle, const Field& vln, const Field& roe, const Field& ron, const Field& roa,
                        const Field& Uce, const Field& Vcn, Matrix& au) {
    const bool viscous = modvis != 0;
    for (int j = 2; j <= ny - 1; ++j) {
        // West-face quantities: the inlet face for i = 2, then the east face of
        // the volume just assembled.
        const int w = npij(nx, 1, j);
        double Fw = roe(w) * re(w) * Uce(w);
        double a_w = upwind_sign(Uce(w));
        double Dw = 0.0, Bw = 0.0, Xw = 0.0;
        if (viscous) {
            Dw = re(w) * vle(w) * Je(w) * alphae(w);
            Bw = betae(w) * re(w) * vle(w) * Je(w);
            Xw = Je(w) * vle(w) * sq(ye(w));
        }
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            const int s = np - nx;
            const double a_e = upwind_sign(Uce(np));
            const double a_n = upwind_sign(Vcn(np));
            const double a_s = upwind_sign(Vcn(s));
            const double Fe = roe(np) * re(np) * Uce(np);
            const double Fn = ron(np) * rn(np) * Vcn(np);
            const double Fs = ron(s) * rn(s) * Vcn(s);
            const double T = roa(np) * rp(np) / Jp(np) / dt;
            if (viscous) {
                const double De = re(np) * vle(np) * Je(np) * alphae(np);
                const double Dn = rn(np) * vln(np) * Jn(np) * gamman(np);
                const double Ds = rn(s) * vln(s) * Jn(s) * gamman(s);
                const double Be = betae(np) * re(np) * vle(np) * Je(np);
                const double Bn = betan(np) * rn(np) * vln(np) * Jn(np);
                const double Bs = betan(s) * rn(s) * vln(s) * Jn(s);
                const double Xe = Je(np) * vle(np) * sq(ye(np));
                // uP share of the one-third normal stress, with the centre radius.
                const double X = (rp(np) / 3.0) * (Xe + Xw + Jn(np) * vln(np) * sq(yk(np)) + Jn(s) * vln(s) * sq(yk(s)));
                const double aS = -Fs * (0.5 + a_s) - Ds + (Bw - Be) / 4.0;
                const double aW = -Fw * (0.5 + a_w) - Dw + (Bs - Bn) / 4.0;
                const double aE = Fe * (0.5 - a_e) - De - (Bs - Bn) / 4.0;
                const double aN = Fn * (0.5 - a_n) - Dn - (Bw - Be) / 4.0;
                au(np, c9::SW) = (Bw + Bs) / 4.0;
                au(np, c9::S) = aS;
                au(np, c9::SE) = -(Be + Bs) / 4.0;
                au(np, c9::W) = aW;
                au(np, c9::P) = T - (aE + aW + aN + aS) + X;
                au(np, c9::E) = aE;
                au(np, c9::NW) = -(Bw + Bn) / 4.0;
                au(np, c9::N) = aN;
                au(np, c9::NE) = (Bn + Be) / 4.0;
                Dw = De;
                Bw = Be;
                Xw = Xe;
            } else {
                const double aS = -Fs * (0.5 + a_s);
                const double aW = -Fw * (0.5 + a_w);
                const double aE = Fe * (0.5 - a_e);
                const double aN = Fn * (0.5 - a_n);
                au(np, c9::SW) = 0.0;
                au(np, c9::S) = aS;
                au(np, c9::SE) = 0.0;
                au(np, c9::W) = aW;
                au(np, c9::P) = T - (aE + aW + aN + aS);
                au(np, c9::E) = aE;
                au(np, c9::NW) = 0.0;
                au(np, c9::N) = aN;
                au(np, c9::NE) = 0.0;
            }
            Fw = Fe;
            a_w = a_e;
        }
    }
}

void get_u_source(int nx, int ny, int modvis, double beta, double dt, const Field& rp, const Field& re,
                  const Field& rn, const Field& xe, const Field& ye, const Field& xk, const Field& yk,
                  const Field& xke, const Field& yke, const Field& xen, const Field& yen, const Field& Jp,
                  const Field& Je, const Field& Jn, const Field& roe, const Field& ron, const Field& roa,
                  const Field& p, const Field& vle, const Field& vln, const Field& Uce, const Field& Vcn,
                  const Field& ua, const Field& u, const Field& v, Field& dcu, Field& vsu, Field& bu) {
    const bool viscous = modvis == 1;
    for (int j = 2; j <= ny - 1; ++j) {
        // On the first real row the south face lies on the axis (rn = 0 there in
        // axisymmetric runs): its term of the radial dilatation share is left out.
        const bool south_dilatation = j > 2;
        const int w = npij(nx, 1, j);
        double Fw = roe(w) * re(w) * Uce(w);
        double a_w = upwind_sign(Uce(w));
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            const int E = np + 1, W = np - 1, N = np + nx, S = np - nx;
            const int NE = N + 1, NW = N - 1, SE = S + 1, SW = S - 1;
            const double a_e = upwind_sign(Uce(np));
            const double a_n = upwind_sign(Vcn(np));
            const double a_s = upwind_sign(Vcn(S));
            const double Fe = roe(np) * re(np) * Uce(np);
            const double Fn = ron(np) * rn(np) * Vcn(np);
            const double Fs = ron(S) * rn(S) * Vcn(S);

            // The beta part of the mixing rule, taken explicitly.
            const double uP = u(np);
            const double dc = -beta * (Fe * a_e * (u(E) - uP) - Fw * a_w * (uP - u(W)) + Fn * a_n * (u(N) - uP) -
                                       Fs * a_s * (uP - u(S)));
            // Pressure force: face pressures are the means of the centres beside them.
            const double pP = p(np);
            const double Gx = 0.5 * rp(np) *
                              ((p(N) + pP) * yk(np) - (p(S) + pP) * yk(S) - (p(E) + pP) * ye(np) + (p(W) + pP) * ye(W));
            double b = roa(np) * rp(np) / Jp(np) * ua(np) / dt + dc + Gx;

            if (viscous) {
                const double tue = tangential(u(N), u(NE), u(S), u(SE));
                const double tuw = tangential(u(N), u(NW), u(S), u(SW));
                const double tun = tangential(u(E), u(NE), u(W), u(NW));
                const double tus = tangential(u(E), u(SE), u(W), u(SW));
                // One-third normal stress without its uP share (X of the coefficients).
                const double V1 = rp(np) / 3.0 *
                                  (Je(np) * vle(np) * ye(np) * (ye(np) * u(E) - yke(np) * tue) +
                                   Je(W) * vle(W) * ye(W) * (ye(W) * u(W) + yke(W) * tuw) +
                                   Jn(np) * vln(np) * yk(np) * (yk(np) * u(N) - yen(np) * tun) +
                                   Jn(S) * vln(S) * yk(S) * (yk(S) * u(S) + yen(S) * tus));

                const double vP = v(np);
                const double tve = tangential(v(N), v(NE), v(S), v(SE));
                const double tvw = tangential(v(N), v(NW), v(S), v(SW));
                const double tvn = tangential(v(E), v(NE), v(W), v(NW));
                const double tvs = tangential(v(E), v(SE), v(W), v(SW));
                // Transposed gradient of the shear stress, d(v)/dx on each face.
                const double V2 = re(np) * vle(np) * Je(np) * xe(np) * (yke(np) * tve - ye(np) * (v(E) - vP)) -
                                  re(W) * vle(W) * Je(W) * xe(W) * (yke(W) * tvw - ye(W) * (vP - v(W))) +
                                  rn(np) * vln(np) * Jn(np) * xk(np) * (yen(np) * tvn - yk(np) * (v(N) - vP)) -
                                  rn(S) * vln(S) * Jn(S) * xk(S) * (yen(S) * tvs - yk(S) * (vP - v(S)));

                // Radial-velocity share of the dilatation, from q = r*v.
                const double qP = rp(np) * vP;
                const double qE = rp(E) * v(E), qW = rp(W) * v(W), qN = rp(N) * v(N), qS = rp(S) * v(S);
                const double qNE = rp(NE) * v(NE), qNW = rp(NW) * v(NW);
                const double qSE = rp(SE) * v(SE), qSW = rp(SW) * v(SW);
                const double Z = 2.0 * rp(np) / 3.0;
                double br = vle(W) * Je(W) / re(W) * ye(W) * (xke(W) * tangential(qN, qNW, qS, qSW) - xe(W) * (qP - qW)) -
                            vle(np) * Je(np) / re(np) * ye(np) *
                                (xke(np) * tangential(qN, qNE, qS, qSE) - xe(np) * (qE - qP)) -
                            vln(np) * Jn(np) / rn(np) * yk(np) *
                                (xen(np) * tangential(qE, qNE, qW, qNW) - xk(np) * (qN - qP));
                if (south_dilatation)
                    br += vln(S) * Jn(S) / rn(S) * yk(S) * (xen(S) * tangential(qE, qSE, qW, qSW) - xk(S) * (qP - qS));
                const double V3 = Z * br;

                const double vs = V1 + V2 + V3;
                vsu(np) = vs;
                b += vs;
            }
            dcu(np) = dc;
            bu(np) = b;
            Fw = Fe;
            a_w = a_e;
        }
    }
}

}  // namespace kalnoz
