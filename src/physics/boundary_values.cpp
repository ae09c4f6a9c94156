/*
 * Turns the inlet, exit, axis and wall conditions into numbers: values in the fictitious volumes,
 * velocities on the boundary faces and coefficients there. A condition on a face is mostly met
 * through the mean of the real and fictitious volumes beside it. The derivative routines read both
 * volumes of such pairs and leave line arrays, indexed by i or j, that bc_pressure and
 * bc_velocities use for the wall and exit. bc_face_velocities averages the same pairs, so its
 * means meet the velocity conditions only after bc_velocities has run.
 */
#include "physics/boundary_values.hpp"

#include <cmath>

#include "physics/slip_wall.hpp"

namespace kalnoz {

void get_inlet_conditions(int nx, int ny, double gamma, double Rg, double po, double T0, const Field& u, Field& u_in,
                          Field& v_in, Field& p_in, Field& T_in, Field& M_in) {
    // The order is fixed: temperature needs the speed, Mach number needs the temperature, pressure
    // needs the Mach number. The speed must stay low enough to keep T_in positive, or the square
    // root gives NaN.
    const double g = gamma;
    for (int j = 2; j <= ny - 1; ++j) {
        v_in(j) = 0.0;
        u_in(j) = 0.5 * (u(npij(nx, 1, j)) + u(npij(nx, 2, j)));
        // Stagnation enthalpy conserved with cp = g*Rg/(g-1).
        T_in(j) = T0 - (g - 1.0) / (2.0 * g * Rg) * (u_in(j) * u_in(j) + v_in(j) * v_in(j));
        M_in(j) = std::sqrt((u_in(j) * u_in(j) + v_in(j) * v_in(j)) / (g * Rg * T_in(j)));
        // Isentropic relation; with g = 1.4 and M = 1 the factor is 1.2^-3.5, so p_in is about
        // 0.528 po.
        p_in(j) = po * std::pow(1.0 + (g - 1.0) / 2.0 * M_in(j) * M_in(j), -g / (g - 1.0));
    }
}

namespace {

// Mean of the eta-differences on the last real column and the fictitious
// column: one-sided at the axis and wall ends, central inside.
void exit_eta_derivative(int nx, int ny, const Field& phi, Field& d) {
    auto f = [&](int i, int j) { return phi(npij(nx, i, j)); };
    d(2) = 0.5 * ((f(nx - 1, 3) - f(nx - 1, 2)) + (f(nx, 3) - f(nx, 2)));
    for (int j = 3; j <= ny - 2; ++j) {
        // The factor 0.25 halves twice, for the two-row span and for the mean of two columns: a
        // field rising by 4 per row gives 0.25 * (8 + 8) = 4.
        d(j) = 0.25 * ((f(nx, j + 1) + f(nx - 1, j + 1)) - (f(nx, j - 1) + f(nx - 1, j - 1)));
    }
    // With a single real row (ny = 3) this overwrites d(2), so the backward difference stands.
    d(ny - 1) = 0.5 * ((f(nx, ny - 1) + f(nx - 1, ny - 1)) - (f(nx, ny - 2) + f(nx - 1, ny - 2)));
}

}  // namespace

void get_boundary_derivatives(int nx, int ny, const Field& phi, Field& p_ksi_wall, Field& p_eta_exit) {
    auto f = [&](int i, int j) { return phi(npij(nx, i, j)); };
    p_ksi_wall(2) = 0.5 * ((f(3, ny) - f(2, ny)) + (f(3, ny - 1) - f(2, ny - 1)));
    for (int i = 3; i <= nx - 2; ++i) {
        // Wall-face values are means of rows ny - 1 and ny; from nx = 4 on, the differences stay
        // within 2..nx - 1 and never read the corners.
        p_ksi_wall(i) = 0.25 * ((f(i + 1, ny) - f(i - 1, ny)) + (f(i + 1, ny - 1) - f(i - 1, ny - 1)));
    }
    p_ksi_wall(nx - 1) = 0.5 * ((f(nx - 1, ny) - f(nx - 2, ny)) + (f(nx - 1, ny - 1) - f(nx - 2, ny - 1)));
    exit_eta_derivative(nx, ny, phi, p_eta_exit);
}

void get_exit_eta_derivative(int nx, int ny, const Field& phi, Field& phi_eta_exit) {
    exit_eta_derivative(nx, ny, phi, phi_eta_exit);
}

void get_exit_v_contravariant(int nx, int ny, const Field& xke, const Field& yke, const Field& ue, const Field& ve,
                              Field& Vce) {
    for (int j = 2; j <= ny - 1; ++j) {
        const int np = npij(nx, nx - 1, j);
        // Vanishes when the exit velocity is parallel to the csi line: xke = 2, yke = 1 with
        // velocity (4, 2) gives 2 * 2 - 4 * 1 = 0.
        Vce(j) = ve(np) * xke(np) - ue(np) * yke(np);
    }
}

void bc_simplec_coefficients(int nx, int ny, Field& due, Field& dve, Field& dun, Field& dvn, Field& de, Field& dn) {
    for (int j = 2; j <= ny - 1; ++j) {
        const int np = npij(nx, 1, j);
        due(np) = 0.0;
        dve(np) = 0.0;
        de(np) = 0.0;
    }
    for (int j = 2; j <= ny - 1; ++j) {
        const int np = npij(nx, nx - 1, j);
        // Copies the next face upstream, so the coefficients of the interior east faces must
        // already be in place.
        due(np) = due(np - 1);
        dve(np) = dve(np - 1);
        de(np) = de(np - 1);
    }
    for (int i = 2; i <= nx - 1; ++i) {
        const int np = npij(nx, i, 1);
        dun(np) = 0.0;
        dvn(np) = 0.0;
        dn(np) = 0.0;
    }
    for (int i = 2; i <= nx - 1; ++i) {
        const int np = npij(nx, i, ny - 1);
        dun(np) = 0.0;
        dvn(np) = 0.0;
        dn(np) = 0.0;
    }
}

void bc_face_velocities(int nx, int ny, const Field& ye, const Field& u, const Field& v, Field& ue, Field& ve,
                        Field& un, Field& vn, Field& Uce, Field& Vcn) {
    for (int j = 2; j <= ny - 1; ++j) {
        const int np = npij(nx, 1, j);
        ue(np) = 0.5 * (u(np) + u(np + 1));
        ve(np) = 0.5 * (v(np) + v(np + 1));
        // Only the ye term enters; an ve * xe part would vanish here anyway when v is mirrored
        // with opposite sign.
        Uce(np) = ue(np) * ye(np);
    }
    for (int j = 2; j <= ny - 1; ++j) {
        const int np = npij(nx, nx - 1, j);
        ue(np) = 0.5 * (u(np) + u(np + 1));
        ve(np) = 0.5 * (v(np) + v(np + 1));
        Uce(np) = ue(np) * ye(np);
    }
    for (int i = 2; i <= nx - 1; ++i) {
        const int np = npij(nx, i, 1);
        un(np) = 0.5 * (u(np) + u(np + nx));
        vn(np) = 0.5 * (v(np) + v(np + nx));
        // Set to exactly zero rather than formed from un and vn, so rounding cannot leave a flow
        // through the axis, nor through the wall below.
        Vcn(np) = 0.0;
    }
    for (int i = 2; i <= nx - 1; ++i) {
        const int np = npij(nx, i, ny - 1);
        un(np) = 0.5 * (u(np) + u(np + nx));
        vn(np) = 0.5 * (v(np) + v(np + nx));
        Vcn(np) = 0.0;
    }
}

void bc_pressure(int nx, int ny, const Field& p_in, const Field& g, const Field& betan, const Field& gamman,
                 const Field& p_ksi_wall, const Field& p_eta_exit, const Field& Ucea, const Field& Vce, Field& p,
                 Field& ro) {
    for (int i = 2; i <= nx - 1; ++i) {
        const int np = npij(nx, i, 1);
        p(np) = p(np + nx);
        // Density follows from the new pressure, so g must already be filled in the fictitious
        // volumes.
        ro(np) = g(np) * p(np);
    }
    // Zero pressure gradient normal to the wall, in contravariant form.
    for (int i = 2; i <= nx - 1; ++i) {
        const int np = npij(nx, i, ny);
        const int npw = np - nx;
        p(np) = p(npw) + (betan(npw) / gamman(npw)) * p_ksi_wall(i);
        ro(np) = g(np) * p(np);
    }
    // The mean of the inlet pair is the isentropic inlet pressure.
    for (int j = 2; j <= ny - 1; ++j) {
        const int np = npij(nx, 1, j);
        // With p_in = 100 and 98 inside, the fictitious value is 102.
        p(np) = 2.0 * p_in(j) - p(np + 1);
        ro(np) = g(np) * p(np);
    }
    // Streamline extrapolation U*p_csi + V*p_eta = 0 through the exit face.
    for (int j = 2; j <= ny - 1; ++j) {
        const int np = npij(nx, nx, j);
        // Ucea is taken at the exit face, stored under the last real volume, and must not be zero.
        p(np) = p(np - 1) - (Vce(j) / Ucea(np - 1)) * p_eta_exit(j);
        ro(np) = g(np) * p(np);
    }
}

void bc_velocities(int nx, int ny, int modvis, const Field& xk, const Field& yk, const Field& u_eta_exit,
                   const Field& v_eta_exit, const Field& Ucea, const Field& Vce, Field& u, Field& v) {
    for (int j = 2; j <= ny - 1; ++j) {
        const int np = npij(nx, 1, j);
        u(np) = u(np + 1);
        v(np) = -v(np + 1);
    }
    for (int j = 2; j <= ny - 1; ++j) {
        const int np = npij(nx, nx, j);
        const double c = Vce(j) / Ucea(np - 1);
        u(np) = u(np - 1) - c * u_eta_exit(j);
        v(np) = v(np - 1) - c * v_eta_exit(j);
    }
    // The axis and no-slip rows run over the corners too, which take the
    // inlet and exit values just set on the rows beside them.
    for (int i = 1; i <= nx; ++i) {
        const int np = npij(nx, i, 1);
        u(np) = u(np + nx);
        v(np) = -v(np + nx);
    }
    if (modvis == 1) {
        for (int i = 1; i <= nx; ++i) {
            const int np = npij(nx, i, ny);
            u(np) = -u(np - nx);
            v(np) = -v(np - nx);
        }
    } else {
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, ny);
            const int npw = np - nx;
            const double a = xk(npw), b = yk(npw);
            const double uP = u(npw), vP = v(npw);
            const double w = slip_wall_w(uP, vP, a, b);
            // The face mean becomes w * (a, b), parallel to the wall: for a = 1, b = 0, w = 3 and
            // inner velocity (3, 0.5), the fictitious one is (3, -0.5). The two wall corners keep
            // their old values in this branch.
            u(np) = 2.0 * w * a - uP;
            v(np) = 2.0 * w * b - vP;
        }
    }
}

}  // namespace kalnoz
