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
#include <span>

#include "common/array_list.hpp"
#include "common/failures.hpp"
#include "common/texts.hpp"
#include "physics/baldwin_lomax.hpp"
#include "results/post_processing.hpp"
#include "solvers/work.hpp"

namespace kalnoz {

namespace {

using A = Arrays;
using W = SolverWork;
using Entry = ArrayEntry<Arrays>;
using WorkEntry = ArrayEntry<SolverWork>;

constexpr Entry fld(Field A::*f, Extent n) { return field_entry(f, n); }
constexpr Entry mat(Matrix A::*a, Extent m, Extent n) { return matrix_entry(a, m, n); }
constexpr Entry ints(IntArray A::*ip, Extent n) { return ints_entry(ip, n); }
constexpr WorkEntry work(Field W::*w, Extent n) { return field_entry(w, n); }

// Extents of the run's arrays: the grid sizes, the band rows 3nx+1 and 3nx+4
// that hold the nx sub- and super-diagonals of the two band systems and the
// fill-in of their factorisations, and the coefficient columns.
constexpr Extent NX = ext::nx, NY = ext::ny, NXY = ext::nxy;
constexpr Extent LD5{0, 3, 0, 1}, LD9{0, 3, 0, 4};
constexpr Extent K3 = ext::cols(3), K4 = ext::cols(4), K5 = ext::cols(5), K9 = ext::cols(9);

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

    mat(&A::au, NXY, K9), mat(&A::av, NXY, K9), mat(&A::aT, NXY, K9), mat(&A::apl, NXY, K5),
};

// Work arrays of the linear solvers, by option: those of the run (the MSI
// factors, whose two factorisations share the reciprocal diagonal and the
// three vectors, and the band arrays), and the work space that the line
// TDMA, Gauss-Seidel and Jacobi solvers keep. Options 1 and 2 need none of
// the first kind, 0 and 7 none of the second, a value outside 0..7 neither.
constexpr Entry msi_list[] = {
    mat(&A::msi9_l, NXY, K5), mat(&A::msi9_u, NXY, K4), fld(&A::msi_res, NXY), fld(&A::msi_y, NXY),
    fld(&A::msi_delta, NXY),  mat(&A::msi5_l, NXY, K4), mat(&A::msi5_u, NXY, K3), fld(&A::msi_dinv, NXY),
};
constexpr Entry msi5_list[] = {
    mat(&A::msi5_l, NXY, K4), mat(&A::msi5_u, NXY, K3), fld(&A::msi_dinv, NXY),
    fld(&A::msi_res, NXY),    fld(&A::msi_y, NXY),      fld(&A::msi_delta, NXY),
};
constexpr Entry band5_list[] = {mat(&A::ab5, LD5, NXY), ints(&A::ipiv, NXY)};
constexpr Entry band9_list[] = {mat(&A::ab5, LD5, NXY), mat(&A::ab9, LD9, NXY), ints(&A::ipiv, NXY)};
constexpr WorkEntry tdma_work[] = {work(&W::tdma_p, NXY), work(&W::tdma_q, NXY)};
constexpr WorkEntry gauss_seidel_work[] = {work(&W::rdiag, NXY)};
constexpr WorkEntry jacobi_work[] = {work(&W::rdiag, NXY), work(&W::phi_new, NXY)};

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
std::span<const WorkEntry> work_list(int solver) {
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

// The sizes of the run's arrays, from the data file's volume counts.
ArraySizes run_sizes(const Params& q) { return {q.nx, q.ny, q.nxy}; }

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
    const ArraySizes g = run_sizes(q);
    long long bytes = add_bytes(list_bytes(run_list, g), list_bytes(solver_list(q.solver), g));
    bytes = add_bytes(bytes, list_bytes(work_list(q.solver), g));
    // The turbulence model's arrays, created by bl_setup when modtur = 1.
    if (q.modtur == 1) bytes = add_bytes(bytes, bl_array_bytes(q.nx, q.ny));
    // The post-processing's work arrays join the run's arrays after the loop.
    return add_bytes(bytes, post_work_bytes(q.nx, q.ny));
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
    const ArraySizes g = run_sizes(q);

    // nxy is a 32-bit product and every extent a 32-bit count: a size that
    // does not fit would index past the arrays. Every list is checked before
    // any array is created.
    if (static_cast<std::int64_t>(q.nx) * q.ny != q.nxy || !list_fits_index(run_list, g) ||
        !list_fits_index(solver_list(q.solver), g) || !list_fits_index(work_list(q.solver), g))
        alloc_failure(179);

    // The solvers' work space holds only what this option's solvers use.
    solver_work_reset();
    allocate_list(run_list, g, run.ar);
    allocate_list(solver_list(q.solver), g, run.ar);
    allocate_list(work_list(q.solver), g, solver_work());
}

void zero_arrays(Run& run) {
    zero_list(run_list, run.ar);
    zero_list(solver_list(run.prm.solver), run.ar);
    zero_list(work_list(run.prm.solver), solver_work());
}

}  // namespace kalnoz
