// What the run control owns for the whole run: the parameter set, the run
// state and every array. Other subsystems receive these as arguments.
#pragma once

#include <string>

#include "common/arrays.hpp"

namespace kalnoz {

inline constexpr int lu = 100;        // listing file
inline constexpr int lu_res = 101;    // residual file

// The 38 values of the data file, in its order, plus the derived nxy, beta, dt.
struct Params {
    std::string sim_id = std::string(100, ' ');  // text of 100 characters
    int nx = 0, ny = 0;       // real volumes as read; +2 after read_input
    int kg = 0;
    double a1 = 0;
    int coord = 0;
    double Rg = 0, gamma = 0, po = 0, T0 = 0, pr = 0, go = 0;
    double beta1 = 0, beta2 = 0;
    int itb1 = 0, itb2 = 0;
    int modvis = 0, modtur = 0, ccTw = 0;
    int it1 = 0, it2 = 0;
    double dt1 = 0, dt2 = 0;
    int itmax = 0;
    double tolerance = 0;
    int imax = 0, nitm_u = 0, nitm_p = 0;
    int reload = 0, wbkp = 0, wlf = 0;
    int sem_a = 0, sem_g = 0, w_g = 0, w_cam = 0, ver_tela = 0, num = 0;
    int solver = 0;

    int nxy = 0;
    double beta = 0;
    double dt = 0;
};

struct RunState {
    std::string data_file = std::string(100, ' ');
    int go_record = 12;  // the data file's record that gave go (blank records counted)
    std::string date = std::string(20, ' ');
    std::string time = std::string(20, ' ');
    int it = 0, it_start = 1;
    double norm = 0, norm1 = 0;
    int ig = 0;
    double Sg = 0, rcg = 0;
    double fm1D = 0, Fd1D = 0, Fpv1D = 0;
    double fmi = 0, fme = 0, Fd = 0, RESMC = 0;
    double t1 = 0, t2 = 0, tcpuo = 0, tcpu = 0;
    double dFd = 1.0;       // change of Fd/Fd1D between progress lines
    double Fd_ratio = 0.0;  // Fd/Fd1D at the previous progress line
    bool diverged = false;  // a restart write met a residual or field that is not finite
    bool stepped = false;   // a pseudo-time step was performed in this run
};

// Every array of the run (extents in the comments; all one-based).
struct Arrays {
    // rows, extent ny
    Field T_in, p_in, u_in, v_in, M_in, Vce, p_eta_exit, u_eta_exit, v_eta_exit;
    // columns, extent nx
    Field Tw, M1d, p1d, T1d, u1d, p_ksi_wall;
    // grid, extent nxy
    Field X, Y, xp, yp, xe, ye, xen, yen, xk, yk, xke, yke, Jp, Je, Jn, alphae, gamman, betae, betan,
        rcorner, re, rn, rp;
    // flow, properties and systems, extent nxy
    Field p, T, ro, roe, ron, Uce, Vcn, roa, vle, vln, u, v, ua, va, dcu, vsu, vlp, dcv, vsv, cp, ke, kn,
        Ta, pl, bv, bp, due, dve, dun, dvn, de, dn, ue, ve, un, vn, uea, vea, una, vna, gcp, kp, pa, bu,
        Ucea, Vcna, vtp, rom, ronm, um, vm, rona, g;
    // coefficient matrices (nxy, 9) and (nxy, 5)
    Matrix au, av, aT, apl;
    // solver work arrays, by solver option
    Matrix msi9_l, msi9_u, msi5_l, msi5_u;
    Field msi_res, msi_y, msi_delta, msi_dinv;
    Matrix ab5, ab9;
    IntArray ipiv;
};

struct Run {
    Params prm;
    RunState st;
    Arrays ar;
};

}  // namespace kalnoz
