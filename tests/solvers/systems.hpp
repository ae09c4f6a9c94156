// Small hand-made linear systems in the program's storage and an independent
// dense reference (Gaussian elimination with partial pivoting) to check the
// solvers against.
#pragma once

#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/arrays.hpp"

namespace kalnoz::test {

inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct System {
    int nx = 0, ny = 0, nxy = 0;
    bool nine = true;
    Matrix a;
    Field b;
};

// Offsets of the storage columns from np, and their (di, dj) on the grid.
struct Nb {
    int k, di, dj;
};
inline std::vector<Nb> neighbours(bool nine) {
    if (nine)
        return {{c9::SW, -1, -1}, {c9::S, 0, -1}, {c9::SE, 1, -1}, {c9::W, -1, 0}, {c9::P, 0, 0},
                {c9::E, 1, 0},    {c9::NW, -1, 1}, {c9::N, 0, 1},   {c9::NE, 1, 1}};
    return {{c5::S, 0, -1}, {c5::W, -1, 0}, {c5::P, 0, 0}, {c5::E, 1, 0}, {c5::N, 0, 1}};
}
inline int kP(bool nine) { return nine ? c9::P : c5::P; }

inline bool is_real(const System& s, int i, int j) { return i > 1 && i < s.nx && j > 1 && j < s.ny; }

inline System empty_system(int nx, int ny, bool nine) {
    System s;
    s.nx = nx;
    s.ny = ny;
    s.nxy = nx * ny;
    s.nine = nine;
    s.a = Matrix(s.nxy, nine ? 9 : 5);
    s.b = Field(s.nxy);
    return s;
}

// A diagonally dominant random row: main neighbours in -[0.2, 1], diagonal
// neighbours in [-0.15, 0.15], aP = (sum of |aK|) * [1.1, 1.5], b in [-1, 1].
inline void random_row(System& s, int np, std::mt19937& g) {
    std::uniform_real_distribution<double> main(0.2, 1.0), diag(-0.15, 0.15), dom(1.1, 1.5), src(-1.0, 1.0);
    double sum = 0.0;
    for (const Nb& n : neighbours(s.nine)) {
        if (n.k == kP(s.nine)) continue;
        const double v = (n.di != 0 && n.dj != 0) ? diag(g) : -main(g);
        s.a(np, n.k) = v;
        sum += std::fabs(v);
    }
    s.a(np, kP(s.nine)) = sum * dom(g);
    s.b(np) = src(g);
}

// Real volumes with random dominant rows; the fictitious volumes carry boundary
// rows: aP = 1, one neighbour +1 or -1 towards the inside of the grid, b a
// random datum; the corners aP = 1 and no neighbour.
inline System boundary_system(int nx_real, int ny_real, bool nine, unsigned seed) {
    System s = empty_system(nx_real + 2, ny_real + 2, nine);
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> src(-1.0, 1.0);
    std::bernoulli_distribution flip(0.5);
    const int kS = nine ? c9::S : c5::S, kW = nine ? c9::W : c5::W, kE = nine ? c9::E : c5::E,
              kN = nine ? c9::N : c5::N;
    for (int j = 1; j <= s.ny; ++j)
        for (int i = 1; i <= s.nx; ++i) {
            const int np = npij(s.nx, i, j);
            if (is_real(s, i, j)) {
                random_row(s, np, g);
                continue;
            }
            s.a(np, kP(nine)) = 1.0;
            s.b(np) = src(g);
            const double sign = flip(g) ? 1.0 : -1.0;
            const bool corner = (i == 1 || i == s.nx) && (j == 1 || j == s.ny);
            if (corner) continue;
            if (i == 1) s.a(np, kE) = sign;
            else if (i == s.nx) s.a(np, kW) = sign;
            else if (j == 1) s.a(np, kN) = sign;
            else s.a(np, kS) = sign;
        }
    return s;
}

// Every row random and dominant, fictitious ones included, with every
// coefficient set: the couplings across the ends of the grid rows are non-zero.
inline System general_system(int nx, int ny, bool nine, unsigned seed) {
    System s = empty_system(nx, ny, nine);
    std::mt19937 g(seed);
    for (int np = 1; np <= s.nxy; ++np) random_row(s, np, g);
    return s;
}

// A system to check a solver on, by name for the test listing.
struct SystemCase {
    std::string name;
    bool nine;
    bool boundary;  // boundary rows by the convention, else every row random
    int nx, ny;     // real volumes for boundary systems, all volumes otherwise
};
inline void PrintTo(const SystemCase& c, std::ostream* os) { *os << c.name; }

inline System make_system(const SystemCase& c, unsigned seed) {
    return c.boundary ? boundary_system(c.nx, c.ny, c.nine, seed) : general_system(c.nx, c.ny, c.nine, seed);
}

// Boundary systems of 6 x 5 and 12 x 7 real volumes, a general 8 x 7 one, and
// boundary systems with a single real column and a single real row, each with
// nine and five diagonals.
inline std::vector<SystemCase> system_cases() {
    std::vector<SystemCase> cases;
    for (bool nine : {true, false}) {
        const std::string kind = nine ? "nine_" : "five_";
        cases.push_back({kind + "boundary_6x5", nine, true, 6, 5});
        cases.push_back({kind + "boundary_12x7", nine, true, 12, 7});
        cases.push_back({kind + "general_8x7", nine, false, 8, 7});
        cases.push_back({kind + "single_real_column", nine, true, 1, 5});
        cases.push_back({kind + "single_real_row", nine, true, 6, 1});
    }
    return cases;
}

// Dense row-major matrix of the system. With grid_only, couplings to neighbours
// outside the grid (by i and j) are dropped; otherwise every coefficient whose
// linear index m = np + offset lies in 1..nxy is kept, as a band matrix has it.
inline std::vector<double> dense(const System& s, bool grid_only) {
    std::vector<double> A(static_cast<std::size_t>(s.nxy) * s.nxy, 0.0);
    for (int j = 1; j <= s.ny; ++j)
        for (int i = 1; i <= s.nx; ++i) {
            const int np = npij(s.nx, i, j);
            for (const Nb& n : neighbours(s.nine)) {
                const int ii = i + n.di, jj = j + n.dj;
                const int m = np + n.di + s.nx * n.dj;
                if (grid_only && (ii < 1 || ii > s.nx || jj < 1 || jj > s.ny)) continue;
                if (m < 1 || m > s.nxy) continue;
                A[static_cast<std::size_t>(np - 1) * s.nxy + (m - 1)] += s.a(np, n.k);
            }
        }
    return A;
}

// Solves A x = b by Gaussian elimination with partial pivoting.
inline std::vector<double> dense_solve(std::vector<double> A, std::vector<double> b) {
    const int n = static_cast<int>(b.size());
    auto at = [&](int r, int c) -> double& { return A[static_cast<std::size_t>(r) * n + c]; };
    for (int k = 0; k < n; ++k) {
        int p = k;
        for (int r = k + 1; r < n; ++r)
            if (std::fabs(at(r, k)) > std::fabs(at(p, k))) p = r;
        if (at(p, k) == 0.0) throw std::runtime_error("dense_solve: singular matrix");
        if (p != k) {
            for (int c = 0; c < n; ++c) std::swap(at(k, c), at(p, c));
            std::swap(b[k], b[p]);
        }
        for (int r = k + 1; r < n; ++r) {
            const double f = at(r, k) / at(k, k);
            if (f == 0.0) continue;
            for (int c = k; c < n; ++c) at(r, c) -= f * at(k, c);
            b[r] -= f * b[k];
        }
    }
    std::vector<double> x(n);
    for (int k = n - 1; k >= 0; --k) {
        double t = b[k];
        for (int c = k + 1; c < n; ++c) t -= at(k, c) * x[c];
        x[k] = t / at(k, k);
    }
    return x;
}

inline std::vector<double> to_vector(const Field& f) { return f.d; }
inline Field to_field(const std::vector<double>& v) {
    Field f(static_cast<int>(v.size()));
    f.d = v;
    return f;
}

// Solution of the system by the dense reference (couplings by linear index).
inline std::vector<double> reference_solution(const System& s, bool grid_only = false) {
    return dense_solve(dense(s, grid_only), s.b.d);
}

// Largest |x - y| relative to the largest |y| (or 1).
inline double max_rel_diff(const std::vector<double>& x, const std::vector<double>& y) {
    double d = 0.0, m = 1.0;
    for (std::size_t k = 0; k < y.size(); ++k) {
        d = std::max(d, std::fabs(x[k] - y[k]));
        m = std::max(m, std::fabs(y[k]));
    }
    return d / m;
}

}  // namespace kalnoz::test
