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
#include <stdexcept>

#include "common/failures.hpp"
#include "common/records.hpp"

namespace kalnoz {

namespace {

int extent(int n) { return n > 0 ? n : 0; }

void make(Field& f, int n) { f = Field(extent(n)); }
void make(Matrix& a, int m, int n) { a = Matrix(extent(m), extent(n)); }

long long ext64(int n) { return n > 0 ? n : 0; }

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
    const long long nx = ext64(q.nx), ny = ext64(q.ny), nxy = ext64(q.nxy);
    long long doubles = 0, ints = 0;
    bool over = false;
    auto add = [&over](long long& sum, long long count, long long extent) {
        long long t = 0;
        over = over || __builtin_mul_overflow(count, extent, &t) || __builtin_add_overflow(sum, t, &sum);
    };
    // rows, columns, the 76 field, face and corner arrays, au, av, aT, apl
    add(doubles, 9, ny);
    add(doubles, 6, nx);
    add(doubles, 76 + 3 * 9 + 5, nxy);
    const long long ld5 = std::max(3LL * q.nx + 1, 0LL), ld9 = std::max(3LL * q.nx + 4, 0LL);
    switch (q.solver) {
        case 0: add(doubles, 5 + 4 + 3 + 4 + 3 + 1, nxy); break;
        case 3:
        case 4:
        case 5: add(doubles, 4 + 3 + 1 + 3, nxy); break;
        case 6:
            add(doubles, ld5, nxy);
            add(ints, 1, nxy);
            break;
        case 7:
            add(doubles, ld5, nxy);
            add(doubles, ld9, nxy);
            add(ints, 1, nxy);
            break;
        default: break;
    }
    long long bytes = 0;
    add(bytes, static_cast<long long>(sizeof(double)), doubles);
    add(bytes, static_cast<long long>(sizeof(std::int32_t)), ints);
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
    // A volume count beyond the 32-bit index is the allocation's own failure (179).
    if (static_cast<long long>(q.nx) * q.ny != q.nxy) return;
    const long long need = array_bytes(q);
    if (need < 0) alloc_failure(179);
    const long long have = available_bytes();
    if (need > have)
        stop_run("allocate_arrays: nx = " + int_text(q.nx) + ", ny = " + int_text(q.ny) + " and solver = " +
                 int_text(q.solver) + " need " + int_text(need) + " bytes of arrays; " + int_text(have) +
                 " bytes are available");
}

void allocate_arrays(Run& run) {
    const Params& q = run.prm;
    Arrays& A = run.ar;
    const int nx = q.nx, ny = q.ny, nxy = q.nxy;

    // nxy is a 32-bit product and the band rows 3nx+1, 3nx+4 are 32-bit
    // extents: a size that does not fit would index past the arrays.
    const std::int64_t nxy_exact = static_cast<std::int64_t>(nx) * ny;
    const std::int64_t rows5 = 3 * static_cast<std::int64_t>(nx) + 1;
    const std::int64_t rows9 = 3 * static_cast<std::int64_t>(nx) + 4;
    if (nxy_exact != nxy || ((q.solver == 6 || q.solver == 7) && rows9 > INT_MAX)) alloc_failure(179);
    const int ld5 = rows5 > 0 ? static_cast<int>(rows5) : 0;
    const int ld9 = rows9 > 0 ? static_cast<int>(rows9) : 0;

    try {
        for (Field* f : {&A.T_in, &A.p_in, &A.u_in, &A.v_in, &A.M_in, &A.Vce, &A.p_eta_exit, &A.u_eta_exit,
                         &A.v_eta_exit})
            make(*f, ny);
        for (Field* f : {&A.Tw, &A.M1d, &A.p1d, &A.T1d, &A.u1d, &A.p_ksi_wall}) make(*f, nx);
        for (Field* f : {&A.X, &A.Y, &A.xp, &A.yp, &A.xe, &A.ye, &A.xen, &A.yen, &A.xk, &A.yk, &A.xke, &A.yke,
                         &A.Jp, &A.Je, &A.Jn, &A.alphae, &A.gamman, &A.betae, &A.betan, &A.rcorner, &A.re,
                         &A.rn, &A.rp})
            make(*f, nxy);
        for (Field* f : {&A.p,   &A.T,    &A.ro,   &A.roe,  &A.ron, &A.Uce, &A.Vcn,  &A.roa,  &A.vle,
                         &A.vln, &A.u,    &A.v,    &A.ua,   &A.va,  &A.dcu, &A.vsu,  &A.vlp,  &A.dcv,
                         &A.vsv, &A.cp,   &A.ke,   &A.kn,   &A.Ta,  &A.pl,  &A.bv,   &A.bp,   &A.due,
                         &A.dve, &A.dun,  &A.dvn,  &A.de,   &A.dn,  &A.ue,  &A.ve,   &A.un,   &A.vn,
                         &A.uea, &A.vea,  &A.una,  &A.vna,  &A.gcp, &A.kp,  &A.pa,   &A.bu,   &A.Ucea,
                         &A.Vcna, &A.vtp, &A.rom,  &A.ronm, &A.um,  &A.vm,  &A.rona, &A.g})
            make(*f, nxy);
        make(A.au, nxy, 9);
        make(A.av, nxy, 9);
        make(A.aT, nxy, 9);
        make(A.apl, nxy, 5);

        // Work arrays of the linear solvers, by option; the two MSI
        // factorisations share the reciprocal diagonal and the three vectors.
        switch (q.solver) {
            case 0:
                make(A.msi9_l, nxy, 5);
                make(A.msi9_u, nxy, 4);
                make(A.msi_res, nxy);
                make(A.msi_y, nxy);
                make(A.msi_delta, nxy);
                make(A.msi5_l, nxy, 4);
                make(A.msi5_u, nxy, 3);
                make(A.msi_dinv, nxy);
                break;
            case 3:
            case 4:
            case 5:
                make(A.msi5_l, nxy, 4);
                make(A.msi5_u, nxy, 3);
                make(A.msi_dinv, nxy);
                make(A.msi_res, nxy);
                make(A.msi_y, nxy);
                make(A.msi_delta, nxy);
                break;
            case 6:
                make(A.ab5, ld5, nxy);
                A.ipiv = IntArray(extent(nxy));
                break;
            case 7:
                make(A.ab5, ld5, nxy);
                make(A.ab9, ld9, nxy);
                A.ipiv = IntArray(extent(nxy));
                break;
            default:
                break;  // options 1 and 2 need no work arrays
        }
    } catch (const std::length_error&) {
        alloc_failure(179);  // byte count beyond what the platform can address
    } catch (const std::bad_alloc&) {
        alloc_failure(41);
    }
}

void zero_arrays(Run& run) {
    Arrays& A = run.ar;
    for (Field* f : {&A.T_in, &A.p_in, &A.u_in, &A.v_in, &A.M_in, &A.Vce, &A.p_eta_exit, &A.u_eta_exit,
                     &A.v_eta_exit, &A.Tw, &A.M1d, &A.p1d, &A.T1d, &A.u1d, &A.p_ksi_wall,
                     &A.X, &A.Y, &A.xp, &A.yp, &A.xe, &A.ye, &A.xen, &A.yen, &A.xk, &A.yk, &A.xke, &A.yke,
                     &A.Jp, &A.Je, &A.Jn, &A.alphae, &A.gamman, &A.betae, &A.betan, &A.rcorner, &A.re,
                     &A.rn, &A.rp,
                     &A.p,   &A.T,    &A.ro,   &A.roe,  &A.ron, &A.Uce, &A.Vcn,  &A.roa,  &A.vle,
                     &A.vln, &A.u,    &A.v,    &A.ua,   &A.va,  &A.dcu, &A.vsu,  &A.vlp,  &A.dcv,
                     &A.vsv, &A.cp,   &A.ke,   &A.kn,   &A.Ta,  &A.pl,  &A.bv,   &A.bp,   &A.due,
                     &A.dve, &A.dun,  &A.dvn,  &A.de,   &A.dn,  &A.ue,  &A.ve,   &A.un,   &A.vn,
                     &A.uea, &A.vea,  &A.una,  &A.vna,  &A.gcp, &A.kp,  &A.pa,   &A.bu,   &A.Ucea,
                     &A.Vcna, &A.vtp, &A.rom,  &A.ronm, &A.um,  &A.vm,  &A.rona, &A.g,
                     &A.msi_res, &A.msi_y, &A.msi_delta, &A.msi_dinv})
        f->fill(0.0);
    for (Matrix* a : {&A.au, &A.av, &A.aT, &A.apl, &A.msi9_l, &A.msi9_u, &A.msi5_l, &A.msi5_u, &A.ab5, &A.ab9})
        a->fill(0.0);
}

}  // namespace kalnoz
