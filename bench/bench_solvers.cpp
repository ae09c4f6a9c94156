// Cost of the linear solvers per volume: one factorisation and one correction
// step (cycle, sweep) of each, one band solve, and a plain pass over the
// matrix (residual, norm) to compare them with. Run with
//   bench_solvers --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// and read the median of "per_volume" (seconds per volume, e.g. 3.1n = 3.1 ns).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "common/arrays.hpp"
#include "common/fpenv.hpp"
#include "solvers/band.hpp"
#include "solvers/gauss_seidel.hpp"
#include "solvers/msi5.hpp"
#include "solvers/msi9.hpp"
#include "solvers/norms.hpp"
#include "solvers/tdma.hpp"

namespace {

using namespace kalnoz;

// A system shaped like those of the run: diagonally dominant rows in the real
// volumes, boundary rows (aP = 1, one neighbour +-1 towards the inside) in the
// fictitious ones.
struct System {
    // Volumes along each direction and their product, fictitious ones included. The order matters,
    // as make_system fills the struct by position.
    int nx, ny, nxy;
    Matrix a;
    Field b;
};

// The generator's seed is fixed, so two calls with the same arguments build the same system and
// solvers of one stencil are timed on equal data. The order of the draws is part of that: one more
// draw anywhere changes every later coefficient.
System make_system(int nx, int ny, bool nine) {
    // Matrix and Field start at zero, so coefficients not set below stay zero, as do the corner
    // columns of nine-diagonal boundary rows.
    System s{nx, ny, nx * ny, Matrix(nx * ny, nine ? 9 : 5), Field(nx * ny)};
    std::mt19937 g(1);
    std::uniform_real_distribution<double> main(0.2, 1.0), diag(-0.15, 0.15), dom(1.1, 1.5), src(-1.0, 1.0);
    const int kS = nine ? c9::S : c5::S, kW = nine ? c9::W : c5::W, kP = nine ? c9::P : c5::P,
              kE = nine ? c9::E : c5::E, kN = nine ? c9::N : c5::N;
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            const int np = npij(nx, i, j);
            s.b(np) = src(g);
            if (i > 1 && i < nx && j > 1 && j < ny) {
                double sum = 0.0;
                for (int k : {kS, kW, kE, kN}) {
                    s.a(np, k) = -main(g);
                    sum += std::fabs(s.a(np, k));
                }
                if (nine)
                    for (int k : {c9::SW, c9::SE, c9::NW, c9::NE}) {
                        // Corner coefficients may have either sign, hence the absolute value in
                        // the sum.
                        s.a(np, k) = diag(g);
                        sum += std::fabs(s.a(np, k));
                    }
                // The factor is at least 1.1, so the diagonal exceeds the sum of the other
                // magnitudes: neighbours adding up to 2.0 give an aP of at least 2.2.
                s.a(np, kP) = sum * dom(g);
                continue;
            }
            s.a(np, kP) = 1.0;
            // The four corner volumes have no single inward neighbour; their rows keep only the
            // diagonal 1.
            if ((i == 1 || i == nx) && (j == 1 || j == ny)) continue;
            // With the corners gone, one of the four sides applies. For nx = 40, volume (1, 5)
            // takes E, (40, 5) takes W and (7, 1) takes N.
            const int k = i == 1 ? kE : i == nx ? kW : j == 1 ? kN : kS;
            s.a(np, k) = -1.0;
        }
    return s;
}

// per_volume divides by this count. A smaller value would spread the fixed cost of each call over
// fewer steps and raise the figures.
constexpr int steps = 10;  // corrections, cycles or sweeps per timed call

void per_volume(benchmark::State& st, const System& s, double per_call) {
    // The rate is volumes times iterations over the elapsed time, and kInvert turns it into
    // seconds per volume. With 1000 volumes and 10 steps, a call of 31 us reports 31e-6 / 10000 =
    // 3.1 ns.
    st.counters["per_volume"] = benchmark::Counter(s.nxy * per_call, benchmark::Counter::kIsIterationInvariantRate |
                                                                         benchmark::Counter::kInvert);
}

