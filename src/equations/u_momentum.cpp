// x-momentum of one finite volume in curvilinear coordinates: the radius weights
// every term, so the same formulas serve planar runs (all radii 1.0).
#include "equations/u_momentum.hpp"

#include "equations/momentum_rows.hpp"

namespace kalnoz {

using momentum::sq;
using momentum::tangential;

void get_u_coefficients(int nx, int ny, int modvis, double dt, const Field& rp, const Field& re, const Field& rn,
                        const Field& Jp, const Field& Je, const Field& Jn, const Field& ye, const Field& yk,
                        const Field& alphae, const Field& betae, const Field& betan, const Field& gamman,
                        const Field& vle, const Field& vln, const Field& roe, const Field& ron, const Field& roa,
                        const Field& Uce, const Field& Vcn, Matrix& au) {
    // Any nonzero modvis puts viscosity into the matrix, while get_u_source adds its viscous
    // remainder for modvis = 1 only.
    const bool viscous = modvis != 0;
    const momentum::ConvectionArrays conv{rp, Jp, roa, re, rn, roe, ron, Uce, Vcn};
    const momentum::DiffusionArrays diff{re, rn, Je, Jn, vle, vln, alphae, betae, betan, gamman};
    for (int j = 2; j <= ny - 1; ++j) {
        const int w = npij(nx, 1, j);
        // The west face of the first real volume is the east face of fictitious column 1.
        // West-face data then travel along the row, so i must ascend without gaps; different rows
        // j share nothing and could be done in any order.
        momentum::WestFace west = momentum::inlet_face(conv, diff, viscous, w);
        double Xw = viscous ? Je(w) * vle(w) * sq(ye(w)) : 0.0;
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j), s = np - nx;
            double aP = momentum::neighbour_columns(conv, diff, viscous, dt, nx, np, west, au);
            if (viscous) {
                // The normal stress holds 2 - 2/3 = 4/3 of du/dx. The diffusion columns supply 1
                // of it, and the remaining 1/3 is split between this centre share and V1 in
                // get_u_source.
                const double Xe = Je(np) * vle(np) * sq(ye(np));
                // uP share of the one-third normal stress, with the centre radius.
                aP += (rp(np) / 3.0) * (Xe + Xw + Jn(np) * vln(np) * sq(yk(np)) + Jn(s) * vln(s) * sq(yk(s)));
                // Must stay after aP has used the old Xw: the east face of this volume is the west
                // face of the next.
                Xw = Xe;
            }
            au(np, c9::P) = aP;
        }
    }
}

