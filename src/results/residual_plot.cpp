#include "results/residual_plot.hpp"

#include "common/fmt_output.hpp"
#include "control/input.hpp"
#include "results/outputs.hpp"

namespace kalnoz {

// title has to bring its own gnuplot quotes, as the axis labels below do.
void plot_residual([[maybe_unused]] int sem_g, const std::string& sim_id, const std::string& title) {
    const int unit = 10;
    const std::string prefix = out_prefix(sim_id);
    const std::string residual = prefix + "-residual.dat";
    const std::string script = prefix + "-residual.gnu";

    open_plot_script(unit, script,
                     {.image = prefix + "-residual.png",
                      .style = "linespoints",
                      .log_y = true,
                      .xlabel = "'iteractions'",
                      .ylabel = "'norm L1 of the total residual (dimensionless)'",
                      .title = title});
    // The empty title keeps the curve out of the plot's key.
    write_fmt(unit, "(3(A))", "plot '", residual, "' using 1:2 title '' ");
    run_plot_script(unit, script);
}

}  // namespace kalnoz
