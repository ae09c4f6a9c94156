#include "results/grid_plot.hpp"

#include "common/records.hpp"
#include "control/input.hpp"
#include "results/outputs.hpp"

namespace kalnoz {

void plot_grid([[maybe_unused]] int sem_g, const std::string& sim_id) {
    const int unit = 10;
    const std::string id = sim_identifier(sim_id);
    const std::string prefix = out_prefix(sim_id);
    const std::string script = prefix + "-grid.gnu";
    const std::string image = prefix + "-grid.png";
    const std::string data = prefix + "-grid.dat";

    open_unit(unit, script);
    write_script(unit, "set term png nocrop enhanced size 1920,1080");
    write_script(unit, "set out '", image, "'");
    write_script(unit, "set style data lines");
    write_script(unit, "set grid");
    write_script(unit, "set xlabel 'x (m)'");
    write_script(unit, "set ylabel 'y (m)'");
    write_script(unit, time_stamp_on);
    write_script(unit, "set title 'Grid " + id + "'");
    write_script(unit, "plot '", data, "' using 1:2 title '' ");
    close_unit(unit);
    run_gnuplot(script);
}

}  // namespace kalnoz
