#include "results/plot_template.hpp"

#include "common/records.hpp"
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

void plot_boundary_fields_template(const std::string& sim_id) {
    const std::string id = sim_identifier(sim_id);
    const std::string copy = "./kalnoz-output/kalnoz_" + id + "_main_fields_boundaries.gnu";
    replace_in_file("./gnu/kalnoz_SIM_ID_main_fields_boundaries.gnu", copy, "SIM_ID", id);
    run_gnuplot(copy);
}

}  // namespace kalnoz
