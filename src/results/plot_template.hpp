// The user's own gnuplot script for the fields along the boundaries: a copy
// for this run with the identifier in place of every "SIM_ID".
#pragma once

#include <string>
#include <string_view>

namespace kalnoz {

// Copies a text file line by line with every occurrence of key replaced; each
// line goes out as one script record without its leading and trailing blanks.
// With equal names the copy goes through the output name + ".tmp".
void replace_in_file(const std::string& input, const std::string& output, const std::string& key,
                     const std::string& replacement);

// Replaces every occurrence of key in a fixed-length line, searching again
// from the start after each replacement (from after the inserted text when the
// replacement itself holds the key); the line keeps its length.
void replace_in_line(std::string& line, const std::string& key, const std::string& replacement);

// The user's plot template and the folder of the case that holds it; the
// start-up messages name them through these.
inline constexpr const char* plot_template_folder = "./gnu";
inline constexpr const char* plot_template_file = "./gnu/kalnoz_SIM_ID_main_fields_boundaries.gnu";
static_assert(std::string_view(plot_template_file).starts_with(plot_template_folder) &&
              plot_template_file[std::string_view(plot_template_folder).size()] == '/');

// The screen's notice of a run whose plot template is missing: the open
// creates it empty, and its copy draws nothing. It names the template's path.
inline constexpr const char* plot_template_missing =
    "the plot template ./gnu/kalnoz_SIM_ID_main_fields_boundaries.gnu was not found: it is created empty and its "
    "copy draws nothing";
// The notice is its head, the template's path and the rest after a blank.
inline constexpr std::string_view plot_template_missing_head = "the plot template ";
static_assert(std::string_view(plot_template_missing).starts_with(plot_template_missing_head) &&
              std::string_view(plot_template_missing).substr(plot_template_missing_head.size()).starts_with(
                  std::string_view(plot_template_file)) &&
              std::string_view(plot_template_missing)[plot_template_missing_head.size() +
                                                      std::string_view(plot_template_file).size()] == ' ');

// The start-up check that the template's open after the run will succeed, for
// the run's effective user: the folder ./gnu, searchable; a template there
// that can be read, or, when it is missing, a folder that takes the new,
// empty file. Otherwise the run stops before its first iteration.
void check_plot_template_folder();

// Fills in the plot template for this run and runs gnuplot on the copy; a
// missing template is said once on the screen.
void plot_boundary_fields_template(const std::string& sim_id);

}  // namespace kalnoz
