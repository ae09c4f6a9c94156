// What the record files of common/ share: the table of open units, the record
// being built by a writer, and the moves of one record to or from a unit.
// Internal to common/; the rest of the program includes the public headers.
#pragma once

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "common/units.hpp"

namespace kalnoz::records_detail {

// One open file. Writes go through a stdio buffer. A file rewritten from its
// start is cut at its first record, so that whatever stops the program later
// leaves nothing of the old contents behind the new records. A file written
// whole goes to a temporary file beside it (`tmp`), which takes its name only
// when the unit is closed.
struct Unit {
    FILE* f = nullptr;
    std::string name;
    std::string tmp;  // temporary file of a file written whole, else empty
    bool can_read = true;
    bool can_write = true;
    bool written = false;
    bool cut_pending = false;  // opened without append, nothing written yet
    bool finite_only = false;  // a not-a-number or infinite value read is error 64
    enum { None, Reading, Writing } last = None;
    char* line = nullptr;  // record buffer of getline
    std::size_t cap = 0;
};

extern std::map<int, Unit> units;

// The record being built by a writer; kept between statements so that a
// write in the pseudo-time loop does not allocate.
extern std::string rec;

Unit* find_unit(int unit);

// Writes `rec` followed by CR LF as one record on `unit`.
void put_record(int unit);

// The console shows each statement at once (the progress lines, and the
// message before the program waits for the keyboard).
void end_statement(int unit);

// Reads the next record of `unit` into `out` (LF removed, one CR before it
// dropped). Returns 0, or at the end of the file -1, or the failure's number
// (39 a failed read, 9 a file the platform lets us only write); a record
// buffer that cannot be had ends the run with error 41.
int get_record(int unit, std::string_view& out, const char** name);

// Number texts (number_texts.cpp): `text` right-justified in w columns, the
// text of a special value, and the free-format fields of a double (24
// characters) and of an integer (12), appended to `s`.
void right_justify(std::string& s, std::string_view text, std::size_t w);
const char* special_text(double x);
void append_free_double(std::string& s, double x);
void append_free_int(std::string& s, int v);

}  // namespace kalnoz::records_detail
