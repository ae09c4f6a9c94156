// Allocation and zeroing of the run's arrays.
#include "control/allocation.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <stdexcept>

#include "common/failures.hpp"
#include "common/records.hpp"
#include "physics/baldwin_lomax.hpp"
#include "results/post_processing.hpp"
#include "solvers/work.hpp"

namespace kalnoz {

namespace {

// One extent of an array: a grid size (fictitious volumes included), the band
// rows of the band solvers, or a fixed number of coefficient columns.
enum class Ext { one, nx, ny, nxy, ld5, ld9, k3, k4, k5, k9 };

// One array of the run and its extents (rows, columns); exactly one of the
// four members is set, and a one-dimensional array has columns = one. `w`
// names an array of the solvers' work space, which the solvers keep.
struct Entry {
    Field Arrays::*f = nullptr;
    Matrix Arrays::*a = nullptr;
    IntArray Arrays::*ip = nullptr;
    Field SolverWork::*w = nullptr;
    Ext m = Ext::one, n = Ext::one;
};

constexpr Entry fld(Field Arrays::*f, Ext n) { return {f, nullptr, nullptr, nullptr, n, Ext::one}; }
constexpr Entry mat(Matrix Arrays::*a, Ext m, Ext n) { return {nullptr, a, nullptr, nullptr, m, n}; }
constexpr Entry ints(IntArray Arrays::*ip, Ext n) { return {nullptr, nullptr, ip, nullptr, n, Ext::one}; }
constexpr Entry work(Field SolverWork::*w, Ext n) { return {nullptr, nullptr, nullptr, w, n, Ext::one}; }

using A = Arrays;
using W = SolverWork;
constexpr Ext NX = Ext::nx, NY = Ext::ny, NXY = Ext::nxy;

// Arrays of every run, in the order of allocation: rows along the inlet and
// exit, columns along the wall and the one-dimensional solution, the 76 field,
// face and corner arrays, and the coefficient matrices of the four systems.
constexpr Entry run_list[] = {
    fld(&A::T_in, NY), fld(&A::p_in, NY), fld(&A::u_in, NY), fld(&A::v_in, NY), fld(&A::M_in, NY),
    fld(&A::Vce, NY), fld(&A::p_eta_exit, NY), fld(&A::u_eta_exit, NY), fld(&A::v_eta_exit, NY),

    fld(&A::Tw, NX), fld(&A::M1d, NX), fld(&A::p1d, NX), fld(&A::T1d, NX), fld(&A::u1d, NX),
    fld(&A::p_ksi_wall, NX),

    fld(&A::X, NXY), fld(&A::Y, NXY), fld(&A::xp, NXY), fld(&A::yp, NXY), fld(&A::xe, NXY),
    fld(&A::ye, NXY), fld(&A::xen, NXY), fld(&A::yen, NXY), fld(&A::xk, NXY), fld(&A::yk, NXY),
    fld(&A::xke, NXY), fld(&A::yke, NXY), fld(&A::Jp, NXY), fld(&A::Je, NXY), fld(&A::Jn, NXY),
    fld(&A::alphae, NXY), fld(&A::gamman, NXY), fld(&A::betae, NXY), fld(&A::betan, NXY),
    fld(&A::rcorner, NXY), fld(&A::re, NXY), fld(&A::rn, NXY), fld(&A::rp, NXY),

    fld(&A::p, NXY), fld(&A::T, NXY), fld(&A::ro, NXY), fld(&A::roe, NXY), fld(&A::ron, NXY),
    fld(&A::Uce, NXY), fld(&A::Vcn, NXY), fld(&A::roa, NXY), fld(&A::vle, NXY), fld(&A::vln, NXY),
    fld(&A::u, NXY), fld(&A::v, NXY), fld(&A::ua, NXY), fld(&A::va, NXY), fld(&A::dcu, NXY),
    fld(&A::vsu, NXY), fld(&A::vlp, NXY), fld(&A::dcv, NXY), fld(&A::vsv, NXY), fld(&A::cp, NXY),
    fld(&A::ke, NXY), fld(&A::kn, NXY), fld(&A::Ta, NXY), fld(&A::pl, NXY), fld(&A::bv, NXY),
    fld(&A::bp, NXY), fld(&A::due, NXY), fld(&A::dve, NXY), fld(&A::dun, NXY), fld(&A::dvn, NXY),
    fld(&A::de, NXY), fld(&A::dn, NXY), fld(&A::ue, NXY), fld(&A::ve, NXY), fld(&A::un, NXY),
    fld(&A::vn, NXY), fld(&A::uea, NXY), fld(&A::vea, NXY), fld(&A::una, NXY), fld(&A::vna, NXY),
    fld(&A::gcp, NXY), fld(&A::kp, NXY), fld(&A::pa, NXY), fld(&A::bu, NXY), fld(&A::Ucea, NXY),
    fld(&A::Vcna, NXY), fld(&A::vtp, NXY), fld(&A::rom, NXY), fld(&A::ronm, NXY), fld(&A::um, NXY),
    fld(&A::vm, NXY), fld(&A::rona, NXY), fld(&A::g, NXY),

    mat(&A::au, NXY, Ext::k9), mat(&A::av, NXY, Ext::k9), mat(&A::aT, NXY, Ext::k9), mat(&A::apl, NXY, Ext::k5),
};

// Work arrays of the linear solvers, by option: those of the run (the MSI
// factors, whose two factorisations share the reciprocal diagonal and the
// three vectors, and the band arrays), and the work space that the line
// TDMA, Gauss-Seidel and Jacobi solvers keep. Options 1 and 2 need none of
// the first kind, 0 and 7 none of the second, a value outside 0..7 neither.
constexpr Entry msi_list[] = {
    mat(&A::msi9_l, NXY, Ext::k5), mat(&A::msi9_u, NXY, Ext::k4), fld(&A::msi_res, NXY), fld(&A::msi_y, NXY),
    fld(&A::msi_delta, NXY),       mat(&A::msi5_l, NXY, Ext::k4), mat(&A::msi5_u, NXY, Ext::k3),
    fld(&A::msi_dinv, NXY),
};
constexpr Entry msi5_list[] = {
    mat(&A::msi5_l, NXY, Ext::k4), mat(&A::msi5_u, NXY, Ext::k3), fld(&A::msi_dinv, NXY),
    fld(&A::msi_res, NXY),         fld(&A::msi_y, NXY),           fld(&A::msi_delta, NXY),
};
constexpr Entry band5_list[] = {mat(&A::ab5, Ext::ld5, NXY), ints(&A::ipiv, NXY)};
constexpr Entry band9_list[] = {mat(&A::ab5, Ext::ld5, NXY), mat(&A::ab9, Ext::ld9, NXY), ints(&A::ipiv, NXY)};
constexpr Entry tdma_work[] = {work(&W::tdma_p, NXY), work(&W::tdma_q, NXY)};
constexpr Entry gauss_seidel_work[] = {work(&W::rdiag, NXY)};
constexpr Entry jacobi_work[] = {work(&W::rdiag, NXY), work(&W::phi_new, NXY)};

std::span<const Entry> solver_list(int solver) {
    switch (solver) {
        case 0: return msi_list;
        case 3:
        case 4:
        case 5: return msi5_list;
        case 6: return band5_list;
        case 7: return band9_list;
        default: return {};
    }
}

// The solvers' work space for the option: line TDMA for u, v and T with
// options 1 to 3 (and for the pressure correction with 1 and 2),
// Gauss-Seidel with 4, Jacobi with 5 and 6.
std::span<const Entry> work_list(int solver) {
    switch (solver) {
        case 1:
        case 2:
        case 3: return tdma_work;
        case 4: return gauss_seidel_work;
        case 5:
        case 6: return jacobi_work;
        default: return {};
    }
}

// Calls fn on every array that allocate_arrays creates for the solver option.
template <class Fn>
void each_entry(int solver, Fn&& fn) {
    for (const Entry& e : run_list) fn(e);
    for (const Entry& e : solver_list(solver)) fn(e);
    for (const Entry& e : work_list(solver)) fn(e);
}

// The extent in 64 bits, 0 for a non-positive size; the band rows 3nx+1 and
// 3nx+4 hold the nx sub- and super-diagonals of the two band systems and the
// fill-in of their factorisations.
long long extent(Ext e, const Params& q) {
    long long n = 0;
    switch (e) {
        case Ext::one: n = 1; break;
        case Ext::nx: n = q.nx; break;
        case Ext::ny: n = q.ny; break;
        case Ext::nxy: n = q.nxy; break;
        case Ext::ld5: n = 3LL * q.nx + 1; break;
        case Ext::ld9: n = 3LL * q.nx + 4; break;
        case Ext::k3: n = 3; break;
        case Ext::k4: n = 4; break;
        case Ext::k5: n = 5; break;
        case Ext::k9: n = 9; break;
    }
    return n > 0 ? n : 0;
}

long long element_bytes(const Entry& e) {
    return e.ip != nullptr ? static_cast<long long>(sizeof(std::int32_t)) : static_cast<long long>(sizeof(double));
}

// The "Key:  value kB" entry of /proc/meminfo in bytes, or -1.
long long meminfo_bytes(const char* key) {
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (f == nullptr) return -1;
    char line[256];
    long long value = -1;
    const std::size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::strncmp(line, key, n) == 0 && line[n] == ':') {
            value = std::strtoll(line + n + 1, nullptr, 10) * 1024;
            break;
        }
    }
    std::fclose(f);
    return value;
}

}  // namespace

