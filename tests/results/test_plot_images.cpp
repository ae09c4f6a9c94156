// The outline, grid, line, residual and thrust scripts run through the real
// gnuplot: each draws its image at 1920 by 1080 pixels without a message.
#include <cmath>

#include "fixture.hpp"
#include "results/boundary_nodes.hpp"
#include "results/grid_file.hpp"
#include "results/grid_plot.hpp"
#include "results/line_plots.hpp"
#include "results/residual_plot.hpp"
#include "results/thrust_along.hpp"

namespace kalnoz {
namespace {

using testing::png_size;

class PlotImages : public testing::GnuplotDir {};

// A converging-diverging grid of 8 x 4 real volumes with smooth fields.
struct Nozzle {
    // The counts include one fictitious volume at each end, so 10 x 6 holds the 8 x 4 real ones.
    int nx = 10, ny = 6;
    Field X, Y, xp, rp, re, ye, u, p, ro, phi1d;
    Nozzle() {
        const int nxy = nx * ny;
        for (Field* f : {&X, &Y, &xp, &rp, &re, &ye, &u, &p, &ro}) *f = Field(nxy);
        phi1d = Field(nx);
        for (int j = 1; j <= ny; ++j) {
            for (int i = 1; i <= nx; ++i) {
                const int np = npij(nx, i, j);
                const double x = 0.025 * (i - 1);
                // The radius is smallest, 0.02, at x = 0.1 (i = 5); it is 0.06 at i = 1 and 0.0825
                // at i = 10.
                const double r = 0.02 + 4.0 * (x - 0.1) * (x - 0.1);
                X(np) = x;
                Y(np) = r * (j - 1.0) / (ny - 2.0);
                xp(np) = x;
                // Centres lie half a row below the Y nodes: -r/8 at j = 1, below the axis, and
                // 7r/8 at j = 5, where Y reaches the wall.
                rp(np) = r * (j - 1.5) / (ny - 2.0);
                re(np) = rp(np);
                ye(np) = r / (ny - 2.0);
                u(np) = 100.0 + 9000.0 * x;
                p(np) = 4.0e6 * std::exp(-12.0 * x);
                ro(np) = p(np) / (330.0 * 2500.0);
            }
        }
        // One value per column, 10 below u at the same x, so the two curves stay apart.
        for (int i = 1; i <= nx; ++i) phi1d(i) = 90.0 + 9000.0 * 0.025 * (i - 1);
    }
};

TEST_F(PlotImages, EveryScriptDrawsAFullSizeImageWithoutAMessage) {
    Nozzle n;
    write_grid_boundaries(n.nx, n.ny, 1, "run1", n.X, n.Y);
    write_grid(n.nx, n.ny, 1, "run1", n.X, n.Y);
    // No solver runs here, so the residual history is written by hand before plot_residual needs
    // it; gnuplot skips the # line.
    testing::write_file("./kalnoz-output/kalnoz-run1-residual.dat",
                        "# it norm\r\n           1   1.000000000000000E+00\r\n          10   2.5E-02\r\n"
                        "          20   3.1E-04\r\n");
    testing::StderrCapture err("gnuplot.err");
    plot_grid_boundaries(1, "run1");
    plot_grid(1, "run1");
    // The labels carry their own single quotes because gnuplot needs quoted strings.
    plot_field_along_x(n.nx, n.ny, 1, 1, n.xp, n.phi1d, n.u, "run1", "u-velocity", "' u velocity (m/s) '",
                       "' x (m) '", "'u (m/s)'", "right bottom");
    plot_residual(1, "run1", "'Residual of the linear systems'");
    // With ig = 4 and w_g = 1 the columns 5 to 10 are integrated.
    write_thrust_along_x(n.nx, n.ny, 4, 1, 1, "run1", n.xp, n.rp, n.re, n.ye, n.u, n.p, n.ro, 101325.0);
    // Even a warning fails the test, though the image may have been drawn.
    EXPECT_EQ(err.stop(), "");
    for (const char* png : {"boundary", "grid", "u-velocity", "residual", "thrust"}) {
        const std::string path = std::string("./kalnoz-output/kalnoz-run1-") + png + ".png";
        EXPECT_EQ(png_size(path), std::make_pair(1920u, 1080u)) << path;
    }
}

}  // namespace
}  // namespace kalnoz
