// Shared fixture of the pressure-velocity coupling and energy tests: the skewed
// reference grid of tests/data/coupling_inputs.txt with the values that
// tests/data/coupling_reference.py computed for it, a uniform planar grid for
// hand-worked cases, and checks that a routine wrote exactly what it should.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/arrays.hpp"

namespace kalnoz::coupling_test {

// Stored in every output element before a call: an element that still holds it
// afterwards was not written.
inline constexpr double kUntouched = -777.25;

// Every array of one case, by the program's names.
struct Case {
    int nx = 0;
    int ny = 0;
    std::map<std::string, double> scalar;
    std::map<std::string, Field> field;
    std::map<std::string, Matrix> matrix;

    int nxy() const { return nx * ny; }

    // The named field; a field not yet present is created, zeroed.
    Field& f(const std::string& name) {
        auto it = field.find(name);
        if (it == field.end()) it = field.emplace(name, Field(nxy())).first;
        return it->second;
    }
    // The named nine-diagonal (or, with cols = 5, five-diagonal) matrix.
    Matrix& m(const std::string& name, int cols = 9) {
        auto it = matrix.find(name);
        if (it == matrix.end()) it = matrix.emplace(name, Matrix(nxy(), cols)).first;
        return it->second;
    }
    double s(const std::string& name) const { return scalar.at(name); }
};

inline std::string data_path(const std::string& name) { return std::string(KALNOZ_SOURCE_DIR) + "/tests/data/" + name; }

// The skewed axisymmetric grid of 6 x 5 volumes and its flow fields, written by
// coupling_reference.py (every value round-trips exactly).
inline Case load_reference_inputs() {
    std::ifstream in(data_path("coupling_inputs.txt"));
    if (!in) throw std::runtime_error("cannot open coupling_inputs.txt");
    Case c;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string kind, name;
        ls >> kind;
        if (kind == "size") {
            ls >> c.nx >> c.ny;
        } else if (kind == "scalar") {
            ls >> name >> c.scalar[name];
        } else if (kind == "field") {
            int n = 0;
            ls >> name >> n;
            Field f(n);
            for (int k = 1; k <= n; ++k) {
                std::string v;
                ls >> v;
                f(k) = std::stod(v);
            }
            c.field[name] = f;
        } else if (kind == "matrix") {
            int rows = 0, cols = 0;
            ls >> name >> rows >> cols;
            Matrix a(rows, cols);
            for (int k = 1; k <= cols; ++k) {
                for (int r = 1; r <= rows; ++r) {
                    std::string v;
                    ls >> v;
                    a(r, k) = std::stod(v);
                }
            }
            c.matrix[name] = a;
        }
        if (!ls) throw std::runtime_error("bad record in coupling_inputs.txt: " + line.substr(0, 40));
    }
    if (c.nx <= 0) throw std::runtime_error("coupling_inputs.txt holds no size record");
    return c;
}

// One expected element: field element np, or matrix element (np, col).
struct Entry {
    int np;
    int col;
    double value;
};

// The values computed by coupling_reference.py, keyed by "case array".
inline const std::map<std::string, std::vector<Entry>>& reference_values() {
    static const std::map<std::string, std::vector<Entry>> table = [] {
        std::map<std::string, std::vector<Entry>> t;
        std::ifstream in(data_path("coupling_expected.txt"));
        if (!in) throw std::runtime_error("cannot open coupling_expected.txt");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream ls(line);
            std::string kind, cs, name, v;
            Entry e{0, 0, 0.0};
            ls >> kind >> cs >> name >> e.np;
            if (kind == "matrix") ls >> e.col;
            ls >> v;
            e.value = std::stod(v);
            t[cs + " " + name].push_back(e);
        }
        return t;
    }();
    return table;
}

inline const std::vector<Entry>& reference(const std::string& cs, const std::string& array) {
    const auto& t = reference_values();
    auto it = t.find(cs + " " + array);
    if (it == t.end()) throw std::runtime_error("no reference values for " + cs + " " + array);
    return it->second;
}

// Tolerance of a computed value against the reference: the script evaluates the
// same formulas in the same order, so only rounding may differ; 1e-12 relative,
// with a floor of 1e-14 of the array's largest value for sums that cancel.
inline double reference_tolerance(double want, double scale) { return 1e-12 * std::fabs(want) + 1e-14 * scale; }

