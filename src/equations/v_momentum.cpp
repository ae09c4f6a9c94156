// y-momentum of one finite volume in curvilinear coordinates; with coord = 1 it
// is the radial balance, with the hoop stress and the v/r share of the dilatation.
#include "equations/v_momentum.hpp"

#include "equations/momentum_rows.hpp"

namespace kalnoz {

using momentum::sq;

void get_v_coefficients(int nx, int ny, int coord, int modvis, double dt, const Field& rp, const Field& re,
                        const Field& rn, const Field& Jp, const Field& Je, const Field& Jn, const Field& xe,
                        const Field& xk, const Field& alphae, const Field& betae, const Field& betan,
                        const Field& gamman, const Field& vle, const Field& vln, const Field& vlp,
                        const Field& roe, const Field& ron, const Field& roa, const Field& Uce, const Field& Vcn,
                        Matrix& av) {
    // The neighbour columns are those of the u system; only the centre differs.
    const bool viscous = modvis != 0;
    const momentum::ConvectionArrays conv{rp, Jp, roa, re, rn, roe, ron, Uce, Vcn};
    const momentum::DiffusionArrays diff{re, rn, Je, Jn, vle, vln, alphae, betae, betan, gamman};
    for (int j = 2; j <= ny - 1; ++j) {
        const int w = npij(nx, 1, j);
        momentum::WestFace west = momentum::inlet_face(conv, diff, viscous, w);
        double Xw = viscous ? re(w) * Je(w) * vle(w) * sq(xe(w)) : 0.0;
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j), s = np - nx;
            double aP = momentum::neighbour_columns(conv, diff, viscous, dt, nx, np, west, av);
            if (viscous) {
                const double Xe = re(np) * Je(np) * vle(np) * sq(xe(np));
                // vP share of the one-third normal stress, each face with its own radius.
                aP += (Xe + Xw + rn(np) * Jn(np) * vln(np) * sq(xk(np)) + rn(s) * Jn(s) * vln(s) * sq(xk(s))) / 3.0;
                // Hoop stress (4/3)*mu*v/r^2 over the volume r/J, implicit in vP.
                aP += vlp(np) * (4 * coord) / (rp(np) * 3.0 * Jp(np));
                Xw = Xe;
            }
            av(np, c9::P) = aP;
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
    const momentum::ConvectionArrays conv{rp, Jp, roa, re, rn, roe, ron, Uce, Vcn};
    for (int j = 2; j <= ny - 1; ++j) {
        momentum::FaceFlux west = momentum::east_flux(conv, npij(nx, 1, j));
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            const momentum::Neighbours nb = momentum::neighbours(nx, np);
            const int E = nb.E, W = nb.W, N = nb.N, S = nb.S;
            // Old-time transient part, deferred mixing correction and pressure force along y.
            const auto [b0, dc] = momentum::transient_and_correction(conv, beta, dt, nx, np, v, va, west);
            double b = b0 + momentum::pressure_force(p, rp(np), np, E, W, xe, N, S, xk);

            if (viscous) {
                const double vP = v(np);
                const auto [tve, tvw, tvn, tvs] = momentum::tangents(v, nb);
                // One-third normal stress without its vP share (Xv of the coefficients).
                const double W1 = (1.0 / 3.0) *
                                  (re(np) * vle(np) * Je(np) * xe(np) * (xe(np) * v(E) - xke(np) * tve) +
                                   re(W) * vle(W) * Je(W) * xe(W) * (xe(W) * v(W) + xke(W) * tvw) +
                                   rn(np) * vln(np) * Jn(np) * xk(np) * (xk(np) * v(N) - xen(np) * tvn) +
                                   rn(S) * vln(S) * Jn(S) * xk(S) * (xk(S) * v(S) + xen(S) * tvs));

                const double uP = u(np);
                const auto [tue, tuw, tun, tus] = momentum::tangents(u, nb);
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
        }
    }
}

}  // namespace kalnoz
