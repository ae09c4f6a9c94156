#include "physics/initial_conditions.hpp"

#include <cmath>

#include "common/section.hpp"
#include "equations/density.hpp"
#include "physics/boundary_values.hpp"

namespace kalnoz {

void get_mass_flow_1d(double po, double T0, double gamma, double Rg, double Sg, double& fm1D) {
    const double g = gamma;
    const double e1 = (g + 1.0) / (g - 1.0);
    fm1D = po * Sg * std::sqrt(g / (Rg * T0) * std::pow(2.0 / (g + 1.0), e1));
}

void get_mach_from_area_ratio(int supersonic, double ratio, double gamma, double& M) {
    const double r = ratio;
    if (sonic_area_ratio(r)) {
        M = 1.0;
        return;
    }
    const double g = gamma;
    const double k = (g - 1.0) / 2.0;
    const double e1 = (g + 1.0) / (g - 1.0);
    // Residual of the area-Mach relation, squared to avoid a root.
    auto f = [&](double x) { return std::pow(2.0 / (g + 1.0) * (1.0 + k * x * x), e1) - (r * x) * (r * x); };
    double a = 1e-4, b = 1.0;
    if (supersonic != 0) {
        a = 1.0;
        b = 100.0;
    }
    double m = 0.0;
    for (int pass = 1; pass <= 1000; ++pass) {
        m = (a + b) * 0.5;
        // A zero or not-a-number product moves b.
        if (f(m) * f(a) > 0.0) {
            a = m;
        } else {
            b = m;
        }
        if (std::fabs(b - a) < 1e-15) break;
    }
    M = m;
}

namespace {

// Isentropic state at Mach M from the chamber state.
struct Isentropic {
    double p, T, u;
};

Isentropic isentropic_state(double M, double po, double T0, double gamma, double Rg) {
    const double g = gamma;
    const double k = (g - 1.0) / 2.0;
    const double e2 = g / (g - 1.0);
    const double D = 1.0 + k * M * M;
    Isentropic s{};
    s.p = po * std::pow(D, -e2);
    s.T = T0 / D;
    s.u = M * std::sqrt(g * Rg * s.T);
    return s;
}

}  // namespace

void get_initial_conditions(int nx, int ny, int coord, int ig, int modvis, double beta, double po, double T0,
                            double gamma, double Rg, double Sg, const Field& ye, const Field& /*xk*/, const Field& yk,
                            const Field& rcorner, const Field& rn, const Field& /*X*/, const Field& Y,
                            const Field& /*xp*/, Field& M1d, Field& p1d, Field& T1d, Field& u1d, Field& p, Field& T,
                            Field& u, Field& v, Field& ue, Field& un, Field& ve, Field& vn, Field& Uce, Field& Vcn,
                            Field& u_in, Field& v_in, Field& p_in, Field& T_in, Field& M_in, double& fm1D, double& Fd1D,
                            double& Fpv1D, Field& ro, Field& roe, Field& ron, Matrix& au, Matrix& apl, Field& bv) {
    auto id = [nx](int i, int j) { return npij(nx, i, j); };

    get_mass_flow_1d(po, T0, gamma, Rg, Sg, fm1D);

    // Column centres: the area ratio of the wall face of each column; the
    // throat column is subsonic, the flow past it supersonic. A planar section
    // is the half-channel under the mean wall ordinate of the column's two
    // wall corners, over 2*pi of depth.
    for (int i = 2; i <= nx - 1; ++i) {
        const double r = centre_section(nx, ny, coord, i, rn, Y) / Sg;
        get_mach_from_area_ratio(supersonic_column(i, ig) ? 1 : 0, r, gamma, M1d(i));
        const Isentropic s = isentropic_state(M1d(i), po, T0, gamma, Rg);
        p1d(i) = s.p;
        T1d(i) = s.T;
        u1d(i) = s.u;
    }

    // Quasi-one-dimensional fields, uniform over each cross-section, with no
    // transverse velocity.
    for (int j = 1; j <= ny; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = id(i, j);
            p(np) = p1d(i);
            T(np) = T1d(i);
            u(np) = u1d(i);
            if (j >= 2 && j <= ny - 2) {
                un(np) = u1d(i);
                Vcn(np) = -u1d(i) * yk(np);
            }
        }
    }

