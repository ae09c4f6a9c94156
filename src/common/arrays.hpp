// One-based arrays over contiguous storage, as the formulas of the solver are
// written: field, face, corner, row and column arrays are `Field`s indexed by
// np = nx*(j-1) + i; coefficient matrices are column-major (nxy, k) `Matrix`es.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kalnoz {

// Volume index of (i, j), one-based, i varying fastest.
inline constexpr int npij(int nx, int i, int j) { return nx * (j - 1) + i; }

// Columns of the nine-diagonal systems (au, av, aT).
namespace c9 {
inline constexpr int SW = 1, S = 2, SE = 3, W = 4, P = 5, E = 6, NW = 7, N = 8, NE = 9;
}
// Columns of the five-diagonal pressure-correction system (apl).
namespace c5 {
inline constexpr int S = 1, W = 2, P = 3, E = 4, N = 5;
}

// A one-dimensional array of doubles with lower bound 1.
struct Field {
    std::vector<double> d;

    Field() = default;
    explicit Field(int n, double v = 0.0) : d(n > 0 ? static_cast<std::size_t>(n) : 0, v) {}

    double& operator()(int i) { return d[static_cast<std::size_t>(i - 1)]; }
    double operator()(int i) const { return d[static_cast<std::size_t>(i - 1)]; }
    int size() const { return static_cast<int>(d.size()); }
    double* data() { return d.data(); }
    const double* data() const { return d.data(); }
    void fill(double v) { d.assign(d.size(), v); }
};

// A two-dimensional array (m, n) of doubles, lower bounds 1, element (i, k)
// at position i + m*(k-1): column k of a coefficient matrix is one diagonal.
struct Matrix {
    std::vector<double> d;
    int m = 0;
    int n = 0;

    Matrix() = default;
    Matrix(int rows, int cols, double v = 0.0)
        : d(static_cast<std::size_t>(rows > 0 ? rows : 0) * static_cast<std::size_t>(cols > 0 ? cols : 0), v),
          m(rows > 0 ? rows : 0), n(cols > 0 ? cols : 0) {}

    double& operator()(int i, int k) {
        return d[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(m) * static_cast<std::size_t>(k - 1)];
    }
    double operator()(int i, int k) const {
        return d[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(m) * static_cast<std::size_t>(k - 1)];
    }
    double* data() { return d.data(); }
    const double* data() const { return d.data(); }
    void fill(double v) { d.assign(d.size(), v); }
};

// A one-dimensional array of 32-bit integers with lower bound 1 (band pivots).
struct IntArray {
    std::vector<std::int32_t> d;

    IntArray() = default;
    explicit IntArray(int n) : d(n > 0 ? static_cast<std::size_t>(n) : 0, 0) {}

    std::int32_t& operator()(int i) { return d[static_cast<std::size_t>(i - 1)]; }
    std::int32_t operator()(int i) const { return d[static_cast<std::size_t>(i - 1)]; }
    int size() const { return static_cast<int>(d.size()); }
    std::int32_t* data() { return d.data(); }
};

}  // namespace kalnoz