template <bool nine>
void BM_factor_msi(benchmark::State& st) {
    const System s = make_system(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)), nine);
    // The factors are allocated once, outside the loop, so only the factorisation is timed.
    Matrix l(s.nxy, nine ? 5 : 4), u(s.nxy, nine ? 4 : 3);
    Field dinv(s.nxy);
    for (auto _ : st) {
        if constexpr (nine) factor_msi9(s.a, l, u, s.nxy, s.nx, s.ny, dinv);
        else factor_msi5(s.a, l, u, s.nxy, s.nx, s.ny, dinv);
        benchmark::ClobberMemory();
    }
    per_volume(st, s, 1);
}

// `steps` corrections per call: one correction is a forward and a backward
// substitution and a residual, plus a tenth of the residual that opens the call.
template <bool nine>
void BM_step_msi(benchmark::State& st) {
    const System s = make_system(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)), nine);
    Matrix l(s.nxy, nine ? 5 : 4), u(s.nxy, nine ? 4 : 3);
    Field dinv(s.nxy), res(s.nxy), y(s.nxy), delta(s.nxy), phi(s.nxy);
    // The matrix does not change between calls, so one untimed factorisation serves all of them.
    if constexpr (nine) factor_msi9(s.a, l, u, s.nxy, s.nx, s.ny, dinv);
    else factor_msi5(s.a, l, u, s.nxy, s.nx, s.ny, dinv);
    for (auto _ : st) {
        st.PauseTiming();
        // Each call must start from the same guess; otherwise later calls would continue from an
        // already corrected field.
        phi.fill(0.0);
        st.ResumeTiming();
        // The sizes go in as ny, nx, nxy here but as nxy, nx, ny in the factorisation. All are
        // int, so the compiler does not notice a swap.
        if constexpr (nine) solve_msi9(s.a, l, u, s.ny, s.nx, s.nxy, phi, steps, s.b, res, y, delta, dinv);
        else solve_msi5(s.a, l, u, s.ny, s.nx, s.nxy, phi, steps, s.b, res, y, delta, dinv);
        benchmark::ClobberMemory();
    }
    per_volume(st, s, steps);
}

template <bool nine>
void BM_residual(benchmark::State& st) {
    const System s = make_system(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)), nine);
    Field phi(s.nxy, 1.0), res(s.nxy);
    for (auto _ : st) {
        if constexpr (nine) get_residual9(s.nx, s.ny, s.nxy, s.a, s.b, phi, res);
        else get_residual5(s.nx, s.ny, s.nxy, s.a, s.b, phi, res);
        benchmark::ClobberMemory();
    }
    per_volume(st, s, 1);
}

template <bool nine>
void BM_norm(benchmark::State& st) {
    const System s = make_system(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)), nine);
    Field phi(s.nxy, 1.0);
    for (auto _ : st) {
        double norm = 0.0;
        if constexpr (nine) add_norm_l1_9(s.nx, s.ny, phi, s.b, s.a, norm);
        else add_norm_l1_5(s.nx, s.ny, phi, s.b, s.a, norm);
        // The norm is a local value that nothing else uses; without this the compiler could drop
        // the work that produces it.
        benchmark::DoNotOptimize(norm);
    }
    per_volume(st, s, 1);
}

using Lines = void (*)(int, int, int, const Matrix&, const Field&, Field&);
using Points = void (*)(int, int, int, int, const Matrix&, const Field&, Field&);

// `steps` cycles per call; the two work arrays of the call are included.
template <bool nine, Lines solve>
void BM_tdma(benchmark::State& st) {
    const System s = make_system(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)), nine);
    Field phi(s.nxy);
    for (auto _ : st) {
        st.PauseTiming();
        phi.fill(0.0);
        st.ResumeTiming();
        solve(s.nx, s.ny, steps, s.a, s.b, phi);
        benchmark::ClobberMemory();
    }
    per_volume(st, s, steps);
}

