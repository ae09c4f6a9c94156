#include "results/grid_plot.hpp"

#include "common/free_output.hpp"
#include "control/input.hpp"
#include "results/outputs.hpp"

namespace kalnoz {

void plot_grid([[maybe_unused]] int sem_g, const std::string& sim_id) {
    const int unit = 10;
    const std::string id = sim_identifier(sim_id);
    const std::string prefix = out_prefix(sim_id);
    const std::string script = prefix + "-grid.gnu";
    const std::string data = prefix + "-grid.dat";

    open_plot_script(unit, script,
                     {.image = prefix + "-grid.png",
                      .style = "lines",
                      .xlabel = "'x (m)'",
                      .ylabel = "'y (m)'",
                      .title = "'Grid " + id + "'"});
    // The blank records in the data break the curve, so the end of one grid line is not joined to
    // the start of the next.
    write_script(unit, "plot '", data, "' using 1:2 title '' ");
    run_plot_script(unit, script);
}

}  // namespace kalnoz