    // Fictitious velocities by plain start-up rules.
    for (int j = 2; j <= ny - 1; ++j) {
        u(id(1, j)) = u(id(2, j));
        v(id(1, j)) = -v(id(2, j));
    }
    for (int j = 2; j <= ny - 1; ++j) {
        u(id(nx, j)) = u(id(nx - 1, j));
        v(id(nx, j)) = v(id(nx - 1, j));
    }
    for (int i = 1; i <= nx; ++i) {
        u(id(i, 1)) = u(id(i, 2));
        v(id(i, 1)) = -v(id(i, 2));
    }
    if (modvis == 1) {
        for (int i = 1; i <= nx; ++i) {
            u(id(i, ny)) = -u(id(i, ny - 1));
            v(id(i, ny)) = -v(id(i, ny - 1));
        }
    } else {
        for (int i = 2; i <= nx - 1; ++i) {
            u(id(i, ny)) = u(id(i, ny - 1));
            v(id(i, ny)) = v(id(i, ny - 1));
        }
    }

    get_inlet_conditions(nx, ny, gamma, Rg, po, T0, u, u_in, v_in, p_in, T_in, M_in);

    // Fictitious pressure and temperature: the inlet pair averages to the
    // isentropic inlet state, the exit copies the last column.
    for (int j = 2; j <= ny - 1; ++j) {
        p(id(1, j)) = 2.0 * p_in(j) - p(id(2, j));
        T(id(1, j)) = 2.0 * T_in(j) - T(id(2, j));
        p(id(nx, j)) = p(id(nx - 1, j));
        T(id(nx, j)) = T(id(nx - 1, j));
    }
    // The corner volumes take the inlet and exit values of the row beside them
    // (symmetry at the axis, zero normal gradient at the wall), so that their
    // density is finite from the start.
    for (int i : {1, nx}) {
        p(id(i, 1)) = p(id(i, 2));
        T(id(i, 1)) = T(id(i, 2));
        p(id(i, ny)) = p(id(i, ny - 1));
        T(id(i, ny)) = T(id(i, ny - 1));
    }

    // East faces: the area ratio at the wall end of each face.
    for (int i = 1; i <= nx - 1; ++i) {
        const double area = face_section(nx, ny, coord, i, rcorner, Y);
        const double r = area / Sg;
        double Mf = 0.0;
        get_mach_from_area_ratio(supersonic_column(i, ig) ? 1 : 0, r, gamma, Mf);
        const Isentropic s = isentropic_state(Mf, po, T0, gamma, Rg);
        for (int j = 2; j <= ny - 1; ++j) {
            const int np = id(i, j);
            ue(np) = s.u;
            Uce(np) = s.u * ye(np);
        }
        if (i == 1) {
            M1d(1) = Mf;
            p1d(1) = s.p;
            T1d(1) = s.T;
            u1d(1) = s.u;
        }
        if (i == exit_face(nx)) {
            M1d(nx) = Mf;
            p1d(nx) = s.p;
            T1d(nx) = s.T;
            u1d(nx) = s.u;
            Fd1D = fm1D * s.u;
            Fpv1D = area * s.p;
        }
    }

    bc_face_velocities(nx, ny, ye, u, v, ue, ve, un, vn, Uce, Vcn);

    get_density(nx, ny, Rg, p, T, ro);
    get_density_at_faces(nx, ny, beta, ro, Uce, Vcn, roe, ron);

    au.fill(0.0);
    apl.fill(0.0);
    const int nxy = nx * ny;
    for (int np = 1; np <= nxy; ++np) apl(np, c5::P) = 1.0;
    bv.fill(0.0);
}

}  // namespace kalnoz
