// The main program's run: start-up, loop control, the pseudo-time step and the
// end of the run, calling every subsystem in the fixed order of the method.
#include "control/run.hpp"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>

#include "common/failures.hpp"
#include "common/fmt_output.hpp"
#include "common/free_input.hpp"
#include "common/free_output.hpp"
#include "common/texts.hpp"
#include "common/units.hpp"
#include "control/allocation.hpp"
#include "control/backup.hpp"
#include "control/input.hpp"
#include "control/mainfields.hpp"
#include "control/thrust.hpp"
#include "equations/corrections.hpp"
#include "equations/density.hpp"
#include "equations/energy.hpp"
#include "equations/face_velocities.hpp"
#include "equations/pressure_correction.hpp"
#include "equations/simplec.hpp"
#include "equations/u_momentum.hpp"
#include "equations/v_momentum.hpp"
#include "geometry/contour.hpp"
#include "geometry/grid.hpp"
#include "geometry/metrics.hpp"
#include "physics/baldwin_lomax.hpp"
#include "physics/boundary_rows.hpp"
#include "physics/boundary_values.hpp"
#include "physics/initial_conditions.hpp"
#include "physics/mass_residual.hpp"
#include "physics/properties.hpp"
#include "results/performance.hpp"
#include "results/plot_template.hpp"
#include "results/fictitious_nodes.hpp"
#include "results/post_processing.hpp"
#include "results/reports.hpp"
#include "solvers/band.hpp"
#include "solvers/gauss_seidel.hpp"
#include "solvers/msi5.hpp"
#include "solvers/msi9.hpp"
#include "solvers/norms.hpp"
#include "solvers/tdma.hpp"

