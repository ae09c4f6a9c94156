#include "results/boundary_nodes.hpp"

#include "common/fmt_output.hpp"
#include "common/units.hpp"
#include "control/input.hpp"
#include "results/outputs.hpp"

namespace kalnoz {

namespace {

// The four domain boundaries in the order of their files: the name's suffix
// and the curve's title in the plot.
struct BoundarySide {
    const char* suffix;
    const char* plot_name;
};

constexpr BoundarySide sides[] = {
    {"-boundary-south.dat", "south"},
    {"-boundary-north.dat", "north"},
    {"-boundary-west.dat", "west"},
    {"-boundary-east.dat", "east"},
};

}  // namespace

void write_grid_boundaries(int nx, int ny, int w_g, const std::string& sim_id, const Field& X, const Field& Y) {
    const int unit = 7;
    const std::string prefix = out_prefix(sim_id);
    for (int s = 0; s < 4; ++s) {
        open_unit(unit, prefix + sides[s].suffix);
        write_fmt(unit, "('#',T5,'i',T10,'j',T19,'np',T24,'x (m)',T48,'y (m)')");
        // South and north run along the corner rows j = 1 and j = ny-1, west
        // and east along the corner columns i = 1 and i = nx-1.
        const int n = (s < 2) ? nx - 1 : ny - 1;
        for (int k = 1; k <= n; ++k) {
            if (!sampled(k, n, w_g)) continue;
            int i = 0, j = 0;
            switch (s) {
                case 0: i = k, j = 1; break;
                case 1: i = k, j = ny - 1; break;
                case 2: i = 1, j = k; break;
                default: i = nx - 1, j = k; break;
            }
            const int np = npij(nx, i, j);
            write_fmt(unit, "(2(I5),I10,2(1P,E24.15))", i, j, np, X(np), Y(np));
        }
        close_unit(unit);
    }
}

void plot_grid_boundaries([[maybe_unused]] int sem_g, const std::string& sim_id) {
    const int unit = 10;
    const std::string id = sim_identifier(sim_id);
    const std::string prefix = out_prefix(sim_id);
    const std::string script = prefix + "-boundary.gnu";

    open_plot_script(unit, script,
                     {.image = prefix + "-boundary.png",
                      .style = "linespoints",
                      .xlabel = "'x (m)'",
                      .ylabel = "'y (m)'",
                      .key = "left bottom",
                      .title = "'Grid Boundary " + id + "'"});
    // One plot command of four curves, continued over four lines.
    write_fmt(unit, "(A,A,A,A)", "plot '", prefix + sides[0].suffix, "' using 4:5 title 'south' ", "\\");
    write_fmt(unit, "(A,A,A,A)", "    ,'", prefix + sides[1].suffix, "' using 4:5 title 'north' ", "\\");
    write_fmt(unit, "(A,A,A,A)", "    ,'", prefix + sides[2].suffix, "' using 4:5 title 'west' ", "\\");
    write_fmt(unit, "(A,A,A)", "    ,'", prefix + sides[3].suffix, "' using 4:5 title 'east' ");
    run_plot_script(unit, script);
}

}  // namespace kalnoz
