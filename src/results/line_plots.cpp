#include "results/line_plots.hpp"

#include "common/fmt_output.hpp"
#include "common/texts.hpp"
#include "common/units.hpp"
#include "control/input.hpp"
#include "results/outputs.hpp"

namespace kalnoz {

void plot_field_along_x(int nx, int ny, int w_g, [[maybe_unused]] int sem_g, const Field& xp, const Field& phi1d,
                        const Field& phi, const std::string& sim_id, const std::string& file_part,
                        const std::string& title, const std::string& xlabel, const std::string& ylabel,
                        const std::string& key_position) {
    const int unit = 10;
    const std::string base = out_prefix(sim_id) + "-" + trim(adjustl(file_part));
    const std::string data = base + ".dat";

    // x along the symmetry line, the one-dimensional solution, and the field on
    // the symmetry line (j = 1) and at the wall (j = ny), which hold face values.
    open_unit(unit, data);
    write_fmt(unit, "('# ',A)", trim(adjustl(title)));
    write_fmt(unit, "('# ',A22,3(TR1,A23))", "x (m)", "1D", "symmetry line", "wall");
    for (int i = 1; i <= nx; ++i) {
        if (!sampled(i, nx, w_g)) continue;
        // phi1d is indexed by the column i alone, the two-dimensional arrays through npij. The
        // script below refers to these four columns by position.
        write_fmt(unit, "(4(1P,E24.15))", xp(npij(nx, i, 1)), phi1d(i), phi(npij(nx, i, 1)), phi(npij(nx, i, ny)));
    }
    // Closing here frees the unit for the script and completes the data before gnuplot reads it.
    close_unit(unit);

    const std::string script = base + ".gnu";
    open_plot_script(unit, script,
                     {.image = base + ".png",
                      .style = "linespoints",
                      .xlabel = xlabel,
                      .ylabel = ylabel,
                      .key = key_position,
                      .title = title},
                     ScriptRecords::formatted);
    // gnuplot continues a command only when the backslash is the last character of the line, so
    // nothing may follow it in these records.
    write_fmt(unit, "(A,A,A)", "plot '", data, "' using 1:2 title '1D' \\");
    write_fmt(unit, "(A,A,A)", "    ,'", data, "' using 1:3 title 'center' \\");
    write_fmt(unit, "(A,A,A)", "    ,'", data, "' using 1:4 title 'wall'");
    run_plot_script(unit, script);
}

}  // namespace kalnoz
