// Every array of the run, created once at start-up and kept to the end.
#pragma once

#include "control/state.hpp"

namespace kalnoz {

// Creates the row, column, field, face, corner and coefficient arrays from
// nx, ny, nxy (fictitious volumes included) and the work arrays of the chosen
// solver option; a non-positive extent gives an empty array.
void allocate_arrays(Run& run);

// Sets every element of every allocated array of doubles to 0.0 (the band
// pivots need no initial value).
void zero_arrays(Run& run);

}  // namespace kalnoz