inline double largest(const std::vector<Entry>& want) {
    double s = 0.0;
    for (const auto& e : want) s = std::max(s, std::fabs(e.value));
    return s;
}

// got holds the reference values at the listed elements and kUntouched at every
// other element of the array.
inline void expect_reference(const Field& got, const std::vector<Entry>& want, const std::string& what) {
    const double scale = largest(want);
    std::vector<bool> listed(static_cast<std::size_t>(got.size()) + 1, false);
    for (const auto& e : want) {
        listed[static_cast<std::size_t>(e.np)] = true;
        EXPECT_NEAR(got(e.np), e.value, reference_tolerance(e.value, scale)) << what << " at np = " << e.np;
    }
    for (int np = 1; np <= got.size(); ++np) {
        if (!listed[static_cast<std::size_t>(np)]) {
            EXPECT_EQ(got(np), kUntouched) << what << " written at np = " << np;
        }
    }
}

inline void expect_reference(const Matrix& got, const std::vector<Entry>& want, const std::string& what) {
    const double scale = largest(want);
    std::vector<bool> listed(got.d.size(), false);
    for (const auto& e : want) {
        listed[static_cast<std::size_t>(e.np - 1 + got.m * (e.col - 1))] = true;
        EXPECT_NEAR(got(e.np, e.col), e.value, reference_tolerance(e.value, scale))
            << what << " at (" << e.np << ", " << e.col << ")";
    }
    for (int k = 1; k <= got.n; ++k) {
        for (int np = 1; np <= got.m; ++np) {
            if (!listed[static_cast<std::size_t>(np - 1 + got.m * (k - 1))]) {
                EXPECT_EQ(got(np, k), kUntouched) << what << " written at (" << np << ", " << k << ")";
            }
        }
    }
}

// Element np of got was written exactly where written(i, j) holds, and holds
// kUntouched everywhere else.
inline void expect_written_where(const Field& got, int nx, int ny, const std::function<bool(int, int)>& written,
                                 const std::string& what) {
    for (int j = 1; j <= ny; ++j) {
        for (int i = 1; i <= nx; ++i) {
            const double v = got(npij(nx, i, j));
            if (written(i, j)) {
                EXPECT_NE(v, kUntouched) << what << " not written at (" << i << ", " << j << ")";
            } else {
                EXPECT_EQ(v, kUntouched) << what << " written at (" << i << ", " << j << ")";
            }
        }
    }
}

// Grid sizes of a parameterised case, fictitious volumes included.
struct SizeCase {
    int nx, ny;
};

inline void PrintTo(const SizeCase& s, std::ostream* os) { *os << s.nx << " x " << s.ny; }

inline std::string size_name(const ::testing::TestParamInfo<SizeCase>& info) {
    return std::to_string(info.param.nx) + "x" + std::to_string(info.param.ny);
}

inline bool real_volume(int nx, int ny, int i, int j) { return i >= 2 && i <= nx - 1 && j >= 2 && j <= ny - 1; }

// A planar rectangle of (nx-2) x (ny-2) real volumes of dx by dy: the metrics,
// Jacobians and radii of a uniform grid in every element.
inline Case uniform_case(int nx, int ny, double dx, double dy) {
    Case c;
    c.nx = nx;
    c.ny = ny;
    const double J = 1.0 / (dx * dy);
    const std::map<std::string, double> values = {
        {"xe", 0.0},  {"ye", dy},  {"xke", dx},         {"yke", 0.0},        {"xk", dx},     {"yk", 0.0},
        {"xen", 0.0}, {"yen", dy}, {"alphae", dy * dy}, {"gamman", dx * dx}, {"betae", 0.0}, {"betan", 0.0},
        {"Je", J},    {"Jn", J},   {"Jp", J},           {"re", 1.0},         {"rn", 1.0},    {"rp", 1.0}};
    for (const auto& [name, v] : values) c.f(name).fill(v);
    return c;
}

// Every element of every listed field set to v (outputs before a call).
inline void fill_all(Case& c, std::initializer_list<const char*> names, double v) {
    for (const char* n : names) c.f(n).fill(v);
}

}  // namespace kalnoz::coupling_test
