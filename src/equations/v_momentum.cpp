// y-momentum of one finite volume in curvilinear coordinates; with coord = 1 it
// is the radial balance, with the hoop stress and the v/r share of the dilatation.
#include "equations/v_momentum.hpp"

#include "common/mixing.hpp"

namespace kalnoz {

namespace {

inline double sq(double x) { return x * x; }

// Tangential difference along a face per index step: half the difference between
// the mean of the two centres ahead of it (a, b) and of the two behind (c, d).
inline double tangential(double a, double b, double c, double d) { return 0.25 * (a + b - c - d); }

}  // namespace

void get_v_coefficients(int nx, int ny, int coord, int modvis, double dt, const Field& rp, const Field& re,
                        const Field& rn, const Field& Jp, const Field& Je, const Field& Jn, const Field& xe,
                        const Field& xk, const Field& alphae, const Field& betae, const Field& betan,
                        const Field& gamman, const Field& vle, const Field& vln, const Field& vlp,
                        const Field& roe, const Field& ron, const Field& roa, const Field& Uce, const Field& Vcn,
                        Matrix& av) {
    // The neighbour columns are those of the u system; only the centre differs.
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
            Xw = re(w) * Je(w) * vle(w) * sq(xe(w));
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
                const double Xe = re(np) * Je(np) * vle(np) * sq(xe(np));
                // vP share of the one-third normal stress, each face with its own radius.
                const double Xv = (Xe + Xw + rn(np) * Jn(np) * vln(np) * sq(xk(np)) + rn(s) * Jn(s) * vln(s) * sq(xk(s))) / 3.0;
                // Hoop stress (4/3)*mu*v/r^2 over the volume r/J, implicit in vP.
                const double H = vlp(np) * (4 * coord) / (rp(np) * 3.0 * Jp(np));
                const double aS = -Fs * (0.5 + a_s) - Ds + (Bw - Be) / 4.0;
                const double aW = -Fw * (0.5 + a_w) - Dw + (Bs - Bn) / 4.0;
                const double aE = Fe * (0.5 - a_e) - De - (Bs - Bn) / 4.0;
                const double aN = Fn * (0.5 - a_n) - Dn - (Bw - Be) / 4.0;
                av(np, c9::SW) = (Bw + Bs) / 4.0;
                av(np, c9::S) = aS;
                av(np, c9::SE) = -(Be + Bs) / 4.0;
                av(np, c9::W) = aW;
                av(np, c9::P) = T - (aE + aW + aN + aS) + Xv + H;
                av(np, c9::E) = aE;
                av(np, c9::NW) = -(Bw + Bn) / 4.0;
                av(np, c9::N) = aN;
                av(np, c9::NE) = (Bn + Be) / 4.0;
                Dw = De;
                Bw = Be;
                Xw = Xe;
            } else {
                const double aS = -Fs * (0.5 + a_s);
                const double aW = -Fw * (0.5 + a_w);
                const double aE = Fe * (0.5 - a_e);
                const double aN = Fn * (0.5 - a_n);
                av(np, c9::SW) = 0.0;
                av(np, c9::S) = aS;
                av(np, c9::SE) = 0.0;
                av(np, c9::W) = aW;
                av(np, c9::P) = T - (aE + aW + aN + aS);
                av(np, c9::E) = aE;
                av(np, c9::NW) = 0.0;
                av(np, c9::N) = aN;
                av(np, c9::NE) = 0.0;
            }
            Fw = Fe;
            a_w = a_e;
        }
    }
}