long long array_bytes(const Params& q) {
    long long bytes = 0;
    bool over = false;
    auto add = [&](long long b) { over = over || b < 0 || __builtin_add_overflow(bytes, b, &bytes); };
    each_entry(q.solver, [&](const Entry& e) {
        long long b = 0;
        over = over || __builtin_mul_overflow(extent(e.m, q), extent(e.n, q), &b) ||
               __builtin_mul_overflow(b, element_bytes(e), &b);
        add(b);
    });
    // The turbulence model's arrays, created by bl_setup when modtur = 1.
    if (q.modtur == 1) add(bl_array_bytes(q.nx, q.ny));
    // The post-processing's work arrays join the run's arrays after the loop.
    add(post_work_bytes(q.nx, q.ny));
    return over ? -1 : bytes;
}

long long available_bytes() {
    const long long page = sysconf(_SC_PAGESIZE);
    long long avail = meminfo_bytes("MemAvailable");
    if (avail < 0) avail = static_cast<long long>(sysconf(_SC_AVPHYS_PAGES)) * page;
    const long long swap = meminfo_bytes("SwapFree");
    if (swap > 0) avail += swap;

    rlimit rl{};
    if (getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) {
        long long vm_pages = 0;
        if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%lld", &vm_pages) != 1) vm_pages = 0;
            std::fclose(f);
        }
        const long long limit = rl.rlim_cur > static_cast<rlim_t>(LLONG_MAX) ? LLONG_MAX
                                                                             : static_cast<long long>(rl.rlim_cur);
        avail = std::min(avail, std::max(limit - vm_pages * page, 0LL));
    }
    return avail;
}

