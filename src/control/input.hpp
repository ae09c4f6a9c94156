// Start-up of a run: the calendar stamp, the data file with its 38 parameters,
// the listing file with its header and parameter list, and the arrays.
#pragma once

#include <string>

#include "common/names.hpp"
#include "control/state.hpp"

namespace kalnoz {

// Date "(d/m/yyyy)" and time "h:m:s" of the local calendar clock, without
// leading zeros, each padded with blanks to 20 characters.
void get_date_time(std::string& date, std::string& time);

// Reads the data-file name and the 38 parameters, then derives beta = beta1,
// nx and ny with their fictitious volumes, and nxy.
void read_input(Run& run);

// Header and parameter list of the listing file on an open unit.
void write_parameters(const Run& run, int unit);

// The whole start-up: parameters, listing file, arrays, time counters. A value
// that no physical run can have ends the run right after the parameter list.
void init(Run& run);

// A gamma that disagrees with the flow solution's cp/(cp - Rg) by more than
// 0.1 %: two lines on the screen and in the listing. The run calls it once,
// when every start-up check has passed.
void warn_gas_pair(const Params& q);

}  // namespace kalnoz
