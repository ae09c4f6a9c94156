// One-based views of a field or of one column of a coefficient or factor
// matrix, as plain pointers for the sweeps: v(np) is element np.
#pragma once

#include <cstddef>
#include <memory>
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

// Work space of n doubles that lives for one call of a solver; a failed
// allocation ends the run with error 41.
inline std::unique_ptr<double[]> work_array(int n) {
    try {
        return std::make_unique_for_overwrite<double[]>(static_cast<std::size_t>(n > 0 ? n : 0));
    } catch (const std::bad_alloc&) {
        alloc_failure(41);
    }
}

}  // namespace kalnoz
