// Units: every file the program reads or writes, and the console, is a
// sequence of records opened by name on an integer unit. Output records end
// with CR LF; input records end at LF with one CR before it dropped.
#pragma once

#include <string>

namespace kalnoz {

inline constexpr int CONSOLE_OUT = -1;  // the screen, never opened or closed
inline constexpr int CONSOLE_IN = -4;   // the keyboard, never opened or closed

// Opens `name` on `unit`: a missing file is created empty; without `append`
// the unit is positioned at the start and the file ends after the last record
// written, from the first record on (a file that is only read stays as it
// was, and one that close_unit closes with no record written or read is left
// empty); with `append` records are added at its end.
void open_unit(int unit, const std::string& name, bool append = false);
// Opens `name` on `unit` for a file that is written whole: the records go to a
// temporary file in the same folder, which close_unit writes through to the
// disk and renames over `name`. A run that fails or is stopped before that
// leaves the earlier file of that name as it was.
void open_unit_whole(int unit, const std::string& name);
void close_unit(int unit);
void flush_unit(int unit);
// Input that the user writes (the data file, the contour, the taps): from here
// until the unit is closed a not-a-number or infinite value read on `unit` is a
// conversion error (64). Files the program writes itself read them back.
void refuse_non_finite(int unit);
bool file_exists(const std::string& name);

// What `name` is once links are followed, where that is not a regular file:
// "a FIFO (named pipe)", "a socket", "a character device", "a block device",
// "a folder" or "a file of an unknown kind". Empty for a regular file and for a
// name that does not exist or cannot be looked at (its open reports that).
std::string non_regular_kind(const std::string& name);
// Ends the run before its first iteration, with one line, when `name` exists
// and is not a regular file: "<routine>: <name> is <kind>, not a regular file;
// <why>". `why` says what the run must do with the file that such a file does
// not allow (read it twice, position it, ...).
void require_regular_file(const std::string& routine, const std::string& name, const std::string& why);

// Closes every open unit with what was written (used by the failure paths and
// at the end of the run); a file written whole that was not closed by its
// routine keeps its earlier contents.
void close_all_units();
// Closes every unit as it stands, ignoring further errors and allocating
// nothing: the failure paths use it once their message has been given. Files
// written whole keep their earlier contents.
void close_all_units_as_they_stand();

// Connects each of the standard descriptors 0, 1 and 2 that is closed to the
// null device, so that no file the program opens can take its place and
// receive the screen's lines or the failure messages.
void connect_standard_streams();

}  // namespace kalnoz
