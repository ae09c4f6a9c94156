// One output item of a free-format or formatted statement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/arrays.hpp"

namespace kalnoz {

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

}  // namespace kalnoz
