#include "results/plot_template.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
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

namespace {

// The folder part of a path ("." for a bare name).
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The file that the open creates for a missing template: the template's own
// path, or the end of its chain of links when it is a link to no file (each
// target taken from the folder of its link, as the open follows them).
std::string path_created_for_template() {
    std::string p = plot_template_file;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::string target(PATH_MAX + 1, '\0');
        const ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
        if (n <= 0 || n > PATH_MAX) break;
        target.resize(static_cast<std::size_t>(n));
        p = target[0] == '/' ? target : folder_of(p) + "/" + target;
    }
    return p;
}

}  // namespace

void check_plot_template_folder() {
    const std::string folder = plot_template_folder;
    const std::string file = plot_template_file;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        stop_run("check_plot_template_folder: the folder " + folder + ", which holds the plot template " + file +
                 ", does not exist; the case folder needs it (an empty one serves: the template is then created "
                 "empty and draws nothing)");
    // The open after the last iteration reads the template, through a link too,
    // and creates it empty when it is missing; every check is made for the
    // run's effective user (the superuser passes the permission bits, not a
    // read-only file system).
    if (::faccessat(AT_FDCWD, plot_template_folder, X_OK, AT_EACCESS) != 0)
        stop_run("check_plot_template_folder: the folder " + folder +
                 " cannot be searched, so whether it holds the plot template " + file +
                 " cannot be told and the template could not be opened after the last iteration; make " + folder +
                 " searchable (x)");
    struct stat st;
    const bool found = ::stat(plot_template_file, &st) == 0;
    const int stat_error = found ? 0 : errno;
    if (found && S_ISDIR(st.st_mode))
        stop_run("check_plot_template_folder: the plot template " + file +
                 " is a folder, not a file, so it could not be copied after the last iteration; put the template "
                 "file in its place");
    // A FIFO would hold the copy up for ever after the last iteration, a
    // socket fail its open, a device give a copy of what it yields.
    if (found)
        require_regular_file("check_plot_template_folder", file,
                             "the plot template is copied line by line after the last iteration; put the template "
                             "file in its place");
    // A path that stat cannot follow (a loop of links, a link through a folder
    // that cannot be searched) fails the open just as a file without read
    // permission does; a write-only template would give an empty copy.
    if ((found && ::faccessat(AT_FDCWD, plot_template_file, R_OK, AT_EACCESS) != 0) || (!found && stat_error != ENOENT))
        stop_run("check_plot_template_folder: the plot template " + file +
                 " cannot be read, so it could not be copied after the last iteration; make the template readable");
    if (found) return;
    const std::string created = path_created_for_template();
    if (created == file) {
        if (::faccessat(AT_FDCWD, plot_template_folder, W_OK | X_OK, AT_EACCESS) != 0)
            stop_run("check_plot_template_folder: the plot template " + file + " was not found and the folder " +
                     folder + " cannot be written, so the template could not be created empty after the last "
                     "iteration; put the template in " + folder + " or make " + folder + " writable");
    } else if (created.back() == '/' ||
               ::faccessat(AT_FDCWD, folder_of(created).c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        stop_run("check_plot_template_folder: the plot template " + file + " is a link to " + created +
                 ", which was not found and cannot be created there, so the template could not be created empty "
                 "after the last iteration; put the template at " + created + " or make its folder writable");
    }
}

void plot_boundary_fields_template(const std::string& sim_id) {
    const std::string id = sim_identifier(sim_id);
    const std::string copy = "./kalnoz-output/kalnoz_" + id + "_main_fields_boundaries.gnu";
    if (!file_exists(plot_template_file)) write_script(CONSOLE_OUT, plot_template_missing);
    replace_in_file(plot_template_file, copy, "SIM_ID", id);
    run_gnuplot(copy);
}

}  // namespace kalnoz
