// Text records: every file the program reads or writes, and the console, is a
// sequence of records opened by name on an integer unit. Output records end
// with CR LF; input records end at LF with one CR before it dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/arrays.hpp"

namespace kalnoz {

inline constexpr int CONSOLE_OUT = -1;  // the screen, never opened or closed
inline constexpr int CONSOLE_IN = -4;   // the keyboard, never opened or closed

// One output item of a free-format or formatted statement.
struct OutItem {
    enum Kind { Int, Double, Text, Doubles } kind;
    std::int32_t i = 0;
    double x = 0.0;
    std::string_view s;
    const double* arr = nullptr;
    std::size_t n = 0;

    OutItem(int v) : kind(Int), i(v) {}
    OutItem(double v) : kind(Double), x(v) {}
    OutItem(const char* v) : kind(Text), s(v) {}
    OutItem(std::string_view v) : kind(Text), s(v) {}
    OutItem(const std::string& v) : kind(Text), s(v) {}
    // A whole array of doubles, written as its elements in element order.
    OutItem(const Field& f) : kind(Doubles), arr(f.data()), n(f.d.size()) {}
    OutItem(std::span<const double> v) : kind(Doubles), arr(v.data()), n(v.size()) {}
};

// One input item of a free-format statement. A text item has a declared
// length: the value read is cut to it or padded with blanks on the right.
struct InItem {
    enum Kind { Int, Double, Text, Doubles } kind;
    std::int32_t* i = nullptr;
    double* x = nullptr;
    std::string* s = nullptr;
    std::size_t len = 0;
    double* arr = nullptr;
    std::size_t n = 0;

    InItem(int& v) : kind(Int), i(&v) {}
    InItem(double& v) : kind(Double), x(&v) {}
    InItem(Field& f) : kind(Doubles), arr(f.data()), n(f.d.size()) {}
    InItem(std::span<double> v) : kind(Doubles), arr(v.data()), n(v.size()) {}
    static InItem text(std::string& v, std::size_t declared_length) {
        InItem it(v);
        it.len = declared_length;
        return it;
    }

  private:
    explicit InItem(std::string& v) : kind(Text), s(&v) {}
};

// Opens `name` on `unit`: a missing file is created empty; without `append`
// the unit is positioned at the start and the file ends after the last record
// written, from the first record on (a file that is only read stays as it
// was); with `append` records are added at its end.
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

// One free-format output statement (records of at most 80 characters).
void write_free_items(int unit, std::initializer_list<OutItem> items);
// One script record: one blank, then the items joined by the free-format field
// rules, all in one record whatever its length (gnuplot script lines and the
// template copy).
void write_script_items(int unit, std::initializer_list<OutItem> items);
// One formatted output statement under `layout`, e.g. "(I7,5(TR1,ES23.15))".
// Each distinct layout is parsed once and cached.
void write_fmt_items(int unit, std::string_view layout, std::initializer_list<OutItem> items);
// One free-format input statement.
void read_free_items(int unit, std::initializer_list<InItem> items);

template <class... Ts>
void write_free(int unit, const Ts&... items) {
    write_free_items(unit, {OutItem(items)...});
}
template <class... Ts>
void write_script(int unit, const Ts&... items) {
    write_script_items(unit, {OutItem(items)...});
}
template <class... Ts>
void write_fmt(int unit, std::string_view layout, const Ts&... items) {
    write_fmt_items(unit, layout, {OutItem(items)...});
}
template <class... Ts>
void read_free(int unit, Ts&&... items) {
    read_free_items(unit, {InItem(items)...});
}

// What a free-format read of `count` numeric items would take from the records
// after the unit's position, which is left as it was: the records it would
// read, whole (without their line end), and the text of the value that each
// item would get, empty for one that keeps its value (a null value, or one
// after a "/"). `past_end` tells that the file ends before the read is done,
// where the read would fail. Values are not converted, so whether they read
// as numbers is left to the read; a repeat count it refuses ends the scan.
struct ReadAhead {
    std::vector<std::string> records;
    std::vector<std::string> values;
    bool past_end = false;
};
ReadAhead values_ahead(int unit, int count);

// Reads the next record whole into `line` (1000 characters, blank-padded or
// cut). Returns the end flag: true when no record is left or the read failed.
bool read_line(int unit, std::string& line);

// Runs a program directly (no command interpreter): argv[0] is looked up on
// PATH, the child shares the console and is waited for without a time limit.
// Returns its exit code (0..255), 128 + n for a child ended by signal n, as a
// shell reports it, command_not_started when no program could be started
// (none of that name, not executable, no argv[0]) and command_lost when the
// child was started but its end could not be waited for.
inline constexpr int command_not_started = -1;
inline constexpr int command_lost = -2;
int run_command(const std::vector<std::string>& argv);

// Renames `old_name` to `new_name` (trailing blanks removed), replacing an
// existing `new_name`. Returns 0 or the platform's error number.
int rename_file(const std::string& old_name, const std::string& new_name);

// Text operations on fixed-length texts.
std::string trim(std::string_view s);            // without trailing blanks
std::string adjustl(std::string_view s);         // leading blanks moved to the end
std::string fixed_text(std::string_view s, std::size_t len);  // cut or blank-padded
std::string int_text(long long v);               // digits, "-" first, no blanks
// A real of a message as a free-format record writes it, without its blanks
// (-7.00000000000000, 0.000000000000000E+000, NaN).
std::string real_text(double x);
// A real of a message: up to 15 significant digits, no blanks (0.05, -7,
// 1004.5, 1e-20; NaN and Infinity as the records write them).
std::string number_text(double x);

// The form of a double in a free-format record (24 characters) and of an
// integer (12 characters); exposed for the writers that build records by hand.
std::string free_double(double x);
std::string free_int(int v);

// Closes every open unit with what was written (used by the failure paths and
// at the end of the run); a file written whole that was not closed by its
// routine keeps its earlier contents.
void close_all_units();

// Connects each of the standard descriptors 0, 1 and 2 that is closed to the
// null device, so that no file the program opens can take its place and
// receive the screen's lines or the failure messages.
void connect_standard_streams();

}  // namespace kalnoz
