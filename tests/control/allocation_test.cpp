// Array allocation: the extent of every array, the solver work arrays of each
// option, the zeroing, the two allocation failures, and the solvers working in
// the space reserved for them.
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "case_dir.hpp"
#include "common/records.hpp"
#include "control/allocation.hpp"
#include "control/input.hpp"
#include "physics/baldwin_lomax.hpp"
#include "results/post_processing.hpp"
#include "solvers/gauss_seidel.hpp"
#include "solvers/tdma.hpp"
#include "solvers/work.hpp"

#include "sanitizer.hpp"

// Every call of operator new in this test program and every byte it asks for
// are counted, so that a test can measure what a routine really allocates,
// apart from any list of arrays the program keeps. The whole unaligned family
// is replaced, so that each block is released by the allocator that made it.
namespace {
std::atomic<long long> new_bytes{0}, new_calls{0};

void* counted_new(std::size_t n) {
    new_bytes.fetch_add(static_cast<long long>(n), std::memory_order_relaxed);
    new_calls.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n > 0 ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return counted_new(n); }
void* operator new[](std::size_t n) { return counted_new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return counted_new(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace kalnoz_test {
// Calls of operator new so far, for the tests of the other files.
long long operator_new_calls() { return new_calls.load(); }
}  // namespace kalnoz_test

namespace kalnoz {
namespace {

using namespace kalnoz_test;

// Bytes that `fn` asks of operator new.
long long bytes_allocated_by(const std::function<void()>& fn) {
    const long long before = new_bytes.load();
    fn();
    return new_bytes.load() - before;
}

#define NAMED(a) std::pair<const char*, Field*> { #a, &A.a }
#define NAMED_M(a) std::pair<const char*, Matrix*> { #a, &A.a }

std::vector<std::pair<const char*, Field*>> row_arrays(Arrays& A) {
    return {NAMED(T_in), NAMED(p_in), NAMED(u_in), NAMED(v_in), NAMED(M_in), NAMED(Vce), NAMED(p_eta_exit),
            NAMED(u_eta_exit), NAMED(v_eta_exit)};
}
std::vector<std::pair<const char*, Field*>> column_arrays(Arrays& A) {
    return {NAMED(Tw), NAMED(M1d), NAMED(p1d), NAMED(T1d), NAMED(u1d), NAMED(p_ksi_wall)};
}
std::vector<std::pair<const char*, Field*>> volume_arrays(Arrays& A) {
    return {NAMED(X),    NAMED(Y),     NAMED(xp),    NAMED(yp),   NAMED(xe),    NAMED(ye),     NAMED(xen),
            NAMED(yen),  NAMED(xk),    NAMED(yk),    NAMED(xke),  NAMED(yke),   NAMED(Jp),     NAMED(Je),
            NAMED(Jn),   NAMED(alphae), NAMED(gamman), NAMED(betae), NAMED(betan), NAMED(rcorner), NAMED(re),
            NAMED(rn),   NAMED(rp),    NAMED(p),     NAMED(T),    NAMED(ro),    NAMED(roe),    NAMED(ron),
            NAMED(Uce),  NAMED(Vcn),   NAMED(roa),   NAMED(vle),  NAMED(vln),   NAMED(u),      NAMED(v),
            NAMED(ua),   NAMED(va),    NAMED(dcu),   NAMED(vsu),  NAMED(vlp),   NAMED(dcv),    NAMED(vsv),
            NAMED(cp),   NAMED(ke),    NAMED(kn),    NAMED(Ta),   NAMED(pl),    NAMED(bv),     NAMED(bp),
            NAMED(due),  NAMED(dve),   NAMED(dun),   NAMED(dvn),  NAMED(de),    NAMED(dn),     NAMED(ue),
            NAMED(ve),   NAMED(un),    NAMED(vn),    NAMED(uea),  NAMED(vea),   NAMED(una),    NAMED(vna),
            NAMED(gcp),  NAMED(kp),    NAMED(pa),    NAMED(bu),   NAMED(Ucea),  NAMED(Vcna),   NAMED(vtp),
            NAMED(rom),  NAMED(ronm),  NAMED(um),    NAMED(vm),   NAMED(rona),  NAMED(g)};
}
std::vector<std::pair<const char*, Field*>> work_vectors(Arrays& A) {
    return {NAMED(msi_res), NAMED(msi_y), NAMED(msi_delta), NAMED(msi_dinv)};
}
std::vector<std::pair<const char*, Matrix*>> all_matrices(Arrays& A) {
    return {NAMED_M(au),     NAMED_M(av),     NAMED_M(aT),     NAMED_M(apl), NAMED_M(msi9_l),
            NAMED_M(msi9_u), NAMED_M(msi5_l), NAMED_M(msi5_u), NAMED_M(ab5), NAMED_M(ab9)};
}

kalnoz::Run sized_run(int nx, int ny, int solver) {
    kalnoz::Run run;
    run.prm.nx = nx;
    run.prm.ny = ny;
    run.prm.nxy = nx * ny;
    run.prm.solver = solver;
    return run;
}

TEST(AllocateArrays, EveryRunGetsRowColumnVolumeAndCoefficientArrays) {
    kalnoz::Run run = sized_run(5, 4, 1);  // 3 x 2 real volumes
    allocate_arrays(run);
    Arrays& A = run.ar;
    ASSERT_EQ(volume_arrays(A).size(), 76u);
    for (auto [name, f] : row_arrays(A)) EXPECT_EQ(f->size(), 4) << name;
    for (auto [name, f] : column_arrays(A)) EXPECT_EQ(f->size(), 5) << name;
    for (auto [name, f] : volume_arrays(A)) EXPECT_EQ(f->size(), 20) << name;
    for (Matrix* a : {&A.au, &A.av, &A.aT}) {
        EXPECT_EQ(a->m, 20);
        EXPECT_EQ(a->n, 9);
    }
    EXPECT_EQ(A.apl.m, 20);
    EXPECT_EQ(A.apl.n, 5);
}

// Extents (rows, columns) of the solver work arrays; {0, 0} where none exists.
struct WorkCase {
    int solver;
    std::pair<int, int> msi9_l, msi9_u, msi5_l, msi5_u, ab5, ab9;
    int vectors;  // extent of msi_res, msi_y, msi_delta, msi_dinv
    int ipiv;
    int tdma, rdiag, phi_new;  // the solvers' work space: tdma_p and tdma_q, rdiag, phi_new
};

TEST(AllocateArrays, SolverWorkArraysFollowTheOption) {
    // nx = 5, ny = 4, nxy = 20: ab5 has 3*5+1 = 16 rows and ab9 3*5+4 = 19.
    const std::pair<int, int> none{0, 0};
    const WorkCase cases[] = {
        {0, {20, 5}, {20, 4}, {20, 4}, {20, 3}, none, none, 20, 0, 0, 0, 0},
        {1, none, none, none, none, none, none, 0, 0, 20, 0, 0},
        {2, none, none, none, none, none, none, 0, 0, 20, 0, 0},
        {3, none, none, {20, 4}, {20, 3}, none, none, 20, 0, 20, 0, 0},
        {4, none, none, {20, 4}, {20, 3}, none, none, 20, 0, 0, 20, 0},
        {5, none, none, {20, 4}, {20, 3}, none, none, 20, 0, 0, 20, 20},
        {6, none, none, none, none, {16, 20}, none, 0, 20, 0, 20, 20},
        {7, none, none, none, none, {16, 20}, {19, 20}, 0, 20, 0, 0, 0},
        {8, none, none, none, none, none, none, 0, 0, 0, 0, 0},
        {-1, none, none, none, none, none, none, 0, 0, 0, 0, 0},
    };
    // The cases run in turn in one process: each option's work space replaces
    // the one before, it does not add to it.
    for (const auto& c : cases) {
        SCOPED_TRACE("solver = " + std::to_string(c.solver));
        kalnoz::Run run = sized_run(5, 4, c.solver);
        allocate_arrays(run);
        const Arrays& A = run.ar;
        auto extent = [](const Matrix& a) { return std::pair<int, int>{a.m, a.n}; };
        EXPECT_EQ(extent(A.msi9_l), c.msi9_l);
        EXPECT_EQ(extent(A.msi9_u), c.msi9_u);
        EXPECT_EQ(extent(A.msi5_l), c.msi5_l);
        EXPECT_EQ(extent(A.msi5_u), c.msi5_u);
        EXPECT_EQ(extent(A.ab5), c.ab5);
        EXPECT_EQ(extent(A.ab9), c.ab9);
        EXPECT_EQ(static_cast<std::size_t>(extent(A.ab5).first) * extent(A.ab5).second, A.ab5.d.size());
        EXPECT_EQ(static_cast<std::size_t>(extent(A.ab9).first) * extent(A.ab9).second, A.ab9.d.size());
        for (const Field* f : {&A.msi_res, &A.msi_y, &A.msi_delta, &A.msi_dinv}) EXPECT_EQ(f->size(), c.vectors);
        EXPECT_EQ(A.ipiv.size(), c.ipiv);
        const SolverWork& w = solver_work();
        EXPECT_EQ(w.tdma_p.size(), c.tdma);
        EXPECT_EQ(w.tdma_q.size(), c.tdma);
        EXPECT_EQ(w.rdiag.size(), c.rdiag);
        EXPECT_EQ(w.phi_new.size(), c.phi_new);
    }
    solver_work_reset();
}

TEST(AllocateArrays, BandRowsForAHundredVolumesAlongCsi) {
    kalnoz::Run run = sized_run(102, 3, 7);
    allocate_arrays(run);
    EXPECT_EQ(run.ar.ab5.m, 307);
    EXPECT_EQ(run.ar.ab9.m, 310);
    EXPECT_EQ(run.ar.ab5.n, 306);
    EXPECT_EQ(run.ar.ab9.n, 306);
}

TEST(AllocateArrays, NonPositiveSizesGiveEmptyArrays) {
    // nx = -3 (from -5 real volumes), ny = 4: nx*ny = -12.
    kalnoz::Run run = sized_run(-3, 4, 7);
    allocate_arrays(run);
    Arrays& A = run.ar;
    for (auto [name, f] : row_arrays(A)) EXPECT_EQ(f->size(), 4) << name;
    for (auto [name, f] : column_arrays(A)) EXPECT_EQ(f->size(), 0) << name;
    for (auto [name, f] : volume_arrays(A)) EXPECT_EQ(f->size(), 0) << name;
    for (auto [name, a] : all_matrices(A)) EXPECT_TRUE(a->d.empty()) << name;
    EXPECT_EQ(A.ipiv.size(), 0);
}

TEST(ZeroArrays, SetsEveryElementOfEveryAllocatedArrayToZero) {
    for (int solver : {0, 7}) {
        SCOPED_TRACE("solver = " + std::to_string(solver));
        kalnoz::Run run = sized_run(5, 4, solver);
        allocate_arrays(run);
        Arrays& A = run.ar;
        std::vector<std::pair<const char*, Field*>> fields = row_arrays(A);
        for (auto group : {column_arrays(A), volume_arrays(A), work_vectors(A)})
            fields.insert(fields.end(), group.begin(), group.end());
        for (auto [name, f] : fields) f->fill(-7.5);
        for (auto [name, a] : all_matrices(A)) a->fill(-7.5);

        zero_arrays(run);

        for (auto [name, f] : fields)
            for (double x : f->d) ASSERT_EQ(x, 0.0) << name;
        for (auto [name, a] : all_matrices(A))
            for (double x : a->d) ASSERT_EQ(x, 0.0) << name;
    }
}

TEST(Init, LeavesEveryArrayZeroWithTheTurbulenceAndWallArraysPresent) {
    TempDir dir;
    make_case(dir.path, DataFile().set("nx", "4").set("ny", "3"));  // modtur = 0, ccTw = 0
    kalnoz::Run run;
    {
        InDir in(dir.path);
        init(run);
        close_unit(lu);
    }
    Arrays& A = run.ar;
    EXPECT_EQ(A.msi9_l.m, 30);  // solver 0
    for (const Field* f : {&A.vtp, &A.rom, &A.ronm, &A.um, &A.vm, &A.rona}) EXPECT_EQ(f->size(), 30);
    EXPECT_EQ(A.Tw.size(), 6);
    std::vector<std::pair<const char*, Field*>> fields = row_arrays(A);
    for (auto group : {column_arrays(A), volume_arrays(A), work_vectors(A)})
        fields.insert(fields.end(), group.begin(), group.end());
    for (auto [name, f] : fields)
        for (double x : f->d) ASSERT_EQ(x, 0.0) << name;
    for (auto [name, a] : all_matrices(A))
        for (double x : a->d) ASSERT_EQ(x, 0.0) << name;
}

// Virtual memory in use by this process, in bytes.
long long virtual_size() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    statm >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}

TEST(AllocateArraysFailure, MemoryThatCannotBeHadEndsWithError41) {
#if KALNOZ_ASAN
    // AddressSanitizer reserves terabytes of address space for its shadow
    // memory and aborts when its allocator is refused, instead of failing the
    // allocation: an address-space limit cannot be exercised under it.
    GTEST_SKIP() << "address-space limit under AddressSanitizer";
#endif
    EXPECT_EXIT(
        {
            rlimit rl{};
            getrlimit(RLIMIT_AS, &rl);
            rl.rlim_cur = static_cast<rlim_t>(virtual_size() + (64LL << 20));
            setrlimit(RLIMIT_AS, &rl);
            kalnoz::Run run = sized_run(2002, 2002, 0);  // 32 MB per volume array
            allocate_arrays(run);
        },
        ::testing::ExitedWithCode(41), "^severe \\(41\\): insufficient virtual memory\r?\n$");
}

// The bytes that the memory check adds up are those that the run really
// allocates: allocate_arrays (the solvers' work space included), the
// turbulence model's arrays when modtur = 1, and the post-processing's work
// arrays, measured at operator new.
TEST(ArrayBytes, CountsEveryArrayThatTheRunAllocates) {
    for (auto [nx, ny] : {std::pair{7, 5}, std::pair{-3, 4}, std::pair{-3, -4}}) {
        for (int modtur : {0, 1}) {
            if (modtur == 1 && ny < 5) continue;  // the model needs 3 real volumes across
            for (int solver = -1; solver <= 8; ++solver) {
                SCOPED_TRACE("nx = " + std::to_string(nx) + ", ny = " + std::to_string(ny) + ", modtur = " +
                             std::to_string(modtur) + ", solver = " + std::to_string(solver));
                kalnoz::Run run = sized_run(nx, ny, solver);
                run.prm.modtur = modtur;
                PostWork work;
                long long bytes = bytes_allocated_by([&] { allocate_arrays(run); });
                if (modtur == 1) bytes += bytes_allocated_by([&] { bl_setup(nx, ny, run.ar.X, run.ar.Y); });
                bytes += bytes_allocated_by([&] { allocate_post_work(nx, ny, work); });
                bl_reset();
                EXPECT_EQ(array_bytes(run.prm), bytes);
            }
        }
    }
    // nx = 62, ny = 100002 with the MSI work arrays: 9 ny + 6 nx + 128 nxy
    // doubles, and 2 nxy + 2 nx for the post-processing.
    EXPECT_EQ(array_bytes(sized_run(62, 100002, 0).prm), 8LL * (9 * 100002 + 8 * 62 + 130LL * 62 * 100002));
}

// Once allocate_arrays has reserved the work space of an option, every solver
// that the option calls works in it and allocates nothing, whatever space an
// earlier call on a larger grid left.
TEST(SolverWork, EverySolverWorksInTheSpaceItsOptionReserves) {
    const int nx = 5, ny = 4, nxy = 20;
    struct SolverCase {
        const char* name;
        std::vector<int> options;  // the options whose runs call it (none: the solver needs no work space)
        bool nine;                 // a nine-diagonal system, else a five-diagonal one
        std::function<void(int, int, const Matrix&, const Field&, Field&)> solve;
    };
    const SolverCase solvers[] = {
        {"tdma9_xy", {1}, true, [](int x, int y, auto& a, auto& b, auto& f) { solve_tdma9_xy(x, y, 2, a, b, f); }},
        {"tdma9_x", {2, 3}, true, [](int x, int y, auto& a, auto& b, auto& f) { solve_tdma9_x(x, y, 2, a, b, f); }},
        {"tdma5_xy", {1}, false, [](int x, int y, auto& a, auto& b, auto& f) { solve_tdma5_xy(x, y, 2, a, b, f); }},
        {"tdma5_x", {2}, false, [](int x, int y, auto& a, auto& b, auto& f) { solve_tdma5_x(x, y, 2, a, b, f); }},
        {"gauss_seidel9", {4}, true,
         [](int x, int y, auto& a, auto& b, auto& f) { solve_gauss_seidel9(x, y, x * y, 2, a, b, f); }},
        {"jacobi9", {5, 6}, true,
         [](int x, int y, auto& a, auto& b, auto& f) { solve_jacobi9(x, y, x * y, 2, a, b, f); }},
        {"gauss_seidel5", {}, false,
         [](int x, int y, auto& a, auto& b, auto& f) { solve_gauss_seidel5(x, y, x * y, 2, a, b, f); }},
        {"jacobi5", {5, 6}, false,
         [](int x, int y, auto& a, auto& b, auto& f) { solve_jacobi5(x, y, x * y, 2, a, b, f); }},
    };
    // Centre-only systems of the run's grid and of a smaller one.
    auto centre_only = [](int n, bool nine) {
        Matrix a(n, nine ? 9 : 5);
        for (int np = 1; np <= n; ++np) a(np, nine ? c9::P : c5::P) = 2.0;
        return a;
    };
    for (const SolverCase& c : solvers) {
        const Matrix a = centre_only(nxy, c.nine), a_small = centre_only(6, c.nine);
        const Field b(nxy, 1.0);
        for (int option : c.options.empty() ? std::vector<int>{0} : c.options) {
            SCOPED_TRACE(std::string(c.name) + ", solver = " + std::to_string(option));
            kalnoz::Run run = sized_run(nx, ny, option);
            allocate_arrays(run);
            Field phi(nxy);
            EXPECT_EQ(bytes_allocated_by([&] { c.solve(nx, ny, a, b, phi); }), 0);
            EXPECT_EQ(phi(npij(nx, 2, 2)), 0.5);
            EXPECT_EQ(bytes_allocated_by([&] { c.solve(3, 2, a_small, b, phi); }), 0);
            EXPECT_EQ(bytes_allocated_by([&] { c.solve(nx, ny, a, b, phi); }), 0);
        }
    }
    // A grid larger than the space reserved (a unit test's) grows it once.
    kalnoz::Run run = sized_run(3, 2, 1);
    allocate_arrays(run);
    const Matrix a = centre_only(nxy, true);
    const Field b(nxy, 1.0);
    Field phi(nxy);
    EXPECT_EQ(bytes_allocated_by([&] { solve_tdma9_xy(nx, ny, 1, a, b, phi); }),
              2 * nxy * static_cast<long long>(sizeof(double)));
    EXPECT_EQ(bytes_allocated_by([&] { solve_tdma9_xy(nx, ny, 1, a, b, phi); }), 0);
    solver_work_reset();
}

// A grid that does not fit under the process's address-space limit is refused
// before any array is allocated: one line with the data file's volume counts
// and the bytes needed and available, after the parameter list. The check
// allocates nothing, so it runs under AddressSanitizer too, whose own
// reservations only raise the limit it meets.
TEST(InitFailure, GridBeyondTheAddressSpaceLimitIsRefusedBeforeAllocating) {
    // 60 x 100000 real volumes, solver 0: 6356130096 bytes of arrays for the
    // run and 99202976 more for the post-processing.
    const long long run_arrays = 6356130096, all_arrays = 6455333072;
    struct Case {
        const char* name;
        long long room;      // address space left above what the process uses
        long long at_least;  // the bytes available reported are at least these
    };
    const Case cases[] = {
        {"a gigabyte", 1LL << 30, 0},
        // the run's arrays fit, with the post-processing's they do not
        {"the run's arrays and half the post-processing's", run_arrays + (all_arrays - run_arrays) / 2, run_arrays},
    };
    if (available_bytes() < all_arrays + (1LL << 30)) GTEST_SKIP() << "less memory than the grid needs";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        make_case(dir.path, DataFile().set("nx", "60").set("ny", "100000"));
        EXPECT_EXIT(
            {
                screen_to(dir.path / "screen.txt");
                rlimit rl{};
                getrlimit(RLIMIT_AS, &rl);
                rl.rlim_cur = static_cast<rlim_t>(virtual_size() + c.room);
                setrlimit(RLIMIT_AS, &rl);
                InDir in(dir.path);
                kalnoz::Run run;
                init(run);
            },
            ::testing::ExitedWithCode(1), "^$");
        const std::string screen = read_bytes(dir.path / "screen.txt");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(screen, m,
                                     std::regex(" allocate_arrays: nx = 60, ny = 100000 and solver = 0 need "
                                                "6455333072 bytes of arrays; ([0-9]+) bytes are available\r\n")))
            << screen;
        EXPECT_LE(std::stoll(m[1]), c.room);
        EXPECT_GE(std::stoll(m[1]), c.at_least);
        const auto listing = file_records(dir.path / "kalnoz-output" / "kalnoz-nozzle-euler.lst");
        ASSERT_EQ(listing.size(), 56u);
        EXPECT_EQ(listing[11].substr(0, 14), "        100002");
    }
}

TEST(AllocateArraysFailure, SizeBeyondThe32BitIndexEndsWithError179) {
    EXPECT_EXIT(
        {
            kalnoz::Run run;
            run.prm.nx = 100002;
            run.prm.ny = 100002;
            run.prm.nxy = static_cast<int>(100002LL * 100002LL);  // wrapped 32-bit product
            allocate_arrays(run);
        },
        ::testing::ExitedWithCode(179),
        "^severe \\(179\\): Cannot allocate array - overflow on array size calculation\\.\r?\n$");
}

}  // namespace
}  // namespace kalnoz
