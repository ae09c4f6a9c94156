// Processes and files: a program run directly, and the rename of a file.
#pragma once

#include <string>
#include <vector>

namespace kalnoz {

// Runs a program directly (no command interpreter): argv[0] is looked up on
// PATH, the child shares the console and is waited for without a time limit.
// Returns its exit code (0..255), 128 + n for a child ended by signal n, as a
// shell reports it, command_not_started when there is no program to start
// (none of that name, not executable, no argv[0]), command_refused when the
// system refused to start one (no memory or no process left for it) and
// command_lost when the child was started but its end could not be waited for.
inline constexpr int command_not_started = -1;
inline constexpr int command_lost = -2;
inline constexpr int command_refused = -3;
int run_command(const std::vector<std::string>& argv);

// Renames `old_name` to `new_name` (trailing blanks removed), replacing an
// existing `new_name`. Returns 0 or the platform's error number.
int rename_file(const std::string& old_name, const std::string& new_name);

}  // namespace kalnoz
