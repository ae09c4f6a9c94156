// Free-format input statements, the look-ahead of one, and whole-line input.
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

// The blanks that the free-format read skips around values; a comma or a
// slash separates values too.
inline constexpr std::string_view record_blanks = " \t";

// What one free-format statement took from its unit: the records it read,
// blank ones included, the last of them whole (without its line end), and how
// many items received a value (each element of an array counts). An item
// passed by a null value, by a repeat of null values ("r*") or after a "/"
// keeps its value and is not counted.
struct FreeTaken {
    int records = 0;
    std::size_t given = 0;
    std::string last_record;
};

// One free-format input statement; with `taken`, what it took is told there.
void read_free_items(int unit, std::initializer_list<InItem> items, FreeTaken* taken = nullptr);

template <class... Ts>
void read_free(int unit, Ts&&... items) {
    read_free_items(unit, {InItem(items)...});
}

// The statement of read_free, telling what it took in `taken`.
template <class... Ts>
void read_free_taken(FreeTaken& taken, int unit, Ts&&... items) {
    read_free_items(unit, {InItem(items)...}, &taken);
}

// The conversions of the free-format read, for the text of one value as a
// record holds it (without the blanks around it): `v` gets what a read of an
// integer or a real item gives on that text ("2.0-2" is 0.02, "1d3" 1000).
// They return false, and leave `v`, where that read would end the run. Like
// the read, free_real_text takes NaN and the infinities; on a unit marked by
// refuse_non_finite the read also fails where `v` is not finite.
bool free_int_text(std::string_view text, int& v);
bool free_real_text(std::string_view text, double& v);

// What a free-format read of `count` numeric items would take from the records
// after the unit's position, which is left as it was: the records it would
// read, whole (without their line end), and the text of the value that each
// item would get, empty for one that keeps its value (a null value, or one
// after a "/"). `past_end` tells that the file ends before the read is done,
// where the read would fail with 24; it is the only failure the scan reports.
// Values are not converted, so whether they read as numbers is left to the
// read, and so is any other failure: a repeat count the read refuses, a record
// that cannot be read, a unit not open, not readable (written whole) or not
// positioned (a pipe) end the scan with `past_end` false, `records` holding the
// records read before (possibly none), and the read reports the failure with
// its own number.
struct ReadAhead {
    std::vector<std::string> records;
    std::vector<std::string> values;
    bool past_end = false;
};
ReadAhead values_ahead(int unit, int count);

// Whether a record holds nothing but record blanks; the record's text without
// the record blanks around it.
bool blank_record(std::string_view record);
std::string without_blanks(std::string_view record);
// Whether a record holds nothing but record blanks and the CRs of line ends
// that the read left in it (a last record ending CR without LF, or one ending
// CR CR LF); the record as a message shows it, without those CRs, which the
// screen would act on, and without the blanks around it.
bool blanks_and_crs_only(std::string_view record);
std::string shown_record(std::string_view record);
// The record of a look-ahead where the read finds its first value or
// separator: the first that is not blank, or else the last (0 when it read
// none).
std::size_t first_held(const ReadAhead& a);

// Reads the next record whole into `line` (1000 characters, blank-padded or
// cut). Returns the end flag: true when no record is left or the read failed.
bool read_line(int unit, std::string& line);

}  // namespace kalnoz
