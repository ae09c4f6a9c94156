#include "solvers/band.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

extern "C" void dgbsv_(const int* n, const int* kl, const int* ku, const int* nrhs, double* ab, const int* ldab,
                       int* ipiv, double* b, const int* ldb, int* info);

namespace kalnoz {

namespace {

struct Coupling {
    int k;    // storage column of the neighbour in a
    int off;  // offset of its index from np
};

// Stores the matrix in the LAPACK general band layout, A(r, c) at
// ab(kl + ku + 1 + r - c, c) with kl = ku, rows 1..kl left zero for the fill-in
// of the factorisation, then solves with DGBSV.
template <std::size_t K>
void solve_band(int nx, int ny, int kl, const std::array<Coupling, K>& band, Matrix& ab, IntArray& ipiv,
                const Matrix& a, const Field& b, Field& phi) {
    const int n = nx * ny;
    const int ku = kl;
    const int ldab = 2 * kl + ku + 1;
    const int nrhs = 1;
    int info = 0;

    std::fill(ab.d.begin(), ab.d.end(), 0.0);
    double* const abp = ab.data();
    for (const Coupling& c : band) {
        const double* const ak = a.data() + static_cast<std::size_t>(a.m) * static_cast<std::size_t>(c.k - 1);
        const int row = 2 * kl + 1 - c.off;  // band row of this diagonal
        // Rows np whose neighbour m = np + off lies within 1..n; the couplings
        // across the ends of the grid rows fall inside and are stored too.
        const int np0 = std::max(1, 1 - c.off), np1 = std::min(n, n - c.off);
        for (int np = np0; np <= np1; ++np) {
            const int m = np + c.off;
            abp[static_cast<std::size_t>(row - 1) + static_cast<std::size_t>(ldab) * static_cast<std::size_t>(m - 1)] =
                ak[np - 1];
        }
    }
    std::copy(b.d.begin(), b.d.begin() + n, phi.d.begin());
    dgbsv_(&n, &kl, &ku, &nrhs, abp, &ldab, ipiv.data(), phi.data(), &n, &info);
}

}  // namespace

void solve_band5(int nx, int ny, Matrix& ab5, IntArray& ipiv, const Matrix& apl, const Field& bp, Field& pl) {
    const std::array<Coupling, 5> band{{{c5::S, -nx}, {c5::W, -1}, {c5::P, 0}, {c5::E, 1}, {c5::N, nx}}};
    solve_band(nx, ny, nx, band, ab5, ipiv, apl, bp, pl);
}

void solve_band9(int nx, int ny, Matrix& ab9, IntArray& ipiv, const Matrix& a, const Field& b, Field& phi) {
    const std::array<Coupling, 9> band{{{c9::SW, -nx - 1},
                                        {c9::S, -nx},
                                        {c9::SE, -nx + 1},
                                        {c9::W, -1},
                                        {c9::P, 0},
                                        {c9::E, 1},
                                        {c9::NW, nx - 1},
                                        {c9::N, nx},
                                        {c9::NE, nx + 1}}};
    solve_band(nx, ny, nx + 1, band, ab9, ipiv, a, b, phi);
}

}  // namespace kalnoz