namespace kalnoz {

double clock_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double ramp(int it, int i1, int i2, double v1, double v2) {
    if (it >= i2) return v2;
    if (it <= i1) return v1;
    // The differences are taken in 64 bits: bounds at the ends of the 32-bit
    // range would overflow them, and any 64-bit difference is exact as a double.
    const std::int64_t d_it = static_cast<std::int64_t>(it) - i1;
    const std::int64_t d_i = static_cast<std::int64_t>(i2) - i1;
    return (static_cast<double>(d_it) * (v2 - v1)) / static_cast<double>(d_i) + v1;
}

// A continued run's last iteration, itmax + it_start, must still be a 32-bit
// iteration number (the counter, the progress lines and the restart file).
static void check_raised_itmax(int itmax, int it_start) {
    const std::int64_t raised = static_cast<std::int64_t>(itmax) + it_start;
    if (raised > INT_MAX || raised < INT_MIN)
        stop_run("main: itmax + it_start = " + int_text(itmax) + " + " + int_text(it_start) +
                 " from the restart file lies outside the 32-bit iteration numbers (-2147483648 to 2147483647)");
}

void start_up(Run& r) {
    Params& P = r.prm;
    RunState& S = r.st;
    Arrays& A = r.ar;

    init(r);
    const int nx = P.nx, ny = P.ny;
    read_contour(P.coord, nx, ny, S.ig, S.Sg, S.rcg);
    check_throat_is_narrowest(P.coord, S.Sg);
    set_grid(P.kg, nx, ny, P.a1, A.X, A.Y);
    check_throat_curvature(nx, ny, S.ig, S.rcg, A.Y);
    check_taps(nx, ny, A.X);
    check_plot_template_folder();
    get_centroids(1, nx, ny, A.X, A.Y, A.xp, A.yp);
    get_metrics(nx, ny, A.X, A.Y, A.xp, A.yp, A.xe, A.ye, A.xen, A.yen, A.xk, A.yk, A.xke, A.yke, A.Jp, A.Je,
                A.Jn, A.alphae, A.gamman, A.betae, A.betan);
    get_radii(P.coord, nx, ny, A.Y, A.yp, A.rcorner, A.re, A.rn, A.rp);
    check_sections_past_throat(nx, ny, P.coord, S.ig, S.Sg, A.X, A.Y, A.rcorner, A.rn);
    if (P.ccTw == 1) set_wall_temperature(nx, A.Tw);
    A.roe.fill(0.0);
    A.ron.fill(0.0);
    get_initial_conditions(nx, ny, P.coord, S.ig, P.modvis, P.beta, P.po, P.T0, P.gamma, P.Rg, S.Sg, A.ye, A.xk, A.yk,
                           A.rcorner, A.rn, A.X, A.Y, A.xp, A.M1d, A.p1d, A.T1d, A.u1d, A.p, A.T, A.u, A.v, A.ue, A.un,
                           A.ve, A.vn, A.Uce, A.Vcn, A.u_in, A.v_in, A.p_in, A.T_in, A.M_in, S.fm1D, S.Fd1D, S.Fpv1D,
                           A.ro, A.roe, A.ron, A.au, A.apl, A.bv);
    check_specific_impulses(nx, ny, P.coord, A.Y, S.Sg, P.pr, P.go, P.po, S.Fpv1D, S.Fd1D, S.fm1D, S.data_file, S.go_record);
    get_exit_v_contravariant(nx, ny, A.xke, A.yke, A.ue, A.ve, A.Vce);
    A.av = A.au;
    A.aT = A.au;
    if (P.modtur == 1) bl_setup(nx, ny, A.X, A.Y);

    const std::string residual_name = out_prefix(P.sim_id) + "-residual.dat";
    double restored_norm1 = 1.0;
    if (P.reload == 1) {
        load_backup(nx, ny, S.it_start, restored_norm1, S.tcpuo, A.p, A.p_in, A.pl, A.T, A.ro, A.roe, A.ron,
                    A.u, A.v, A.ue, A.ve, A.un, A.vn, A.Uce, A.Vcn, P.sim_id);
        // The exit's contravariant velocity along eta follows the restored face
        // velocities, not the one-dimensional start, so that a continued run
        // takes up the exit rows where the earlier run left them.
        get_exit_v_contravariant(nx, ny, A.xke, A.yke, A.ue, A.ve, A.Vce);
        if (S.it_start != 1) check_raised_itmax(P.itmax, S.it_start);
        open_unit(lu_res, residual_name, true);
    } else {
        open_unit(lu_res, residual_name, false);
    }
    // Every start-up check has passed: the gas pair is said only of a run that goes on.
    warn_gas_pair(P);
    S.t1 = clock_seconds();
    S.norm = 1.0;
    if (P.reload == 1 && S.it_start != 1) {
        P.itmax = P.itmax + S.it_start;
        S.it = S.it_start;
        S.norm1 = restored_norm1;
    } else {
        S.it = 0;
        S.norm1 = 1.0;
    }
    write_fmt(lu, "(/,A7,5(TR1,A23),/)", "it", "norm / norm1", "fmi (kg/s)", "fme/fmi", "Fd*", "dFd*");
    if (P.ver_tela == 1)
        write_fmt(CONSOLE_OUT, "(/,A7,5(TR1,A13),/)", "it", "norm / norm1", "fmi (kg/s)", "fme/fmi", "Fd", "dFd*");
    write_fmt(lu_res, "('#',A4,1(TR1,A14))", "it", "norm / norm1");
    S.dFd = 1.0;
    S.Fd_ratio = 0.0;
}

// The numerical-failure stop: a framed message, one line from the keyboard, and
// the end of the program with a failure status (the files keep what they hold).
// A run without a keyboard (standard input at its end, as in batch runs) ends
// the same way instead of reporting a failed read.
[[noreturn]] static void numerical_failure() {
    const char* stars = "***************************";
    write_fmt(CONSOLE_OUT, "(/,A)", stars);
    write_fmt(CONSOLE_OUT, "(2/,A,/,A,2/)", " - ERRO - Numero nao definido", " - Tente outros parametros");
    write_fmt(CONSOLE_OUT, "(A,/)", stars);
    write_free(CONSOLE_OUT, "Aperte qualquer tecla");
    std::string key;
    read_line(CONSOLE_IN, key);
    end_run(1);
}

static bool all_finite(const Field& f) {
    const double* d = f.data();
    const std::size_t n = f.d.size();
    for (std::size_t k = 0; k < n; ++k)
        if (!std::isfinite(d[k])) return false;
    return true;
}

// A state that may be kept in the restart file: its residual sum and every
// field and face value that the file stores are finite numbers.
static bool restart_state_is_finite(const Run& r) {
    const Arrays& A = r.ar;
    if (!std::isfinite(r.st.norm)) return false;
    for (const Field* f : {&A.p, &A.p_in, &A.pl, &A.T, &A.ro, &A.roe, &A.ron, &A.u, &A.v, &A.ue, &A.ve, &A.un,
                           &A.vn, &A.Uce, &A.Vcn})
        if (!all_finite(*f)) return false;
    return true;
}

void march(Run& r) {
    Params& P = r.prm;
    RunState& S = r.st;
    for (;;) {
        if (S.it < 0) break;
        // A counter that would pass the largest 32-bit integer turns negative,
        // which ends the loop at the next test.
        S.it = (S.it == 2147483647) ? -1 : S.it + 1;
        if (S.it < 0) break;
        if (!(S.dFd >= P.tolerance || S.dFd == 0.0 || std::isnan(S.dFd) || std::isnan(P.tolerance))) break;
        if (P.tolerance < 0.0 && S.it > P.itmax) break;
        if (std::isnan(S.norm / S.norm1) || S.diverged) numerical_failure();
        pseudo_time_step(r);
    }
}

// Nine-diagonal solve of a*phi = b by the chosen option.
static void solve9(Run& r, const Matrix& a, const Field& b, Field& phi) {
    Params& P = r.prm;
    Arrays& A = r.ar;
    const int nx = P.nx, ny = P.ny, nxy = P.nxy;
    switch (P.solver) {
        case 0:
            factor_msi9(a, A.msi9_l, A.msi9_u, nxy, nx, ny, A.msi_dinv);
            solve_msi9(a, A.msi9_l, A.msi9_u, ny, nx, nxy, phi, P.nitm_u, b, A.msi_res, A.msi_y, A.msi_delta,
                       A.msi_dinv);
            break;
        case 1: solve_tdma9_xy(nx, ny, P.nitm_u, a, b, phi); break;
        case 2:
        case 3: solve_tdma9_x(nx, ny, P.nitm_u, a, b, phi); break;
        case 4: solve_gauss_seidel9(nx, ny, nxy, P.nitm_u, a, b, phi); break;
        case 5:
        case 6: solve_jacobi9(nx, ny, nxy, P.nitm_u, a, b, phi); break;
        case 7: solve_band9(nx, ny, A.ab9, A.ipiv, a, b, phi); break;
        default: break;
    }
}

// Pressure-correction solve: imax passes of the boundary rows and the chosen
// iterative solver, or one band solve.
static void solve_pl(Run& r) {
    Params& P = r.prm;
    Arrays& A = r.ar;
    const int nx = P.nx, ny = P.ny, nxy = P.nxy;
    if (P.solver == 6 || P.solver == 7) {
        bc_pl(nx, ny, A.apl, A.bp);
        solve_band5(nx, ny, A.ab5, A.ipiv, A.apl, A.bp, A.pl);
        return;
    }
    for (int pass = 1; pass <= P.imax; ++pass) {
        bc_pl(nx, ny, A.apl, A.bp);
        switch (P.solver) {
            case 0:
            case 3:
            case 4:
            case 5:
                factor_msi5(A.apl, A.msi5_l, A.msi5_u, nxy, nx, ny, A.msi_dinv);
                solve_msi5(A.apl, A.msi5_l, A.msi5_u, ny, nx, nxy, A.pl, P.nitm_p, A.bp, A.msi_res, A.msi_y,
                           A.msi_delta, A.msi_dinv);
                break;
            case 1: solve_tdma5_xy(nx, ny, P.nitm_p, A.apl, A.bp, A.pl); break;
            case 2: solve_tdma5_x(nx, ny, P.nitm_p, A.apl, A.bp, A.pl); break;
            default: break;
        }
    }
}

static void copy_field(const Field& from, Field& to) {
    const double* s = from.data();
    double* d = to.data();
    const std::size_t n = from.d.size();
    for (std::size_t k = 0; k < n; ++k) d[k] = s[k];
}

// The time step and the mixing constant of iteration `it`.
static void ramp_dt_and_beta(Params& P, int it) {
    P.dt = ramp(it, P.it1, P.it2, P.dt1, P.dt2);
    P.beta = ramp(it, P.itb1, P.itb2, P.beta1, P.beta2);
}

// The fields of the time level that the coming step starts from.
static void save_previous_level(Arrays& A) {
    copy_field(A.u, A.ua);
    copy_field(A.v, A.va);
    copy_field(A.ue, A.uea);
    copy_field(A.ve, A.vea);
    copy_field(A.un, A.una);
    copy_field(A.vn, A.vna);
    copy_field(A.p, A.pa);
    copy_field(A.T, A.Ta);
    copy_field(A.ro, A.roa);
    copy_field(A.ron, A.rona);
    copy_field(A.Uce, A.Ucea);
    copy_field(A.Vcn, A.Vcna);
}

void pseudo_time_step(Run& r) {
    Params& P = r.prm;
    RunState& S = r.st;
    Arrays& A = r.ar;
    const int nx = P.nx, ny = P.ny, nxy = P.nxy;
    const int it = S.it;
    S.stepped = true;

    // 1-2: ramps and the residual sum
    ramp_dt_and_beta(P, it);
    S.norm = 0.0;

    // 3: time-level means for the turbulence model
    if (P.modtur == 1) {
        for (int np = 1; np <= nxy; ++np) {
            A.rom(np) = (A.ro(np) + A.roa(np)) * 0.5;
            A.ronm(np) = (A.ron(np) + A.rona(np)) * 0.5;
            A.um(np) = (A.u(np) + A.ua(np)) * 0.5;
            A.vm(np) = (A.v(np) + A.va(np)) * 0.5;
        }
    }
    // 4: previous time level
    save_previous_level(A);

    // 5-14: boundary data and properties
    get_inlet_conditions(nx, ny, P.gamma, P.Rg, P.po, P.T0, A.u, A.u_in, A.v_in, A.p_in, A.T_in, A.M_in);
    get_boundary_derivatives(nx, ny, A.p, A.p_ksi_wall, A.p_eta_exit);
    get_exit_eta_derivative(nx, ny, A.u, A.u_eta_exit);
    get_exit_eta_derivative(nx, ny, A.v, A.v_eta_exit);
    set_specific_heats(nx, ny, P.Rg, A.cp, A.gcp);
    set_viscosity(nx, ny, A.vlp);
    get_viscosity_at_faces(nx, ny, A.vlp, A.vle, A.vln);
    if (P.modtur == 1) {
        bl_eddy_viscosity(nx, ny, A.X, A.Y, A.xp, A.yp, A.xk, A.yk, A.Jp, A.Jn, A.vln, A.rom, A.ronm, A.um, A.vm,
                          A.vtp);
        bl_boundary_values(nx, ny, A.vtp);
        for (int np = 1; np <= nxy; ++np) A.vlp(np) = A.vlp(np) + A.vtp(np);
        get_viscosity_at_faces(nx, ny, A.vlp, A.vle, A.vln);
    }
    set_conductivity(nx, ny, A.kp);
    if (P.modtur == 1) {
        for (int np = 1; np <= nxy; ++np) A.kp(np) = A.kp(np) + (A.vtp(np) * A.cp(np)) / 0.9;
    }
    get_conductivity_at_faces(nx, ny, A.kp, A.ke, A.kn);

    // 15-24: momentum systems, SIMPLEC coefficients, pressure-correction matrix
    get_u_coefficients(nx, ny, P.modvis, P.dt, A.rp, A.re, A.rn, A.Jp, A.Je, A.Jn, A.ye, A.yk, A.alphae, A.betae,
                       A.betan, A.gamman, A.vle, A.vln, A.roe, A.ron, A.roa, A.Uce, A.Vcn, A.au);
    get_u_source(nx, ny, P.modvis, P.beta, P.dt, A.rp, A.re, A.rn, A.xe, A.ye, A.xk, A.yk, A.xke, A.yke, A.xen,
                 A.yen, A.Jp, A.Je, A.Jn, A.roe, A.ron, A.roa, A.p, A.vle, A.vln, A.Uce, A.Vcn, A.ua, A.u, A.v,
                 A.dcu, A.vsu, A.bu);
    bc_u(nx, ny, P.modvis, A.xk, A.yk, A.u, A.v, A.u_eta_exit, A.Uce, A.Vce, A.au, A.bu);
    get_v_coefficients(nx, ny, P.coord, P.modvis, P.dt, A.rp, A.re, A.rn, A.Jp, A.Je, A.Jn, A.xe, A.xk, A.alphae,
                       A.betae, A.betan, A.gamman, A.vle, A.vln, A.vlp, A.roe, A.ron, A.roa, A.Uce, A.Vcn, A.av);
    get_v_source(nx, ny, P.coord, P.modvis, P.beta, P.dt, A.rp, A.re, A.rn, A.xe, A.ye, A.xk, A.yk, A.xke, A.yke,
                 A.xen, A.yen, A.Jp, A.Je, A.Jn, A.roe, A.ron, A.roa, A.p, A.vle, A.vln, A.Uce, A.Vcn, A.va, A.u,
                 A.v, A.dcv, A.vsv, A.bv);
    bc_v(nx, ny, P.modvis, A.xk, A.yk, A.u, A.v, A.v_eta_exit, A.Uce, A.Vce, A.av, A.bv);
    get_simplec_coefficients(nx, ny, A.re, A.rn, A.xe, A.ye, A.xk, A.yk, A.au, A.av, A.due, A.dve, A.dun, A.dvn,
                             A.de, A.dn);
    bc_simplec_coefficients(nx, ny, A.due, A.dve, A.dun, A.dvn, A.de, A.dn);
    for (int np = 1; np <= nxy; ++np) A.g(np) = 1.0 / (A.T(np) * P.Rg);
    get_pl_coefficients(nx, ny, P.dt, A.rp, A.re, A.rn, A.Jp, A.Uce, A.Vcn, A.ro, A.g, A.de, A.dn, A.apl);

    // 25-26: velocities
    solve9(r, A.au, A.bu, A.u);
    add_norm_l1_9(nx, ny, A.u, A.bu, A.au, S.norm);
    solve9(r, A.av, A.bv, A.v);
    add_norm_l1_9(nx, ny, A.v, A.bv, A.av, S.norm);

    // 27-30: face velocities, mass imbalance, pressure correction
    get_face_velocities(nx, ny, P.dt, A.rp, A.re, A.rn, A.xe, A.ye, A.xk, A.yk, A.xen, A.yen, A.xke, A.yke, A.Jp,
                        A.dcu, A.dcv, A.vsu, A.vsv, A.au, A.av, A.roa, A.p, A.u, A.v, A.uea, A.vea, A.una, A.vna,
                        A.ue, A.ve, A.un, A.vn, A.Uce, A.Vcn);
    bc_face_velocities(nx, ny, A.ye, A.u, A.v, A.ue, A.ve, A.un, A.vn, A.Uce, A.Vcn);
    get_pl_source(nx, ny, P.beta, P.dt, A.rp, A.re, A.rn, A.Jp, A.ro, A.ro, A.roa, A.Ucea, A.Uce, A.Vcna, A.Vcn,
                  A.bp);
    solve_pl(r);
    add_norm_l1_5(nx, ny, A.pl, A.bp, A.apl, S.norm);

    // 31-37: corrections
    correct_p_and_ro(nx, ny, A.pl, A.g, A.ro, A.p);
    bc_pressure(nx, ny, A.p_in, A.g, A.betan, A.gamman, A.p_ksi_wall, A.p_eta_exit, A.Ucea, A.Vce, A.p, A.ro);
    correct_u_v(nx, ny, A.xe, A.ye, A.xk, A.yk, A.rp, A.pl, A.au, A.av, A.u, A.v);
    bc_velocities(nx, ny, P.modvis, A.xk, A.yk, A.u_eta_exit, A.v_eta_exit, A.Ucea, A.Vce, A.u, A.v);
    correct_face_velocities(nx, ny, A.due, A.dve, A.dun, A.dvn, A.de, A.dn, A.pl, A.ue, A.ve, A.un, A.vn, A.Uce,
                            A.Vcn);
    get_exit_v_contravariant(nx, ny, A.xke, A.yke, A.ue, A.ve, A.Vce);
    get_density_at_faces(nx, ny, P.beta, A.ro, A.Uce, A.Vcn, A.roe, A.ron);

    // 38-42: energy and the equation of state
    get_T_coefficients_and_source(nx, ny, P.coord, P.modvis, P.beta, P.dt, A.rp, A.re, A.rn, A.xe, A.ye, A.xk,
                                  A.yk, A.alphae, A.betae, A.betan, A.gamman, A.Jp, A.Je, A.Jn, A.roe, A.ron,
                                  A.roa, A.p, A.pa, A.cp, A.vlp, A.ke, A.kn, A.Uce, A.Vcn, A.u, A.v, A.T, A.Ta,
                                  A.aT, A.bv);
    bc_T(nx, ny, P.ccTw, A.T_in, A.Tw, A.betan, A.gamman, A.Uce, A.Vce, A.T, A.aT, A.bv);
    solve9(r, A.aT, A.bv, A.T);
    add_norm_l1_9(nx, ny, A.T, A.bv, A.aT, S.norm);
    get_density(nx, ny, P.Rg, A.p, A.T, A.ro);
    get_density_at_faces(nx, ny, P.beta, A.ro, A.Uce, A.Vcn, A.roe, A.ron);

    // 43: restart file. A blown-up state is never written over the last good
    // one: the run stops on the numerical failure at the next iteration's test.
    if (it % P.wbkp == 0) {
        if (!restart_state_is_finite(r)) {
            S.diverged = true;
        } else {
            S.t2 = clock_seconds();
            save_backup(nx, ny, it, S.norm1, (S.tcpuo - S.t1) + S.t2, A.p, A.p_in, A.pl, A.T, A.ro, A.roe, A.ron,
                        A.u, A.v, A.ue, A.ve, A.un, A.vn, A.Uce, A.Vcn, P.sim_id);
        }
    }
    // 44: reference norm of a fresh run
    if (it == S.it_start && it == 1) S.norm1 = S.norm;

    // 45: progress line
    if (it % P.wlf == 0) {
        get_mass_flow_and_thrust(nx, ny, A.re, A.roe, A.u, A.Uce, S.fmi, S.fme, S.Fd);
        const double ratio = S.Fd / S.Fd1D;
        const double change = std::fabs(ratio - S.Fd_ratio);
        write_fmt(lu, "(I7,5(TR1,ES23.15))", it, S.norm / S.norm1, S.fmi, S.fme / S.fmi, ratio, change);
        write_fmt(lu_res, "(I5,TR1,ES14.7)", it, S.norm / S.norm1);
        if (P.ver_tela == 1)
            write_fmt(CONSOLE_OUT, "(I7,5(TR1,ES13.6))", it, S.norm / S.norm1, S.fmi, S.fme / S.fmi, ratio, change);
        S.dFd = change;
        S.Fd_ratio = ratio;
        flush_unit(lu);
        flush_unit(lu_res);
    }
}

// A steady flow carries through the exit the mass that enters: converged runs
// end with fme/fmi within a few parts in 10^5 of 1, most much closer. A run
// that stops farther from it (a false steady state, time steps too small to
// move the fields, or a run continued in parts) is said once on the screen and
// in the listing; its files and exit status stay as they are.
static void warn_unsteady_end(double fmi, double fme) {
    const double ratio = fme / fmi;
    if (!(std::fabs(ratio - 1.0) > 1.0e-3)) return;
    const std::string line = "warning: the run ends with fme/fmi = " + real_text(ratio) +
                             ", more than 0.1 % from 1: the flow has not reached a steady state";
    for (const int unit : {CONSOLE_OUT, lu}) write_script(unit, line);
}

void end_of_run(Run& r) {
    Params& P = r.prm;
    RunState& S = r.st;
    Arrays& A = r.ar;
    const int nx = P.nx, ny = P.ny;

    // A final state that is not finite, or whose temperature or pressure is
    // not above 0 where the post-processing takes it (the Mach number and the
    // density divide by T), is a numerical failure, not a result.
    if (!restart_state_is_finite(r) || !boundary_filled_above_zero(nx, ny, A.T) ||
        !boundary_filled_above_zero(nx, ny, A.p))
        numerical_failure();
    // From here on every number written to a file is a result: one that is not
    // finite stops the run with the file and record it would have reached.
    set_finite_figures_only(true);
    // A run of no iterations (a continued run of none regenerates the results
    // of the stored state) takes the properties, time step and previous level
    // that its first step would have started from; `it` holds that step's number.
    if (!S.stepped) {
        ramp_dt_and_beta(P, S.it);
        save_previous_level(A);
        set_specific_heats(nx, ny, P.Rg, A.cp, A.gcp);
    }
    close_unit(lu_res);
    S.t2 = clock_seconds();
    S.tcpu = (S.tcpuo - S.t1) + S.t2;
    save_backup(nx, ny, P.itmax, S.norm1, S.tcpu, A.p, A.p_in, A.pl, A.T, A.ro, A.roe, A.ron, A.u, A.v, A.ue, A.ve,
                A.un, A.vn, A.Uce, A.Vcn, P.sim_id);
    set_viscosity(nx, ny, A.vlp);
    set_conductivity(nx, ny, A.kp);
    get_mass_flow_and_thrust(nx, ny, A.re, A.roe, A.u, A.Uce, S.fmi, S.fme, S.Fd);
    get_resmc(nx, ny, P.dt, A.rp, A.re, A.rn, A.Jp, A.roe, A.ron, A.ro, A.roa, A.Uce, A.Vcn, S.RESMC);

    write_free(lu);
    write_free(lu, "MAIN RESULTS");
    write_free(lu);
    write_fmt(lu, "(ES23.16,' .....: ',A)", S.fmi, "  fmi - Mass flow rate in the entrance (kg/s) ");
    write_fmt(lu, "(ES23.16,' .....: ',A)", S.fme, "  fme - Mass flow rate in the exit (kg/s)");
    write_fmt(lu, "(ES23.16,' .....: ',A)", S.Fd, "   Fd - Dynamic thrust (N) ");
    write_fmt(lu, "(ES23.16,' .....: ',A)", S.RESMC,
              "RESMC - Norm L_inf of the res. of the mass conservation (kg/s)");
    write_fmt(lu, "(ES23.16,' .....: ',A)", S.tcpu, " tcpu - CPU time (s) ");
    warn_unsteady_end(S.fmi, S.fme);
    if (P.ver_tela > 0) write_fmt(CONSOLE_OUT, "(/,A,/)", " -- Aguarde, pos-processamento -- ");

    post_processing(nx, ny, P.coord, P.sem_a, P.sem_g, P.w_g, P.w_cam, P.ccTw, S.ig, lu, P.modtur, P.sim_id, A.X, A.Y,
                    A.rp, A.re, A.xe, A.ye, A.xk, A.yk, A.Jp, S.Sg, S.rcg, P.gamma, P.pr, P.go, P.po, P.Rg, S.tcpuo,
                    S.t1, S.t2, S.tcpu, S.Fpv1D, S.Fd1D, S.fm1D, S.fme, A.cp, A.vlp, A.vtp, A.kp, A.gcp, A.Tw, A.u1d,
                    A.p1d, A.T1d, A.M1d, A.u_in, A.v_in, A.p_in, A.T_in, A.roe, A.Uce, A.Vcn, A.de, A.dn, A.pl, A.bp,
                    A.xp, A.yp, A.u, A.v, A.p, A.T, A.ro);
    write_main_fields(nx, ny, A.u, A.v, A.T, A.p, A.ue, A.un, A.ve, A.vn, P.sim_id);
}

}  // namespace kalnoz
