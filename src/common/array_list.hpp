// Lists of arrays that a subsystem creates at once: each entry names a member
// array of the subsystem's struct and its extents over the grid, and one walk
// of the list counts, creates or zeroes them all, so that what the memory check
// counts is what is allocated.
#pragma once

#include <climits>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "common/arrays.hpp"
#include "common/failures.hpp"

namespace kalnoz {

// The grid sizes the extents are counted from (fictitious volumes included):
// nx, ny and the volume count nxy, all in 64 bits.
struct ArraySizes {
    long long nx = 0, ny = 0, nxy = 0;
};

// Sizes of an nx by ny grid, nxy = nx*ny taken in 64 bits.
inline constexpr ArraySizes grid_sizes(int nx, int ny) {
    return {nx, ny, static_cast<long long>(nx) * ny};
}

// One extent of an array, linear in the grid sizes: xy*nxy + x*nx + y*ny + c
// elements (one per volume, per column, per row, a fixed count, or a mix).
struct Extent {
    int xy = 0, x = 0, y = 0, c = 0;
};

namespace ext {
inline constexpr Extent one{0, 0, 0, 1}, nx{0, 1, 0, 0}, ny{0, 0, 1, 0}, nxy{1, 0, 0, 0};
// A fixed number k of coefficient columns.
inline constexpr Extent cols(int k) { return {0, 0, 0, k}; }
}  // namespace ext

// One array of the struct Owner with its extents (rows, columns): exactly one
// of the three members is set, and a one-dimensional array has columns = one.
template <class Owner>
struct ArrayEntry {
    Field Owner::*f = nullptr;
    Matrix Owner::*a = nullptr;
    IntArray Owner::*ip = nullptr;
    Extent m = ext::one, n = ext::one;
};

template <class Owner>
constexpr ArrayEntry<Owner> field_entry(Field Owner::*f, Extent n) {
    return {f, nullptr, nullptr, n, ext::one};
}
template <class Owner>
constexpr ArrayEntry<Owner> matrix_entry(Matrix Owner::*a, Extent m, Extent n) {
    return {nullptr, a, nullptr, m, n};
}
template <class Owner>
constexpr ArrayEntry<Owner> ints_entry(IntArray Owner::*ip, Extent n) {
    return {nullptr, nullptr, ip, n, ext::one};
}

// The sum of two byte counts, -1 when either is -1 or the sum does not fit in
// 64 bits.
inline long long add_bytes(long long a, long long b) {
    long long s = 0;
    return a < 0 || b < 0 || __builtin_add_overflow(a, b, &s) ? -1 : s;
}

// Elements along the extent, 0 for a non-positive count, -1 when the count
// does not fit in 64 bits.
inline long long extent_count(const Extent& e, const ArraySizes& g) {
    long long n = e.c, t = 0;
    const bool over = __builtin_mul_overflow(g.nxy, e.xy, &t) || __builtin_add_overflow(n, t, &n) ||
                      __builtin_mul_overflow(g.nx, e.x, &t) || __builtin_add_overflow(n, t, &n) ||
                      __builtin_mul_overflow(g.ny, e.y, &t) || __builtin_add_overflow(n, t, &n);
    if (over) return -1;
    return n > 0 ? n : 0;
}

// Bytes of every array of the list for the sizes; -1 when the count does not
// fit in 64 bits.
template <class List>
long long list_bytes(const List& list, const ArraySizes& g) {
    long long bytes = 0;
    for (const auto& e : list) {
        const long long m = extent_count(e.m, g), n = extent_count(e.n, g);
        const long long size = static_cast<long long>(e.ip != nullptr ? sizeof(std::int32_t) : sizeof(double));
        long long b = 0;
        if (m < 0 || n < 0 || __builtin_mul_overflow(m, n, &b) || __builtin_mul_overflow(b, size, &b)) return -1;
        bytes = add_bytes(bytes, b);
    }
    return bytes;
}

// Whether every extent of the list is a 32-bit count, as the arrays' one-based
// int indices need.
template <class List>
bool list_fits_index(const List& list, const ArraySizes& g) {
    for (const auto& e : list) {
        const long long m = extent_count(e.m, g), n = extent_count(e.n, g);
        if (m < 0 || n < 0 || m > INT_MAX || n > INT_MAX) return false;
    }
    return true;
}

// Creates every array of the list in o, filled with zeros. A count beyond the
// 32-bit index ends the run with error 179, as does a byte count beyond what
// the platform can address; a refused allocation ends it with error 41.
template <class List, class Owner>
void allocate_list(const List& list, const ArraySizes& g, Owner& o) {
    if (!list_fits_index(list, g)) alloc_failure(179);
    try {
        for (const auto& e : list) {
            const int m = static_cast<int>(extent_count(e.m, g)), n = static_cast<int>(extent_count(e.n, g));
            if (e.f != nullptr) o.*e.f = Field(m);
            else if (e.a != nullptr) o.*e.a = Matrix(m, n);
            else o.*e.ip = IntArray(m);
        }
    } catch (const std::length_error&) {
        alloc_failure(179);
    } catch (const std::bad_alloc&) {
        alloc_failure(41);
    }
}

// Sets every element of every array of doubles of the list to 0.0; integer
// arrays keep their values.
template <class List, class Owner>
void zero_list(const List& list, Owner& o) {
    for (const auto& e : list) {
        if (e.f != nullptr) (o.*e.f).fill(0.0);
        else if (e.a != nullptr) (o.*e.a).fill(0.0);
    }
}

}  // namespace kalnoz