void check_memory(const Params& q) {
    // A volume count beyond the 32-bit index is the allocation's own failure
    // (179). The message names the real volumes, as the data file gives them.
    if (static_cast<long long>(q.nx) * q.ny != q.nxy) return;
    const long long need = array_bytes(q);
    if (need < 0) alloc_failure(179);
    const long long have = available_bytes();
    if (need > have)
        stop_run("allocate_arrays: nx = " + int_text(q.nx - 2) + ", ny = " + int_text(q.ny - 2) + " and solver = " +
                 int_text(q.solver) + " need " + int_text(need) + " bytes of arrays; " + int_text(have) +
                 " bytes are available");
}

void allocate_arrays(Run& run) {
    const Params& q = run.prm;
    Arrays& ar = run.ar;

    // nxy is a 32-bit product and every extent a 32-bit count: a size that
    // does not fit would index past the arrays.
    bool too_large = static_cast<std::int64_t>(q.nx) * q.ny != q.nxy;
    each_entry(q.solver, [&](const Entry& e) {
        too_large = too_large || std::max(extent(e.m, q), extent(e.n, q)) > INT_MAX;
    });
    if (too_large) alloc_failure(179);

    // The solvers' work space holds only what this option's solvers use.
    solver_work_reset();
    SolverWork& sw = solver_work();
    try {
        each_entry(q.solver, [&](const Entry& e) {
            const int m = static_cast<int>(extent(e.m, q)), n = static_cast<int>(extent(e.n, q));
            if (e.f != nullptr) ar.*e.f = Field(m);
            else if (e.a != nullptr) ar.*e.a = Matrix(m, n);
            else if (e.w != nullptr) sw.*e.w = Field(m);
            else ar.*e.ip = IntArray(m);
        });
    } catch (const std::length_error&) {
        alloc_failure(179);  // byte count beyond what the platform can address
    } catch (const std::bad_alloc&) {
        alloc_failure(41);
    }
}

void zero_arrays(Run& run) {
    Arrays& ar = run.ar;
    SolverWork& sw = solver_work();
    each_entry(run.prm.solver, [&](const Entry& e) {
        if (e.f != nullptr) (ar.*e.f).fill(0.0);
        else if (e.a != nullptr) (ar.*e.a).fill(0.0);
        else if (e.w != nullptr) (sw.*e.w).fill(0.0);
    });
}

}  // namespace kalnoz
