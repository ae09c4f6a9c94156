#include "results/reports.hpp"

#include <algorithm>
#include <cmath>

#include "common/failures.hpp"
#include "common/fmt_output.hpp"
#include "common/section.hpp"
#include "common/texts.hpp"

namespace kalnoz {

// A spacing is the x or y component of the step between neighbouring corner points, not the length
// of a cell side, and its absolute value makes the direction of numbering irrelevant. Corner x
// values 0, 0.1 and 0.3 give dxmin 0.1, dxmax 0.2 and a ratio of 2.
void write_grid_parameters(int nx, int ny, int lu, const Field& X, const Field& Y) {
    // The minima start from the coordinates of the last corner point, so a
    // spacing larger than that coordinate is never reported as the minimum.
    double dxmin = X(npij(nx, nx - 1, ny - 1));
    double dxmax = 0.0;
    for (int j = 1; j <= ny - 1; ++j) {
        for (int i = 1; i <= nx - 2; ++i) {
            const double d = std::abs(X(npij(nx, i + 1, j)) - X(npij(nx, i, j)));
            dxmax = std::max(dxmax, d);
            dxmin = std::min(dxmin, d);
        }
    }
    double dymin = Y(npij(nx, nx - 1, ny - 1));
    double dymax = 0.0;
    // j stops at ny-2 because j+1 is read and row ny-1 is the last one used.
    for (int j = 1; j <= ny - 2; ++j) {
        for (int i = 1; i <= nx - 1; ++i) {
            const double d = std::abs(Y(npij(nx, i, j + 1)) - Y(npij(nx, i, j)));
            dymax = std::max(dymax, d);
            dymin = std::min(dymin, d);
        }
    }
    write_fmt(lu,
              "(/,/,'*** Grid parameters ***',/,/,"
              "1P,E22.9,' = dxmin: min(size of volume controls) in the x direction (m)',/,"
              "1P,E22.9,' = dxmax: max(size of volume controls) in the x direction (m)',/,"
              "1P,E22.9,' = dxmax / dxmin',/,"
              "1P,E22.9,' = dymin: min(size of volume controls) in the y direction (m)',/,"
              "1P,E22.9,' = dymax: max(size of volume controls) in the y direction (m)',/,"
              "1P,E22.9,' = dymax / dymin')",
              dxmin, dxmax, dxmax / dxmin, dymin, dymax, dymax / dymin);
}

void write_nozzle_parameters(int nx, int ny, int coord, int lu, int ig, double rcg, const Field& X, const Field& Y,
                             double& Rcag) {
    const double Xg = X(npij(nx, ig, ny - 1));
    const double rg = Y(npij(nx, ig, ny - 1));
    Rcag = rcg / rg;
    // Area ratios: squares of wall-radius ratios in an axisymmetric nozzle,
    // the wall-ordinate ratios themselves in a planar one.
    const double rin = Y(npij(nx, 1, ny - 1)) / rg;
    const double rex = Y(npij(nx, nx - 1, ny - 1)) / rg;
    const bool axisymmetric = coord == 1;
    const double rain = axisymmetric ? rin * rin : rin;
    const double raex = axisymmetric ? rex * rex : rex;
    const double Sg = throat_area(coord, rg);
    write_fmt(lu,
              "(/,/,'*** Nozzle parameters ***',/,/,"
              "I8,TR12,'   = ig:   number of the VC in the x direction whose east face ',"
              "' coincides with the nozzle throttle',/,"
              "1P,E22.9,' = Xg:   x coord. of the nozzle throttle (m)',/,"
              "1P,E22.9,' = rg:   radius of the nozzle throttle (m)',/,"
              "1P,E22.9,' = rcg:  curvature radius of the nozzle throttle (m)',/,"
              "1P,E22.9,' = Rcag: dimensionless curvature radius of the nozzle throttle',/,"
              "1P,E22.9,' = Sg:   area of the nozzle throttle (m2)',/,"
              "1P,E22.9,' = rain: area ratio of the convergent section',/,"
              "1P,E22.9,' = raex: area ratio of the divergent section')",
              ig, Xg, rg, rcg, Rcag, Sg, rain, raex);
}

void check_throat_curvature(int nx, int ny, int ig, double rcg, const Field& Y) {
    // The throat radius and the ratio exactly as write_nozzle_parameters forms them.
    const double rg = Y(npij(nx, ig, ny - 1));
    const double Rcag = rcg / rg;
    if (std::isfinite(Rcag)) return;
    stop_run("check_throat_curvature: the throat rounding radius rcg of record 3 of ./kalnoz-input/contorno.txt is " +
             real_text(rcg) + " m, which over the throat radius rg = " + real_text(rg) + " m gives Rcag = rcg / rg = " +
             real_text(Rcag) + "; rcg / rg must be a finite number");
}

// tcpu is printed as received, not summed here, so the three times agree only if the caller has
// already added this run's share.
void write_cpu_time(int lu, double tcpuo, double t1, double t2, double tcpu) {
    const double dtcpu = t2 - t1;
    write_fmt(lu,
              "(/,/,F14.3,' = tcpuo: acumulated CPU time (s) (before interuption)',/,"
              "F14.3,' = dtcpu: CPU time (s) (after interuption)',/,"
              "F14.3,' = tcpu:  total CPU time (s)')",
              tcpuo, dtcpu, tcpu);
}

}  // namespace kalnoz
