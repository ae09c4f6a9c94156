#include "results/residual_plot.hpp"

#include "common/records.hpp"
#include "control/input.hpp"
#include "results/outputs.hpp"

namespace kalnoz {

void plot_residual([[maybe_unused]] int sem_g, const std::string& sim_id, const std::string& title) {
    const int unit = 10;
    const std::string prefix = out_prefix(sim_id);
    const std::string residual = prefix + "-residual.dat";
    const std::string script = prefix + "-residual.gnu";
    const std::string image = prefix + "-residual.png";

    open_unit(unit, script);
    write_script(unit, "set term png nocrop enhanced size 1920,1080");
    write_script(unit, "set out '", image, "'");
    write_script(unit, "set style data linespoints");
    write_script(unit, "set grid");
    write_script(unit, "set logscale y");
    write_script(unit, "set xlabel 'iteractions'");
    write_script(unit, "set ylabel 'norm L1 of the total residual (dimensionless)'");
    write_script(unit, time_stamp_on);
    write_script(unit, "set title ", title);
    write_fmt(unit, "(3(A))", "plot '", residual, "' using 1:2 title '' ");
    close_unit(unit);
    run_gnuplot(script);
}

}  // namespace kalnoz
