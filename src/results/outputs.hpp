// What every result writer of the run shares: the identifier as it enters file
// names and titles, the result prefix, the sampling of graphics data, the
// opening and closing records of the gnuplot scripts and the outside programs
// (gnuplot, the text editor).
#pragma once

#include <string>

#include "common/names.hpp"

namespace kalnoz {

// The time stamp of a plot, in the full form: gnuplot 5 rejects the short
// "set time" and then draws nothing of the rest of the script.
inline constexpr const char* time_stamp_on = "set timestamp";
inline constexpr const char* time_stamp_off = "unset timestamp";

// How the lines of a gnuplot script are written: script records (one blank
// first) or formatted records of layout (A), from the first column.
enum class ScriptRecords { script, formatted };

// The head of an x-y plot script, in the order of its lines after the
// terminal: the image, the data style, the grid, a logarithmic y axis when
// asked, the axis labels, the time stamp, the key's place (no line when
// empty) and the title. Labels and title carry their own quotes.
struct PlotHead {
    std::string image;
    std::string style;  // "lines" or "linespoints"
    bool log_y = false;
    std::string xlabel, ylabel;
    std::string key{};  // may be left out
    std::string title;
};

// Whether point k of a run 1..n of graphics data is written: both ends always,
// the points between them when k is a multiple of w_g.
bool sampled(int k, int n, int w_g);

// What the outside-program runs keep within a run: whether the screen has been
// told that gnuplot could not be started (it is told once).
struct OutputsState {
    bool gnuplot_missing_told = false;
};

OutputsState& outputs_state();
// Back to the values at program start (for tests).
void reset_outputs_state();

// The screen's one notice of a run whose gnuplot could not be started, by the
// program that was tried: none found, or one the system refused to start.
inline constexpr const char* gnuplot_not_found =
    "gnuplot was not found (neither ./gnuplot/gnuplot nor gnuplot on the PATH): no image is drawn; the plot "
    "scripts are in kalnoz-output/";
inline constexpr const char* gnuplot_not_started =
    "gnuplot could not be started (the system refused a new process): no image is drawn; the plot scripts are in "
    "kalnoz-output/";
inline constexpr const char* local_gnuplot_not_started =
    "./gnuplot/gnuplot could not be started: no image is drawn; the plot scripts are in kalnoz-output/";

// Runs gnuplot on a script and waits for it; its exit status is not looked at.
// The program is ./gnuplot/gnuplot when that executable exists, else gnuplot
// from the PATH. When it cannot be started the run goes on without images,
// and the first such run says so on the screen.
void run_gnuplot(const std::string& script);

// Opens a gnuplot script on `unit` (rewritten from its start) and writes its
// first line, the PNG terminal of 1920 by 1080 pixels.
void open_png_script(int unit, const std::string& script, ScriptRecords form = ScriptRecords::script);

// Opens a gnuplot script on `unit` and writes the terminal and the head of an
// x-y plot.
void open_plot_script(int unit, const std::string& script, const PlotHead& head,
                      ScriptRecords form = ScriptRecords::script);

// Closes the script on `unit` and runs gnuplot on it.
void run_plot_script(int unit, const std::string& script);

// Opens a result file in the text editor and waits until the user leaves it,
// only when sem_a = 0.
void view_in_editor(int sem_a, const std::string& path);

}  // namespace kalnoz
