/*
 * Fills the centre property fields with uniform constants, fictitious volumes included, and
 * interpolates viscosity and conductivity to the faces. The centre fields must be filled first,
 * because the face routines read both neighbours of a face.
 */
#include "physics/properties.hpp"

namespace kalnoz {

namespace {

// A diffusion coefficient on a face between two volumes is that of two
// resistances in series: the harmonic mean of the two centre values.
void harmonic_at_faces(int nx, int ny, const Field& phi, Field& phie, Field& phin) {
    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 1; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            phie(np) = 2.0 * phi(np) * phi(np + 1) / (phi(np) + phi(np + 1));
        }
    }
    // Starting at j = 1 covers the axis face, which needs the fictitious row's value.
    for (int j = 1; j <= ny - 1; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            // Centres of 1 and 3 give 2*1*3/4 = 1.5, below the arithmetic mean of 2; two zero
            // centres would divide zero by zero.
            phin(np) = 2.0 * phi(np) * phi(np + nx) / (phi(np) + phi(np + nx));
        }
    }
}

}  // namespace

void set_wall_temperature(int nx, Field& Tw) {
    for (int i = 1; i <= nx; ++i) Tw(i) = wall_temperature;
}

void set_specific_heats(int nx, int ny, double Rg, Field& cp, Field& gcp) {
    const int nxy = nx * ny;
    for (int np = 1; np <= nxy; ++np) {
        cp(np) = specific_heat_cp;
        // Rg = 287 gives 1004.5/717.5 = 1.4.
        gcp(np) = flow_gamma(Rg);
    }
}

void set_viscosity(int nx, int ny, Field& vlp) {
    const int nxy = nx * ny;
    for (int np = 1; np <= nxy; ++np) vlp(np) = laminar_viscosity;
}

void set_conductivity(int nx, int ny, Field& kp) {
    const int nxy = nx * ny;
    for (int np = 1; np <= nxy; ++np) kp(np) = thermal_conductivity;
}

void get_viscosity_at_faces(int nx, int ny, const Field& vlp, Field& vle, Field& vln) {
    harmonic_at_faces(nx, ny, vlp, vle, vln);
}

void get_conductivity_at_faces(int nx, int ny, const Field& kp, Field& ke, Field& kn) {
    harmonic_at_faces(nx, ny, kp, ke, kn);
}

}  // namespace kalnoz
