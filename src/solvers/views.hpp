// One-based views of a field or of one column of a coefficient or factor
// matrix, as plain pointers for the sweeps: v(np) is element np.
#pragma once

#include <cstddef>
#include <new>

#include "common/arrays.hpp"
#include "common/failures.hpp"

namespace kalnoz {

struct CView {
    const double* p;
    double operator()(int np) const { return p[np - 1]; }
};

struct MView {
    double* p;
    double& operator()(int np) const { return p[np - 1]; }
};

inline CView cview(const Field& f) { return {f.data()}; }
inline MView mview(Field& f) { return {f.data()}; }
inline CView cview(const Matrix& a, int k) {
    return {a.data() + static_cast<std::size_t>(a.m) * static_cast<std::size_t>(k - 1)};
}
inline MView mview(Matrix& a, int k) {
    return {a.data() + static_cast<std::size_t>(a.m) * static_cast<std::size_t>(k - 1)};
}

// Sweeps the grid row by row: `edge`(i, j) for every volume of the first and
// last rows and for the two end volumes of the other rows, and
// `inner`(n0, n1) for the run of volumes n0..n1 between those ends, whose
// neighbours all lie in the grid (no bound tests, so the loop vectorises).
template <class Edge, class Inner>
inline void sweep_rows(int nx, int ny, Edge&& edge, Inner&& inner) {
    for (int j = 1; j <= ny; ++j) {
        if (j == 1 || j == ny) {
            for (int i = 1; i <= nx; ++i) edge(i, j);
            continue;
        }
        edge(1, j);
        inner(npij(nx, 2, j), npij(nx, nx - 1, j));
        if (nx > 1) edge(nx, j);
    }
}

// The first n elements of one array of the solvers' work space. In a run it
// was reserved for the grid at start-up and is used as it is; a caller with a
// larger grid (a unit test) grows it once. A failed allocation ends the run
// with error 41.
inline double* work_space(Field& w, int n) {
    if (w.size() < n) {
        try {
            w = Field(n);
        } catch (const std::bad_alloc&) {
            alloc_failure(41);
        }
    }
    return w.data();
}

}  // namespace kalnoz
