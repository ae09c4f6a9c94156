// MSI factorisations and correction steps, checked against the conditions that
// define the factors (L*U against the matrix, with the partial cancellation of
// the products outside the pattern) and against dense solves.
#include <gtest/gtest.h>

#include "solvers/msi5.hpp"
#include "solvers/msi9.hpp"
#include "systems.hpp"

namespace kalnoz::test {
namespace {

struct Factors {
    Matrix l, u;
    Field dinv;
};

// Factorises with every work array full of NaN, so that a factor that is read
// before it is formed shows up.
Factors factorise(const System& s) {
    Factors f;
    f.l = Matrix(s.nxy, s.nine ? 5 : 4, nan);
    f.u = Matrix(s.nxy, s.nine ? 4 : 3, nan);
    f.dinv = Field(s.nxy, nan);
    if (s.nine) factor_msi9(s.a, f.l, f.u, s.nxy, s.nx, s.ny, f.dinv);
    else factor_msi5(s.a, f.l, f.u, s.nxy, s.nx, s.ny, f.dinv);
    return f;
}

// A column of a factor: the entry of row np couples it to volume np + off, di
// places along the grid row (-1 towards i = 1, 1 towards i = nx, 0 above or below).
struct Entry {
    int col, off, di;
};
std::vector<Entry> lower_pattern(const System& s) {
    if (s.nine)
        return {{l9::P, 0, 0}, {l9::W, -1, -1}, {l9::SE, -s.nx + 1, 1}, {l9::S, -s.nx, 0}, {l9::SW, -s.nx - 1, -1}};
    return {{l5::P, 0, 0}, {l5::W, -1, -1}, {l5::SE, -s.nx + 1, 1}, {l5::S, -s.nx, 0}};
}
std::vector<Entry> upper_pattern(const System& s) {
    if (s.nine) return {{u9::E, 1, 1}, {u9::NW, s.nx - 1, -1}, {u9::N, s.nx, 0}, {u9::NE, s.nx + 1, 1}};
    return {{u5::E, 1, 1}, {u5::NW, s.nx - 1, -1}, {u5::N, s.nx, 0}};
}

// Dense L and U (unit diagonal) from the formed factors: those whose column
// lies within 1..nxy.
struct DenseLU {
    int n;
    std::vector<double> L, U;
    double l(int r, int c) const { return in(r, c) ? L[idx(r, c)] : 0.0; }
    double u(int r, int c) const { return in(r, c) ? U[idx(r, c)] : 0.0; }
    bool in(int r, int c) const { return r >= 1 && r <= n && c >= 1 && c <= n; }
    std::size_t idx(int r, int c) const { return static_cast<std::size_t>(r - 1) * n + (c - 1); }
};
DenseLU dense_lu(const System& s, const Factors& f) {
    DenseLU d{s.nxy, std::vector<double>(static_cast<std::size_t>(s.nxy) * s.nxy, 0.0),
              std::vector<double>(static_cast<std::size_t>(s.nxy) * s.nxy, 0.0)};
    for (int np = 1; np <= s.nxy; ++np) {
        d.U[d.idx(np, np)] = 1.0;
        for (const Entry& e : lower_pattern(s))
            if (d.in(np, np + e.off)) d.L[d.idx(np, np + e.off)] = f.l(np, e.col);
        for (const Entry& e : upper_pattern(s))
            if (d.in(np, np + e.off)) d.U[d.idx(np, np + e.off)] = f.u(np, e.col);
    }
    return d;
}
std::vector<double> product(const DenseLU& d) {
    const int n = d.n;
    std::vector<double> M(static_cast<std::size_t>(n) * n, 0.0);
    for (int r = 1; r <= n; ++r)
        for (int k = 1; k <= n; ++k) {
            const double lv = d.L[d.idx(r, k)];
            if (lv == 0.0) continue;
            for (int c = 1; c <= n; ++c) M[d.idx(r, c)] += lv * d.U[d.idx(k, c)];
        }
    return M;
}

class MsiFactors : public testing::TestWithParam<SystemCase> {};

// The exact product L*U has four (nine-point) or two (five-point) entries outside
// the pattern, T1..T4. M = L*U keeps them; in the rows of fictitious volumes it
// equals the matrix on its diagonals, in the rows of real volumes it differs by
// the first-order extrapolation of the extra entries times 0.5.
TEST_P(MsiFactors, ProductMatchesMatrixWithPartialCancellation) {
    const System s = make_system(GetParam(), 11);
    const Factors f = factorise(s);
    const DenseLU d = dense_lu(s, f);
    const int nx = s.nx, n = s.nxy;

    for (int np = 1; np <= n; ++np) {
        for (const Entry& e : lower_pattern(s))
            if (d.in(np, np + e.off)) {
                ASSERT_TRUE(std::isfinite(f.l(np, e.col))) << "l row " << np;
            }
        for (const Entry& e : upper_pattern(s))
            if (d.in(np, np + e.off)) {
                ASSERT_TRUE(std::isfinite(f.u(np, e.col))) << "u row " << np;
            }
        EXPECT_EQ(f.dinv(np), 1.0 / f.l(np, s.nine ? l9::P : l5::P));
    }

    const std::vector<double> M = product(d);
    std::vector<double> E = dense(s, false);
    double scale = 0.0;
    for (double v : E) scale = std::max(scale, std::fabs(v));
    auto add = [&](int r, int col, double v) {
        if (d.in(r, col)) E[d.idx(r, col)] += v;
    };
    for (int j = 1; j <= s.ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            const int np = npij(nx, i, j);
            const int SE = np - nx + 1, SW = np - nx - 1, W = np - 1;
            if (s.nine) {
                const double T1 = d.l(np, SE) * d.u(SE, np - nx + 2);
                const double T2 = d.l(np, SW) * d.u(SW, np - 2);
                const double T3 = d.l(np, SE) * d.u(SE, np + 2);
                const double T4 = d.l(np, W) * d.u(W, np + nx - 2);
                add(np, np - nx + 2, T1);
                add(np, np - 2, T2);
                add(np, np + 2, T3);
                add(np, np + nx - 2, T4);
                if (is_real(s, i, j)) {
                    add(np, np - nx, -0.5 * T1);
                    add(np, np, T1 + 0.5 * T2 + 0.5 * T3 + T4);
                    add(np, np + 1, -T1 - T3);
                    add(np, np - 1, -T2 - T4);
                    add(np, np + nx, -0.5 * T4);
                }
            } else {
                const double T1 = d.l(np, SE) * d.u(SE, np - nx + 2);
                const double T2 = d.l(np, W) * d.u(W, np + nx - 2);
                add(np, np - nx + 2, T1);
                add(np, np + nx - 2, T2);
                if (is_real(s, i, j)) {
                    add(np, np - nx, -0.5 * T1);
                    add(np, np, T1 + T2);
                    add(np, np + 1, -T1);
                    add(np, np - 1, -T2);
                    add(np, np + nx, -0.5 * T2);
                }
            }
        }
    // Rearranged sums of products of O(1) factors.
    for (int r = 1; r <= n; ++r)
        for (int col = 1; col <= n; ++col)
            ASSERT_NEAR(M[d.idx(r, col)], E[d.idx(r, col)], 1e-12 * scale) << "row " << r << " column " << col;
}

INSTANTIATE_TEST_SUITE_P(Grids, MsiFactors, testing::ValuesIn(system_cases()), testing::PrintToStringParamName());

// With boundary rows by the convention, L and U couple grid neighbours only:
// the factors that would couple the first volume of a grid row to one before
// it, or the last to one after it, vanish wherever they are formed.
TEST(MsiFactors, WrapAroundFactorsVanishForBoundaryRows) {
    for (bool nine : {true, false})
        for (auto [nxr, nyr] : {std::pair{6, 5}, std::pair{12, 7}}) {
            const System s = boundary_system(nxr, nyr, nine, 5);
            const Factors f = factorise(s);
            for (int j = 1; j <= s.ny; ++j) {
                const int first = npij(s.nx, 1, j), last = npij(s.nx, s.nx, j);
                for (bool lower : {true, false})
                    for (const Entry& e : lower ? lower_pattern(s) : upper_pattern(s)) {
                        if (e.di == 0) continue;
                        const int np = e.di < 0 ? first : last;
                        if (np + e.off < 1 || np + e.off > s.nxy) continue;
                        EXPECT_EQ(lower ? f.l(np, e.col) : f.u(np, e.col), 0.0)
                            << (lower ? "l" : "u") << " column " << e.col << " j=" << j << " nine=" << nine;
                    }
            }
        }
}

struct Work {
    Field res, y, delta;
    explicit Work(int n) : res(n, nan), y(n, nan), delta(n, nan) {}
};

void msi_solve(const System& s, const Factors& f, Field& phi, int nitm, Work& w) {
    if (s.nine) solve_msi9(s.a, f.l, f.u, s.ny, s.nx, s.nxy, phi, nitm, s.b, w.res, w.y, w.delta, f.dinv);
    else solve_msi5(s.a, f.l, f.u, s.ny, s.nx, s.nxy, phi, nitm, s.b, w.res, w.y, w.delta, f.dinv);
}

// Residual a*phi - b of every row, from the dense matrix.
std::vector<double> dense_residual(const System& s, const std::vector<double>& phi) {
    const std::vector<double> A = dense(s, true);
    std::vector<double> r(s.nxy);
    for (int row = 0; row < s.nxy; ++row) {
        double t = 0.0;
        for (int c = 0; c < s.nxy; ++c) t += A[static_cast<std::size_t>(row) * s.nxy + c] * phi[c];
        r[row] = t - s.b.d[row];
    }
    return r;
}

Field random_field(int n, unsigned seed) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    Field f(n);
    for (int k = 1; k <= n; ++k) f(k) = u(g);
    return f;
}

// One step is phi <- phi + delta with L*U*delta = b - a*phi, in every volume;
// the residual left behind is that of the returned phi.
TEST(MsiSolve, OneCorrectionSolvesWithTheFactors) {
    for (bool nine : {true, false})
        for (bool boundary : {true, false}) {
            const System s = boundary ? boundary_system(6, 5, nine, 3) : general_system(8, 7, nine, 3);
            const Factors f = factorise(s);
            const Field phi0 = random_field(s.nxy, 4);
            Field phi = phi0;
            Work w(s.nxy);
            msi_solve(s, f, phi, 1, w);

            std::vector<double> rhs = dense_residual(s, phi0.d);
            for (double& v : rhs) v = -v;
            const std::vector<double> delta = dense_solve(product(dense_lu(s, f)), rhs);
            std::vector<double> got(s.nxy);
            for (int k = 0; k < s.nxy; ++k) got[k] = phi.d[k] - phi0.d[k];
            EXPECT_LT(max_rel_diff(got, delta), 1e-12) << "nine=" << nine << " boundary=" << boundary;
            EXPECT_LT(max_rel_diff(w.res.d, dense_residual(s, phi.d)), 1e-12);
        }
}

// nitm <= 0: phi untouched, the residual of phi still formed.
TEST(MsiSolve, NoCorrectionWhenNitmNotPositive) {
    for (bool nine : {true, false})
        for (int nitm : {0, -3}) {
            const System s = boundary_system(6, 5, nine, 8);
            const Factors f = factorise(s);
            const Field phi0 = random_field(s.nxy, 9);
            Field phi = phi0;
            Work w(s.nxy);
            msi_solve(s, f, phi, nitm, w);
            EXPECT_EQ(phi.d, phi0.d);
            EXPECT_LT(max_rel_diff(w.res.d, dense_residual(s, phi.d)), 1e-12);
        }
}

// Integer data make a*phi - b exactly zero: y = delta = 0 and phi comes back as it was.
TEST(MsiSolve, SolutionThatSatisfiesTheSystemIsUnchanged) {
    for (bool nine : {true, false}) {
        System s = empty_system(7, 6, nine);
        std::mt19937 g(2);
        std::uniform_int_distribution<int> coef(-3, 0), value(-5, 5);
        Field phi(s.nxy);
        for (int np = 1; np <= s.nxy; ++np) phi(np) = value(g);
        for (int np = 1; np <= s.nxy; ++np)
            for (const Nb& n : neighbours(nine)) s.a(np, n.k) = n.k == kP(nine) ? 40.0 : coef(g);
        const std::vector<double> A = dense(s, true);
        for (int r = 0; r < s.nxy; ++r) {
            double t = 0.0;
            for (int c = 0; c < s.nxy; ++c) t += A[static_cast<std::size_t>(r) * s.nxy + c] * phi.d[c];
            s.b.d[r] = t;
        }
        const Factors f = factorise(s);
        const Field phi0 = phi;
        Work w(s.nxy);
        msi_solve(s, f, phi, 4, w);
        EXPECT_EQ(phi.d, phi0.d);
        for (int np = 1; np <= s.nxy; ++np) EXPECT_EQ(w.res(np), 0.0);
    }
}

}  // namespace
}  // namespace kalnoz::test
