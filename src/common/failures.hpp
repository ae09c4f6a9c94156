// The ways a run ends early. Each prints what the user must see, closes every
// open unit with the records written so far and ends the process.
#pragma once

#include <string>

namespace kalnoz {

// A failed file operation: "severe (N): <text>" on the error stream, exit N.
// `number` is one of 24, 29, 9, 43, 30, 38, 39, 59, 64.
[[noreturn]] void io_failure(int number, int unit, const std::string& file);

// A failed allocation: 41 "insufficient virtual memory" or 179 (size overflow).
// Reported and the units closed without allocating anything.
[[noreturn]] void alloc_failure(int number);

// From here on every allocation of operator new that the platform refuses,
// wherever it is made, ends the run as alloc_failure(41) does. Called first
// thing in main.
void end_refused_allocations_with_41();

// Input that makes the run meaningless: one line on the screen, exit status 1.
[[noreturn]] void stop_run(const std::string& message);

// The end of the program: every unit closed, then exit with `status` (0 for a
// normal end, 1 for a run that stopped on a failure it reported itself).
[[noreturn]] void end_run(int status = 0);

}  // namespace kalnoz