void get_u_source(int nx, int ny, int modvis, double beta, double dt, const Field& rp, const Field& re,
                  const Field& rn, const Field& xe, const Field& ye, const Field& xk, const Field& yk,
                  const Field& xke, const Field& yke, const Field& xen, const Field& yen, const Field& Jp,
                  const Field& Je, const Field& Jn, const Field& roe, const Field& ron, const Field& roa,
                  const Field& p, const Field& vle, const Field& vln, const Field& Uce, const Field& Vcn,
                  const Field& ua, const Field& u, const Field& v, Field& dcu, Field& vsu, Field& bu) {
    // When this is false vsu is not written at all and keeps whatever it held before the call.
    const bool viscous = modvis == 1;
    const momentum::ConvectionArrays conv{rp, Jp, roa, re, rn, roe, ron, Uce, Vcn};
    for (int j = 2; j <= ny - 1; ++j) {
        // On the first real row the south face lies on the axis (rn = 0 there in
        // axisymmetric runs): its term of the radial dilatation share is left out.
        const bool south_dilatation = j > 2;
        // Starts from the same column 1 face as the coefficients, so matrix and source see one
        // inlet flow.
        momentum::FaceFlux west = momentum::east_flux(conv, npij(nx, 1, j));
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            const momentum::Neighbours nb = momentum::neighbours(nx, np);
            const auto [E, W, N, S, NE, NW, SE, SW] = nb;
            // Old-time transient part, deferred mixing correction and pressure force along x.
            const auto [b0, dc] = momentum::transient_and_correction(conv, beta, dt, nx, np, u, ua, west);
            // dc is not added here because b0 already contains it. The order of the pressure
            // arguments matters: this call passes the N, S pair with yk first, whereas the
            // y-momentum passes E, W with xe first.
            double b = b0 + momentum::pressure_force(p, rp(np), np, N, S, yk, E, W, ye);

            if (viscous) {
                // The tangential terms also use corner neighbours, so u and v in the fictitious
                // rows and columns must be filled before the call. V1 has to mirror the X of
                // get_u_coefficients: with rp = 1 and face values 2, 2, 1, 1 the matrix gains 6/3
                // = 2, and a uniform u = 3 puts 6 on the right, which cancels 2*3 on the left.
                const auto [tue, tuw, tun, tus] = momentum::tangents(u, nb);
                // One-third normal stress without its uP share (X of the coefficients).
                const double V1 = rp(np) / 3.0 *
                                  (Je(np) * vle(np) * ye(np) * (ye(np) * u(E) - yke(np) * tue) +
                                   Je(W) * vle(W) * ye(W) * (ye(W) * u(W) + yke(W) * tuw) +
                                   Jn(np) * vln(np) * yk(np) * (yk(np) * u(N) - yen(np) * tun) +
                                   Jn(S) * vln(S) * yk(S) * (yk(S) * u(S) + yen(S) * tus));

                // In V2 a constant v leaves no direct difference; the west and south faces are
                // subtracted, so what leaves one volume enters its neighbour.
                const double vP = v(np);
                const auto [tve, tvw, tvn, tvs] = momentum::tangents(v, nb);
                // Transposed gradient of the shear stress, d(v)/dx on each face.
                const double V2 = re(np) * vle(np) * Je(np) * xe(np) * (yke(np) * tve - ye(np) * (v(E) - vP)) -
                                  re(W) * vle(W) * Je(W) * xe(W) * (yke(W) * tvw - ye(W) * (vP - v(W))) +
                                  rn(np) * vln(np) * Jn(np) * xk(np) * (yen(np) * tvn - yk(np) * (v(N) - vP)) -
                                  rn(S) * vln(S) * Jn(S) * xk(S) * (yen(S) * tvs - yk(S) * (vP - v(S)));

                // Radial-velocity share of the dilatation, from q = r*v.
                const double qP = rp(np) * vP;
                // The product r*v is formed at the centres and divided by the face radius only
                // after differencing. Corner values of rp are therefore needed too, and re and rn
                // must be nonzero on every face used.
                const double qE = rp(E) * v(E), qW = rp(W) * v(W), qN = rp(N) * v(N), qS = rp(S) * v(S);
                const double qNE = rp(NE) * v(NE), qNW = rp(NW) * v(NW);
                const double qSE = rp(SE) * v(SE), qSW = rp(SW) * v(SW);
                // The centre radius here offsets the face radius in the divisor: with rp = re =
                // 0.5, Z/re = (1/3)/0.5 = 2/3, the same factor as in a planar run.
                const double Z = 2.0 * rp(np) / 3.0;
                double br = vle(W) * Je(W) / re(W) * ye(W) * (xke(W) * tangential(qN, qNW, qS, qSW) - xe(W) * (qP - qW)) -
                            vle(np) * Je(np) / re(np) * ye(np) *
                                (xke(np) * tangential(qN, qNE, qS, qSE) - xe(np) * (qE - qP)) -
                            vln(np) * Jn(np) / rn(np) * yk(np) *
                                (xen(np) * tangential(qE, qNE, qW, qNW) - xk(np) * (qN - qP));
                // Only this term divides by rn(S), which would be a division by zero on the axis;
                // V2 multiplies by rn(S) and simply vanishes there.
                if (south_dilatation)
                    br += vln(S) * Jn(S) / rn(S) * yk(S) * (xen(S) * tangential(qE, qSE, qW, qSW) - xk(S) * (qP - qS));
                const double V3 = Z * br;

                const double vs = V1 + V2 + V3;
                // vsu receives the viscous part alone, so it can be examined apart from the
                // pressure and transient terms in bu.
                vsu(np) = vs;
                b += vs;
            }
            dcu(np) = dc;
            bu(np) = b;
        }
    }
}

}  // namespace kalnoz
