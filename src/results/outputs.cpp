#include "results/outputs.hpp"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "common/fmt_output.hpp"
#include "common/free_output.hpp"
#include "common/processes.hpp"
#include "common/texts.hpp"
#include "common/units.hpp"

namespace kalnoz {

namespace {

OutputsState state;

void script_line(int unit, ScriptRecords form, const std::string& text) {
    if (form == ScriptRecords::script) {
        write_script(unit, text);
    } else {
        write_fmt(unit, "(A)", text);
    }
}

}  // namespace

bool sampled(int k, int n, int w_g) {
    // The ends are tested first, so a run of two points never divides.
    if (k == 1) return true;
    if (k == n) return true;
    // Inner points need a nonzero w_g; with n = 10 and w_g = 4 this line lets through 4 and 8.
    return k % w_g == 0;
}

OutputsState& outputs_state() { return state; }

void reset_outputs_state() { state = OutputsState{}; }

void run_gnuplot(const std::string& script) {
    static const char* local = "./gnuplot/gnuplot";
    std::error_code ec;
    const bool here = std::filesystem::is_regular_file(local, ec) && ::access(local, X_OK) == 0;
    const int status = run_command({here ? std::string(local) : std::string("gnuplot"), trim(script)});
    if ((status == command_not_started || status == command_refused) && !state.gnuplot_missing_told) {
        state.gnuplot_missing_told = true;
        write_script(CONSOLE_OUT, here                         ? local_gnuplot_not_started
                                  : status == command_refused ? gnuplot_not_started
                                                              : gnuplot_not_found);
    }
}

void open_png_script(int unit, const std::string& script, ScriptRecords form) {
    open_unit(unit, script);
    script_line(unit, form, "set term png nocrop enhanced size 1920,1080");
}

void open_plot_script(int unit, const std::string& script, const PlotHead& head, ScriptRecords form) {
    open_png_script(unit, script, form);
    script_line(unit, form, "set out '" + head.image + "'");
    script_line(unit, form, "set style data " + head.style);
    script_line(unit, form, "set grid");
    if (head.log_y) script_line(unit, form, "set logscale y");
    script_line(unit, form, "set xlabel " + head.xlabel);
    script_line(unit, form, "set ylabel " + head.ylabel);
    script_line(unit, form, time_stamp_on);
    if (!head.key.empty()) script_line(unit, form, "set key " + head.key);
    script_line(unit, form, "set title " + head.title);
}

void run_plot_script(int unit, const std::string& script) {
    // The script must be closed first, so that gnuplot finds all its records in the file.
    close_unit(unit);
    run_gnuplot(script);
}

void view_in_editor(int sem_a, const std::string& path) {
    if (sem_a != 0) return;
    run_command({"emacs", "-nw", path});
}

}  // namespace kalnoz
