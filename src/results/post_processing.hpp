// Everything a finished run produces: reports, derived fields, data files,
// scripts and images, the filled-in plot template and the editor views.
#pragma once

#include <string>

#include "common/arrays.hpp"

namespace kalnoz {

// Work arrays of one post_processing call: the stream function psi and the
// Mach number M over the volumes, the one-dimensional density ro1d and the
// column of zeros that the v line plot takes as its reference.
struct PostWork {
    Field psi, M, ro1d, zeros;
};

// Creates the work arrays for nx, ny (fictitious volumes included; a
// non-positive size gives an empty array); a refused allocation ends the run
// with error 41.
void allocate_post_work(int nx, int ny, PostWork& w);

// Bytes of the work arrays that allocate_post_work creates for nx, ny; -1 when
// the count does not fit in 64 bits.
long long post_work_bytes(int nx, int ny);

// Writes every result of the run and closes the listing unit lu. The
// fictitious entries of xp, yp, u, v, p, T receive boundary-face positions and
// values, and ro becomes p/(T Rg) in every volume: the caller sees both.
void post_processing(int nx, int ny, int coord, int sem_a, int sem_g, int w_g, int w_cam, int ccTw, int ig, int lu,
                     int modtur, const std::string& sim_id, const Field& X, const Field& Y, const Field& rp,
                     const Field& re, const Field& xe, const Field& ye, const Field& xk, const Field& yk,
                     const Field& Jp, double Sg, double rcg, double gamma, double pr, double go, double po, double Rg,
                     double tcpuo, double t1, double t2, double tcpu, double Fpv1D, double Fd1D, double fm1D,
                     double fme, const Field& cp, const Field& vlp, const Field& vtp, const Field& kp, const Field& gcp,
                     const Field& Tw, const Field& u1d, const Field& p1d, const Field& T1d, const Field& M1d,
                     const Field& u_in, const Field& v_in, const Field& p_in, const Field& T_in, const Field& roe,
                     const Field& Uce, const Field& Vcn, const Field& de, const Field& dn, const Field& pl,
                     const Field& bp, Field& xp, Field& yp, Field& u, Field& v, Field& p, Field& T, Field& ro);

}  // namespace kalnoz
