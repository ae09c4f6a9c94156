// What every result writer of the run shares: the identifier as it enters file
// names and titles, the result prefix, the sampling of graphics data and the
// outside programs (gnuplot, the text editor).
#pragma once

#include <string>

#include "common/names.hpp"

namespace kalnoz {

// The time stamp of a plot, in the full form: gnuplot 5 rejects the short
// "set time" and then draws nothing of the rest of the script.
inline constexpr const char* time_stamp_on = "set timestamp";
inline constexpr const char* time_stamp_off = "unset timestamp";


// Whether point k of a run 1..n of graphics data is written: both ends always,
// the points between them when k is a multiple of w_g.
bool sampled(int k, int n, int w_g);

// Runs gnuplot on a script and waits for it; its exit status is not looked at.
// The program is ./gnuplot/gnuplot when that executable exists, else gnuplot.
void run_gnuplot(const std::string& script);

// Opens a result file in the text editor and waits until the user leaves it,
// only when sem_a = 0.
void view_in_editor(int sem_a, const std::string& path);

}  // namespace kalnoz
