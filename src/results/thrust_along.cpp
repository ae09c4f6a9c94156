#include "results/thrust_along.hpp"

#include "common/fmt_output.hpp"
#include "common/free_output.hpp"
#include "common/section.hpp"
#include "common/units.hpp"
#include "control/input.hpp"
#include "results/outputs.hpp"

namespace kalnoz {

void write_thrust_along_x(int nx, int ny, int ig, int w_g, [[maybe_unused]] int sem_g, const std::string& sim_id,
                          const Field& xp, const Field& rp, const Field& re, const Field& ye, const Field& u,
                          const Field& p, const Field& ro, double pr) {
    const int unit = 10;
    const std::string id = sim_identifier(sim_id);
    const std::string prefix = out_prefix(sim_id);
    const std::string data = prefix + "-thrust.dat";

    open_unit(unit, data);
    write_free(unit, "### THRUST (N) ###");
    // The leading # makes gnuplot skip this heading; widths 2 + 15 match the first 17-wide number
    // column.
    write_fmt(unit, "(A2,A15,5(A17))", "#", "x (m)", "dynamic", "pressure-sea", "pressure-vacuum", "total-sea",
              "total-vacuum");
    for (int i = ig + 1; i <= nx; ++i) {
        double dynamic = 0.0, pressure_sea = 0.0, pressure_vacuum = 0.0;
        for (int j = 2; j <= ny - 1; ++j) {
            const int np = npij(nx, i, j);
            // Cross-section weights: the volume's centre radius and the mean y
            // eta of its west and east faces; the last column is the exit face.
            double r, y;
            if (i < nx) {
                r = rp(np);
                y = (ye(np - 1) + ye(np)) / 2.0;
            } else {
                // np - 1 is the last real volume, whose east face is the exit.
                r = re(np - 1);
                y = ye(np - 1);
            }
            dynamic += ro(np) * (u(np) * u(np)) * r * y;
            // Where p falls below pr the contribution is negative: 50000 Pa against 101325 Pa
            // counts as -51325 Pa.
            pressure_sea += (p(np) - pr) * r * y;
            pressure_vacuum += p(np) * r * y;
        }
        dynamic = 2.0 * pi * dynamic;
        pressure_sea = 2.0 * pi * pressure_sea;
        pressure_vacuum = 2.0 * pi * pressure_vacuum;
        // The first and last sections are written whatever w_g is: ig = 10, nx = 30 and w_g = 8
        // give columns 11, 16, 24 and 30. w_g must not be zero, since it divides i for the columns
        // between.
        if (i == ig + 1 || i == nx || i % w_g == 0) {
            write_fmt(unit, "(6(1P,E17.5))", xp(npij(nx, i, 1)), dynamic, pressure_sea, pressure_vacuum,
                      dynamic + pressure_sea, dynamic + pressure_vacuum);
        }
    }
    // The script below reuses this unit, and gnuplot reads the finished data file.
    close_unit(unit);

    const std::string script = prefix + "-thrust.gnu";
    open_plot_script(unit, script,
                     {.image = prefix + "-thrust.png",
                      .style = "linespoints",
                      .xlabel = "'x (m)'",
                      .ylabel = "'thrust (N)'",
                      .key = "outside left top",
                      .title = "'Thrust " + id + "'"});
    // The trailing backslash continues the gnuplot command on the next record, so the last curve
    // goes without one. Columns 2 to 6 follow the order of the table written above.
    write_fmt(unit, "(A,A,A,A)", "plot '", data, "' using 1:2 title 'dynamic' ", "\\");
    write_fmt(unit, "(A,A,A,A)", "    ,'", data, "' using 1:3 title 'pressure-sea' ", "\\");
    write_fmt(unit, "(A,A,A,A)", "    ,'", data, "' using 1:4 title 'pressure-vacuum'", "\\");
    write_fmt(unit, "(A,A,A,A)", "    ,'", data, "' using 1:5 title 'total-sea'", "\\");
    write_fmt(unit, "(A,A,A)", "    ,'", data, "' using 1:6 title 'total-vacuum'");
    run_plot_script(unit, script);
}

}  // namespace kalnoz
