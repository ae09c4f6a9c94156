// The scripts run through the real gnuplot: every image is drawn at 1920 by
// 1080 pixels and gnuplot reports nothing.
#include <cmath>

#include "fixture.hpp"
#include "results/grid_file.hpp"
#include "results/maps.hpp"
#include "results/plot_template.hpp"

namespace kalnoz {
namespace {

using testing::png_size;

// A fixture class of its own gives these tests a separate suite name, so a test filter can select
// or skip the ones that need gnuplot installed.
class RealGnuplot : public testing::GnuplotDir {};

// A nozzle-like node array: converging-diverging wall, smooth fields.
struct NodeFields {
    int nx = 10, ny = 6;
    Field xp, yp, p, ro, T, u, v, M, psi, vtp;
    NodeFields() {
        const int nxy = nx * ny;
        // The members start without a size, so they must be given their 60 elements before the
        // loops store into them.
        for (Field* f : {&xp, &yp, &p, &ro, &T, &u, &v, &M, &psi, &vtp}) *f = Field(nxy);
        for (int j = 1; j <= ny; ++j) {
            for (int i = 1; i <= nx; ++i) {
                const int np = npij(nx, i, j);
                const double x = 0.025 * (i - 1);
                // The wall radius is 0.06 at the inlet, falls to 0.02 at x = 0.1 (i = 5) and grows
                // to 0.0825 at the exit, x = 0.225.
                const double r = 0.02 + 4.0 * (x - 0.1) * (x - 0.1);
                const double eta = (j - 1.0) / (ny - 1.0);
                xp(np) = x;
                yp(np) = r * eta;
                p(np) = 4.0e6 * std::exp(-12.0 * x) + 1.0e4 * eta;
                T(np) = 3100.0 - 4000.0 * x - 50.0 * eta;
                // Uses p and T of the same node, so both must be set first. T stays at 2150 or
                // above, which keeps the quotient finite.
                ro(np) = p(np) / (330.0 * T(np));
                u(np) = 100.0 + 9000.0 * x;
                v(np) = 300.0 * eta * (x - 0.1);
                M(np) = u(np) / 1000.0;
                psi(np) = 2.0 * eta * eta;
                vtp(np) = 1.0e-5 * eta;
            }
        }
    }
};

TEST_F(RealGnuplot, ColourAndContourMapsGiveSixteenFullSizeImages) {
    NodeFields f;
    write_main_fields_table(f.nx, f.ny, "run1", f.xp, f.yp, f.p, f.ro, f.T, f.u, f.v, f.M, f.psi, f.vtp);
    // Capture starts after the table is written and works on the file descriptor, so it also
    // catches what the gnuplot child process prints. Any warning fails the comparison with the
    // empty string.
    testing::StderrCapture err("gnuplot.err");
    plot_main_fields(1, "run1");
    EXPECT_EQ(err.stop(), "");
    for (const char* key : {"p", "ro", "T", "u", "v", "M", "psi", "vtp"}) {
        for (const char* kind : {"color", "nivel"}) {
            const std::string png = std::string("./kalnoz-output/kalnoz-run1-") + key + "-field-" + kind + ".png";
            EXPECT_EQ(png_size(png), std::make_pair(1920u, 1080u)) << png;
        }
    }
}

// The template is copied into the gnu folder that the fixture created, under the name the plot
// routine is expected to look for.
TEST_F(RealGnuplot, ExamplePlotTemplateDrawsTheBoundaryFields) {
    testing::fs::copy_file(testing::source_dir() / "examples/nozzle/gnu/kalnoz_SIM_ID_main_fields_boundaries.gnu",
                           "./gnu/kalnoz_SIM_ID_main_fields_boundaries.gnu");
    // The four boundary field files as the run writes them: a heading, then
    // x, y, u, v, p, T of each node of the side.
    NodeFields f;
    struct Side {
        const char* name;
        int i0, j0, di, dj, count;
    };
    // A start node, a step and a count describe a side: north runs over i = 1 to 10 at j = 6, west
    // over j = 1 to 6 at i = 1. Corner nodes appear in two files.
    const Side sides[] = {{"west", 1, 1, 0, 1, f.ny},
                          {"east", f.nx, 1, 0, 1, f.ny},
                          {"south", 1, 1, 1, 0, f.nx},
                          {"north", 1, f.ny, 1, 0, f.nx}};
    for (const Side& s : sides) {
        open_unit(10, std::string("./kalnoz-output/kalnoz_nozzle-euler_main_fields_") + s.name + "_boundary.dat");
        // The leading # makes gnuplot skip the heading as a comment.
        write_fmt(10, "(8(1X,A23))", "# x", "y", "u", "v", "p", "T");
        for (int k = 0; k < s.count; ++k) {
            const int np = npij(f.nx, s.i0 + k * s.di, s.j0 + k * s.dj);
            write_fmt(10, "(6(1X,ES23.16))", f.xp(np), f.yp(np), f.u(np), f.v(np), f.p(np), f.T(np));
        }
        // Closing here completes the file before gnuplot reads it and frees unit 10 for the next
        // side.
        close_unit(10);
    }
    testing::StderrCapture err("gnuplot.err");
    // The leading blank in the identifier must be dropped, as the data and image names hold none.
    plot_boundary_fields_template(" nozzle-euler");
    EXPECT_EQ(err.stop(), "");
    for (const char* png : {"./kalnoz-output/kalnoz_nozzle-euler_main_fields_axis_wall.png",
                            "./kalnoz-output/kalnoz_nozzle-euler_main_fields_inlet_exit.png"}) {
        EXPECT_EQ(png_size(png), std::make_pair(1920u, 1080u)) << png;
    }
}

}  // namespace
}  // namespace kalnoz