void get_v_source(int nx, int ny, int coord, int modvis, double beta, double dt, const Field& rp,
                  const Field& re, const Field& rn, const Field& xe, const Field& ye, const Field& xk,
                  const Field& yk, const Field& xke, const Field& yke, const Field& xen, const Field& yen,
                  const Field& Jp, const Field& Je, const Field& Jn, const Field& roe, const Field& ron,
                  const Field& roa, const Field& p, const Field& vle, const Field& vln, const Field& Uce,
                  const Field& Vcn, const Field& va, const Field& u, const Field& v, Field& dcv, Field& vsv,
                  Field& bv) {
    const bool viscous = modvis == 1;
    for (int j = 2; j <= ny - 1; ++j) {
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
            const double vP = v(np);
            const double dc = -beta * (Fe * a_e * (v(E) - vP) - Fw * a_w * (vP - v(W)) + Fn * a_n * (v(N) - vP) -
                                       Fs * a_s * (vP - v(S)));
            // Pressure force along y: face pressures are the means of the centres beside them.
            const double pP = p(np);
            const double Gy = 0.5 * rp(np) *
                              ((p(E) + pP) * xe(np) - (p(W) + pP) * xe(W) - (p(N) + pP) * xk(np) + (p(S) + pP) * xk(S));
            double b = roa(np) * rp(np) / Jp(np) * va(np) / dt + dc + Gy;

            if (viscous) {
                const double tve = tangential(v(N), v(NE), v(S), v(SE));
                const double tvw = tangential(v(N), v(NW), v(S), v(SW));
                const double tvn = tangential(v(E), v(NE), v(W), v(NW));
                const double tvs = tangential(v(E), v(SE), v(W), v(SW));
                // One-third normal stress without its vP share (Xv of the coefficients).
                const double W1 = (1.0 / 3.0) *
                                  (re(np) * vle(np) * Je(np) * xe(np) * (xe(np) * v(E) - xke(np) * tve) +
                                   re(W) * vle(W) * Je(W) * xe(W) * (xe(W) * v(W) + xke(W) * tvw) +
                                   rn(np) * vln(np) * Jn(np) * xk(np) * (xk(np) * v(N) - xen(np) * tvn) +
                                   rn(S) * vln(S) * Jn(S) * xk(S) * (xk(S) * v(S) + xen(S) * tvs));

                const double uP = u(np);
                const double tue = tangential(u(N), u(NE), u(S), u(SE));
                const double tuw = tangential(u(N), u(NW), u(S), u(SW));
                const double tun = tangential(u(E), u(NE), u(W), u(NW));
                const double tus = tangential(u(E), u(SE), u(W), u(SW));
                // Transposed gradient of the shear stress, d(u)/dy on each face.
                const double B2 = ye(np) * Je(np) * vle(np) * (xke(np) * tue - xe(np) * (u(E) - uP)) -
                                  ye(W) * Je(W) * vle(W) * (xke(W) * tuw - xe(W) * (uP - u(W))) +
                                  yk(np) * Jn(np) * vln(np) * (xen(np) * tun - xk(np) * (u(N) - uP)) -
                                  yk(S) * Jn(S) * vln(S) * (xen(S) * tus - xk(S) * (uP - u(S)));
                // u share of the dilatation, d(u)/dx on each face.
                const double B3 = xe(W) * Je(W) * vle(W) * (yke(W) * tuw - ye(W) * (uP - u(W))) -
                                  xe(np) * Je(np) * vle(np) * (yke(np) * tue - ye(np) * (u(E) - uP)) +
                                  xk(S) * Jn(S) * vln(S) * (yen(S) * tus - yk(S) * (uP - u(S))) -
                                  xk(np) * Jn(np) * vln(np) * (yen(np) * tun - yk(np) * (u(N) - uP));
                // v/r share of the dilatation (axisymmetric runs).
                const double W4 = coord * (2.0 / 3.0) * vP *
                                  (vle(np) * xe(np) - vle(W) * xe(W) - vln(np) * xk(np) + vln(S) * xk(S));

                const double vs = W1 + rp(np) * ((2.0 / 3.0) * B3 + B2) + W4;
                vsv(np) = vs;
                b += vs;
            }
            dcv(np) = dc;
            bv(np) = b;
            Fw = Fe;
            a_w = a_e;
        }
    }
}

}  // namespace kalnoz
