// Free-format output statements: numbers in fields of fixed width and texts.
#pragma once

#include <initializer_list>

#include "common/output_item.hpp"

namespace kalnoz {

// One free-format output statement (records of at most 80 characters).
void write_free_items(int unit, std::initializer_list<OutItem> items);
// One script record: one blank, then the items joined by the free-format field
// rules, all in one record whatever its length (gnuplot script lines and the
// template copy).
void write_script_items(int unit, std::initializer_list<OutItem> items);

// Results in finite numbers only: while on, a statement that would write a
// not-a-number or an infinity to a file stops the run (stop_run) before that
// record is written, with one line that names the file, the record's number in
// the file and the record's text. The console is not held to it. The end of a
// run turns it on for its result files; the progress lines of the pseudo-time
// loop, which show a diverging run's not-a-number before its stop, are written
// without it.
void set_finite_figures_only(bool on);

namespace records_detail {
// The writers' part of it: a number that is not finite placed in the record
// being built, and the end of that record on `unit`, just before it is written.
void note_non_finite(double x);
void check_record(int unit);
}  // namespace records_detail

template <class... Ts>
void write_free(int unit, const Ts&... items) {
    write_free_items(unit, {OutItem(items)...});
}
template <class... Ts>
void write_script(int unit, const Ts&... items) {
    write_script_items(unit, {OutItem(items)...});
}

}  // namespace kalnoz