// Differs from BM_tdma in the solver's signature, which also takes nxy.
template <bool nine, Points solve>
void BM_point(benchmark::State& st) {
    const System s = make_system(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)), nine);
    Field phi(s.nxy);
    for (auto _ : st) {
        st.PauseTiming();
        phi.fill(0.0);
        st.ResumeTiming();
        solve(s.nx, s.ny, s.nxy, steps, s.a, s.b, phi);
        benchmark::ClobberMemory();
    }
    per_volume(st, s, steps);
}

template <bool nine>
void BM_band(benchmark::State& st) {
    const System s = make_system(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)), nine);
    // The farthest neighbour lies nx positions from the diagonal with five diagonals and nx + 1
    // with nine. Band storage with room for pivoting fill needs three such half-widths plus one
    // row: for nx = 40, 121 or 124 rows.
    Matrix ab(3 * s.nx + (nine ? 4 : 1), s.nxy);
    IntArray ipiv(s.nxy);
    Field phi(s.nxy);
    for (auto _ : st) {
        if constexpr (nine) solve_band9(s.nx, s.ny, ab, ipiv, s.a, s.b, phi);
        else solve_band5(s.nx, s.ny, ab, ipiv, s.a, s.b, phi);
        benchmark::ClobberMemory();
    }
    per_volume(st, s, 1);
}

// About 1e3, 1e4 and 1e5 volumes, fictitious ones included, longer along csi.
void grids(benchmark::internal::Benchmark* b) {
    // The pairs are nx and ny, read back as range(0) and range(1).
    b->Args({40, 25})->Args({125, 80})->Args({400, 250});
    b->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}
// The 400 x 250 grid is absent here: its nine-diagonal band matrix would hold 1204 x 100000
// doubles, about 963 MB.
void band_grids(benchmark::internal::Benchmark* b) {
    b->Args({40, 25})->Args({125, 80});
    b->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_residual<true>)->Name("residual9")->Apply(grids);
BENCHMARK(BM_norm<true>)->Name("norm_l1_9")->Apply(grids);
BENCHMARK(BM_factor_msi<true>)->Name("factor_msi9")->Apply(grids);
BENCHMARK(BM_step_msi<true>)->Name("msi9_correction")->Apply(grids);
BENCHMARK(BM_residual<false>)->Name("residual5")->Apply(grids);
BENCHMARK(BM_norm<false>)->Name("norm_l1_5")->Apply(grids);
BENCHMARK(BM_factor_msi<false>)->Name("factor_msi5")->Apply(grids);
BENCHMARK(BM_step_msi<false>)->Name("msi5_correction")->Apply(grids);
// The flag sets the matrix layout and must agree with the solver. Five- and nine-diagonal solvers
// share one signature, so a mismatch would still compile.
BENCHMARK(BM_tdma<true, solve_tdma9_xy>)->Name("tdma9_xy_cycle")->Apply(grids);
BENCHMARK(BM_tdma<true, solve_tdma9_x>)->Name("tdma9_x_cycle")->Apply(grids);
BENCHMARK(BM_tdma<false, solve_tdma5_xy>)->Name("tdma5_xy_cycle")->Apply(grids);
BENCHMARK(BM_tdma<false, solve_tdma5_x>)->Name("tdma5_x_cycle")->Apply(grids);
BENCHMARK(BM_point<true, solve_gauss_seidel9>)->Name("gauss_seidel9_sweep")->Apply(grids);
BENCHMARK(BM_point<true, solve_jacobi9>)->Name("jacobi9_sweep")->Apply(grids);
BENCHMARK(BM_point<false, solve_gauss_seidel5>)->Name("gauss_seidel5_sweep")->Apply(grids);
BENCHMARK(BM_point<false, solve_jacobi5>)->Name("jacobi5_sweep")->Apply(grids);
BENCHMARK(BM_band<true>)->Name("band9")->Apply(band_grids);
BENCHMARK(BM_band<false>)->Name("band5")->Apply(band_grids);

}  // namespace

int main(int argc, char** argv) {
    // As the program does at start: denormals flushed, so tiny corrections cost
    // what the others do.
    kalnoz::set_denormals_to_zero();
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the options it knows, so whatever remains is an unknown argument and
    // ends the program before anything is timed.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
