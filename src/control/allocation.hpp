// Every array of the run, created once at start-up and kept to the end.
#pragma once

#include "control/state.hpp"

namespace kalnoz {

// Creates the row, column, field, face, corner and coefficient arrays from
// nx, ny, nxy (fictitious volumes included) and the work arrays of the chosen
// solver option, those that the solvers keep in their work space included;
// a non-positive extent gives an empty array.
void allocate_arrays(Run& run);

// Bytes of every array the run holds at once: those that allocate_arrays
// creates for nx, ny, nxy and the solver option (the solvers' work space
// included), the turbulence model's when modtur = 1, and the
// post-processing's work arrays; -1 when the count does not fit in 64 bits.
long long array_bytes(const Params& q);

// Memory the process can still take: what the machine has available (free
// and reclaimable memory and free swap) and, under an address-space limit
// (RLIMIT_AS), no more than what is left of it.
long long available_bytes();

// Refuses, before anything is allocated, arrays that do not fit in the memory
// available: one line naming the data file's volume counts, the bytes needed
// and the bytes available, exit 1.
void check_memory(const Params& q);

// Sets every element of every array of doubles that allocate_arrays creates
// to 0.0 (the band pivots need no initial value; the solvers write their
// work space before they read it, so its zeros are never seen).
void zero_arrays(Run& run);

}  // namespace kalnoz
