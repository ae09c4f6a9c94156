#include "solvers/gauss_seidel.hpp"

#include <algorithm>

#include "solvers/views.hpp"
#include "solvers/work.hpp"

namespace kalnoz {

namespace {

// The neighbour coefficients of a nine- or five-diagonal system. The sum over
// the neighbours takes the west one last: in Gauss-Seidel it carries the
// recurrence along a row, and the other terms can then be formed ahead of it.
struct Coef9 {
    CView SW, S, SE, W, P, E, NW, N, NE;
    explicit Coef9(const Matrix& a)
        : SW(cview(a, c9::SW)), S(cview(a, c9::S)), SE(cview(a, c9::SE)), W(cview(a, c9::W)), P(cview(a, c9::P)),
          E(cview(a, c9::E)), NW(cview(a, c9::NW)), N(cview(a, c9::N)), NE(cview(a, c9::NE)) {}

    // Neighbours that lie in the grid.
    double edge(CView f, int nx, int ny, int i, int j, int np) const {
        double s = 0.0;
        if (j > 1) {
            if (i > 1) s += SW(np) * f(np - nx - 1);
            s += S(np) * f(np - nx);
            if (i < nx) s += SE(np) * f(np - nx + 1);
        }
        if (i < nx) s += E(np) * f(np + 1);
        if (j < ny) {
            if (i > 1) s += NW(np) * f(np + nx - 1);
            s += N(np) * f(np + nx);
            if (i < nx) s += NE(np) * f(np + nx + 1);
        }
        if (i > 1) s += W(np) * f(np - 1);
        return s;
    }
    // All eight neighbours but the west one (a volume off the edges).
    double inner(CView f, int nx, int np) const {
        return SW(np) * f(np - nx - 1) + S(np) * f(np - nx) + SE(np) * f(np - nx + 1) + E(np) * f(np + 1) +
               NW(np) * f(np + nx - 1) + N(np) * f(np + nx) + NE(np) * f(np + nx + 1);
    }
};

struct Coef5 {
    CView S, W, P, E, N;
    explicit Coef5(const Matrix& a)
        : S(cview(a, c5::S)), W(cview(a, c5::W)), P(cview(a, c5::P)), E(cview(a, c5::E)), N(cview(a, c5::N)) {}

    double edge(CView f, int nx, int ny, int i, int j, int np) const {
        double s = 0.0;
        if (j > 1) s += S(np) * f(np - nx);
        if (i < nx) s += E(np) * f(np + 1);
        if (j < ny) s += N(np) * f(np + nx);
        if (i > 1) s += W(np) * f(np - 1);
        return s;
    }
    double inner(CView f, int nx, int np) const {
        return S(np) * f(np - nx) + E(np) * f(np + 1) + N(np) * f(np + nx);
    }
};

// Reciprocals of the centre coefficients, formed once per call in rdiag.
CView reciprocals(int nxy, CView aP) {
    double* const r = work_space(solver_work().rdiag, nxy);
    for (int np = 1; np <= nxy; ++np) r[np - 1] = 1.0 / aP(np);
    return CView{r};
}

// New value of a visited volume: -(sum - b)*rdiag, or -(sum - b)/aP when no
// reciprocals are kept.
template <bool recip>
inline double update(double s, double b, CView rdiag, CView aP, int np) {
    if constexpr (recip) return -(s - b) * rdiag(np);
    else return -(s - b) / aP(np);
}

// One sweep in the order row 1 (i = 2..nx-1), rows 2..ny-1 (i = 1..nx), row ny
// (i = 2..nx-1), reading from src and writing to dst. For Gauss-Seidel src and
// dst are the same array.
template <bool jacobi, bool recip, class Coef>
void sweep(int nx, int ny, const Coef& a, CView b, CView rdiag, CView src, MView dst) {
    auto visit_row_edge = [&](int j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            dst(np) = update<recip>(a.edge(src, nx, ny, i, j, np), b(np), rdiag, a.P, np);
        }
    };
    visit_row_edge(1);
    for (int j = 2; j <= ny - 1; ++j) {
        int np = npij(nx, 1, j);
        dst(np) = update<recip>(a.edge(src, nx, ny, 1, j, np), b(np), rdiag, a.P, np);
        const int n0 = npij(nx, 2, j), n1 = npij(nx, nx - 1, j);
        if constexpr (jacobi) {
#pragma GCC ivdep
            for (np = n0; np <= n1; ++np) {
                const double s = a.inner(src, nx, np) + a.W(np) * src(np - 1);
                dst(np) = update<recip>(s, b(np), rdiag, a.P, np);
            }
        } else {
            double f_W = src(n0 - 1);
            for (np = n0; np <= n1; ++np) {
                const double s = a.inner(src, nx, np) + a.W(np) * f_W;
                f_W = update<recip>(s, b(np), rdiag, a.P, np);
                dst(np) = f_W;
            }
        }
        if (nx > 1) {
            np = npij(nx, nx, j);
            dst(np) = update<recip>(a.edge(src, nx, ny, nx, j, np), b(np), rdiag, a.P, np);
        }
    }
    if (ny > 1) visit_row_edge(ny);
}

template <class Coef>
void gauss_seidel(int nx, int ny, int nxy, int nitm, const Matrix& a, const Field& b, Field& phi, bool recip) {
    const Coef c(a);
    const CView r = recip ? reciprocals(nxy, c.P) : CView{nullptr};
    for (int it = 1; it <= nitm; ++it) {
        if (recip) sweep<false, true>(nx, ny, c, cview(b), r, cview(phi), mview(phi));
        else sweep<false, false>(nx, ny, c, cview(b), r, cview(phi), mview(phi));
    }
}

// The sweeps alternate between phi and phi_new, which starts as a copy of phi so
// that the corners, never visited, agree in both; the result is copied back
// when the last sweep wrote phi_new.
template <class Coef>
void jacobi(int nx, int ny, int nxy, int nitm, const Matrix& a, const Field& b, Field& phi) {
    const Coef c(a);
    const CView r = reciprocals(nxy, c.P);
    double* const old_values = phi.data();
    double* const new_values = work_space(solver_work().phi_new, nxy);
    std::copy(old_values, old_values + std::max(nxy, 0), new_values);
    double* src = old_values;
    double* dst = new_values;
    for (int it = 1; it <= nitm; ++it) {
        sweep<true, true>(nx, ny, c, cview(b), r, CView{src}, MView{dst});
        std::swap(src, dst);
    }
    if (src != old_values) std::copy(src, src + std::max(nxy, 0), old_values);
}

}  // namespace

void solve_gauss_seidel9(int nx, int ny, int nxy, int nitm, const Matrix& a, const Field& b, Field& phi) {
    gauss_seidel<Coef9>(nx, ny, nxy, nitm, a, b, phi, true);
}

void solve_jacobi9(int nx, int ny, int nxy, int nitm, const Matrix& a, const Field& b, Field& phi) {
    jacobi<Coef9>(nx, ny, nxy, nitm, a, b, phi);
}

void solve_gauss_seidel5(int nx, int ny, int nxy, int nitm, const Matrix& a, const Field& b, Field& phi) {
    gauss_seidel<Coef5>(nx, ny, nxy, nitm, a, b, phi, false);
}

void solve_jacobi5(int nx, int ny, int nxy, int nitm, const Matrix& a, const Field& b, Field& phi) {
    jacobi<Coef5>(nx, ny, nxy, nitm, a, b, phi);
}

}  // namespace kalnoz
