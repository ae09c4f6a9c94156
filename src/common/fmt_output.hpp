// Formatted output statements: the items placed under a layout.
#pragma once

#include <initializer_list>
#include <string_view>

#include "common/output_item.hpp"

namespace kalnoz {

// One formatted output statement under `layout`, e.g. "(I7,5(TR1,ES23.15))".
// Each distinct layout is parsed once and cached.
void write_fmt_items(int unit, std::string_view layout, std::initializer_list<OutItem> items);

template <class... Ts>
void write_fmt(int unit, std::string_view layout, const Ts&... items) {
    write_fmt_items(unit, layout, {OutItem(items)...});
}

}  // namespace kalnoz
