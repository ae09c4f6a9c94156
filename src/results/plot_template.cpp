#include "results/plot_template.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "common/failures.hpp"
#include "common/free_input.hpp"
#include "common/free_output.hpp"
#include "common/processes.hpp"
#include "common/texts.hpp"
#include "common/units.hpp"
#include "results/outputs.hpp"

namespace kalnoz {

void replace_in_line(std::string& line, const std::string& key, const std::string& replacement) {
    if (key.empty()) return;  // an empty key occurs everywhere and would never end
    const std::size_t L = line.size();
    const std::size_t K = key.size();
    // A replacement holding the key would be found again at once: the search
    // then goes on after the inserted text, which ends the loop.
    const bool holds_key = replacement.find(key) != std::string::npos;
    std::size_t from = 0;
    while (from < L) {
        const std::size_t c = line.find(key, from);
        if (c == std::string::npos) return;
        line = fixed_text(line.substr(0, c) + replacement + line.substr(c + K), L);
        from = holds_key ? c + replacement.size() : 0;
    }
}

void replace_in_file(const std::string& input, const std::string& output, const std::string& key,
                     const std::string& replacement) {
    const int in = 10;
    const int out = 11;
    const bool same = trim(input) == trim(output);
    const std::string target = same ? trim(adjustl(output)) + ".tmp" : trim(output);
    open_unit(in, trim(input));
    open_unit(out, target);
    std::string line;
    while (!read_line(in, line)) {
        replace_in_line(line, key, replacement);
        write_script(out, trim(adjustl(line)));
    }
    close_unit(in);
    close_unit(out);
    if (same) rename_file(target, input);
}

void check_plot_template_folder() {
    const std::string folder = plot_template_folder;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        stop_run("check_plot_template_folder: the folder " + folder + ", which holds the plot template " +
                 plot_template_file + ", does not exist; the case folder needs it (an empty one serves: the "
                 "template is then created empty and draws nothing)");
    // A missing template is created by its open after the last iteration: the
    // folder must take a new file for the run's effective user (the superuser
    // passes the permission bits, not a read-only file system). A template that
    // is there is only read.
    if (!file_exists(plot_template_file) && ::faccessat(AT_FDCWD, plot_template_folder, W_OK | X_OK, AT_EACCESS) != 0)
        stop_run("check_plot_template_folder: the plot template " + plot_template_file +
                 " was not found and the folder " + folder +
                 " cannot be written, so the template could not be created empty after the last iteration; put "
                 "the template in " + folder + " or make " + folder + " writable");
}

void plot_boundary_fields_template(const std::string& sim_id) {
    const std::string id = sim_identifier(sim_id);
    const std::string copy = "./kalnoz-output/kalnoz_" + id + "_main_fields_boundaries.gnu";
    if (!file_exists(plot_template_file)) write_script(CONSOLE_OUT, plot_template_missing);
    replace_in_file(plot_template_file, copy, "SIM_ID", id);
    run_gnuplot(copy);
}

}  // namespace kalnoz
