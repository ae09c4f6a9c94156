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

template <class... Ts>
void write_free(int unit, const Ts&... items) {
    write_free_items(unit, {OutItem(items)...});
}
template <class... Ts>
void write_script(int unit, const Ts&... items) {
    write_script_items(unit, {OutItem(items)...});
}

}  // namespace kalnoz
