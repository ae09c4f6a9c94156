// Small grids and flow states for the tests of the u and v momentum systems:
// a uniform rectangle written out in closed form, and the skewed grids of
// tests/data/momentum_*.dat (inputs and expected rows from momentum_reference.py).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/arrays.hpp"
#include "equations/u_momentum.hpp"
#include "equations/v_momentum.hpp"

namespace kalnoz::test {

// Every input of the four momentum routines, under the routines' own names.
struct MomentumInputs {
    int nx = 0, ny = 0, coord = 0, modvis = 0;
    double beta = 0.0, dt = 0.0;
    Field rp, re, rn, xe, ye, xk, yk, xke, yke, xen, yen, Jp, Je, Jn, alphae, betae, betan, gamman;
    Field vle, vln, vlp, roe, ron, roa, p, Uce, Vcn, ua, va, u, v;

    int nxy() const { return nx * ny; }
    std::vector<Field*> arrays() {
        return {&rp,  &re,    &rn,    &xe,     &ye,  &xk,  &yk,  &xke, &yke, &xen, &yen, &Jp,  &Je, &Jn, &alphae, &betae,
                &betan, &gamman, &vle, &vln, &vlp, &roe, &ron, &roa, &p,   &Uce, &Vcn, &ua,  &va, &u,  &v};
    }
    std::vector<std::string> names() const {
        return {"rp",    "re",     "rn",  "xe",  "ye",  "xk",  "yk",  "xke", "yke", "xen", "yen",
                "Jp",    "Je",     "Jn",  "alphae", "betae", "betan", "gamman", "vle", "vln", "vlp",
                "roe",   "ron",    "roa", "p",   "Uce", "Vcn", "ua",  "va",  "u",   "v"};
    }
};

// What the routines write, pre-filled with a marker so that untouched elements show.
struct MomentumOutputs {
    static constexpr double marker = -7.25e30;
    Matrix au, av;
    Field dcu, vsu, bu, dcv, vsv, bv;
    explicit MomentumOutputs(int nxy)
        : au(nxy, 9, marker), av(nxy, 9, marker), dcu(nxy, marker), vsu(nxy, marker), bu(nxy, marker),
          dcv(nxy, marker), vsv(nxy, marker), bv(nxy, marker) {}
};

inline void run_u_coefficients(const MomentumInputs& c, Matrix& au) {
    get_u_coefficients(c.nx, c.ny, c.modvis, c.dt, c.rp, c.re, c.rn, c.Jp, c.Je, c.Jn, c.ye, c.yk, c.alphae, c.betae,
                       c.betan, c.gamman, c.vle, c.vln, c.roe, c.ron, c.roa, c.Uce, c.Vcn, au);
}
inline void run_u_source(const MomentumInputs& c, Field& dcu, Field& vsu, Field& bu) {
    get_u_source(c.nx, c.ny, c.modvis, c.beta, c.dt, c.rp, c.re, c.rn, c.xe, c.ye, c.xk, c.yk, c.xke, c.yke, c.xen,
                 c.yen, c.Jp, c.Je, c.Jn, c.roe, c.ron, c.roa, c.p, c.vle, c.vln, c.Uce, c.Vcn, c.ua, c.u, c.v, dcu,
                 vsu, bu);
}
inline void run_v_coefficients(const MomentumInputs& c, Matrix& av) {
    get_v_coefficients(c.nx, c.ny, c.coord, c.modvis, c.dt, c.rp, c.re, c.rn, c.Jp, c.Je, c.Jn, c.xe, c.xk, c.alphae,
                       c.betae, c.betan, c.gamman, c.vle, c.vln, c.vlp, c.roe, c.ron, c.roa, c.Uce, c.Vcn, av);
}
inline void run_v_source(const MomentumInputs& c, Field& dcv, Field& vsv, Field& bv) {
    get_v_source(c.nx, c.ny, c.coord, c.modvis, c.beta, c.dt, c.rp, c.re, c.rn, c.xe, c.ye, c.xk, c.yk, c.xke, c.yke,
                 c.xen, c.yen, c.Jp, c.Je, c.Jn, c.roe, c.ron, c.roa, c.p, c.vle, c.vln, c.Uce, c.Vcn, c.va, c.u, c.v,
                 dcv, vsv, bv);
}

// Calls all four routines in the order of a pseudo-time step.
inline void run_all(const MomentumInputs& c, MomentumOutputs& o) {
    run_u_coefficients(c, o.au);
    run_u_source(c, o.dcu, o.vsu, o.bu);
    run_v_coefficients(c, o.av);
    run_v_source(c, o.dcv, o.vsv, o.bv);
}

inline bool is_real_volume(int nx, int ny, int np) {
    const int i = (np - 1) % nx + 1, j = (np - 1) / nx + 1;
    return i >= 2 && i <= nx - 1 && j >= 2 && j <= ny - 1;
}

inline double row_sum(const Matrix& a, int np) {
    double s = 0.0;
    for (int k = 1; k <= 9; ++k) s += a(np, k);
    return s;
}

// Transient coefficient of a row, roa*r/J/dt.
inline double transient(const MomentumInputs& c, int np) { return c.roa(np) * c.rp(np) / c.Jp(np) / c.dt; }

// A uniform rectangle of (nx-2) x (ny-2) real volumes with spacings dx, dy, the
// lower boundary at y = 0 (the axis when axisym), and a uniform state: every
// metric in closed form, radii (j - 1.5)*dy at centres and east faces and
// (j - 1)*dy at north faces in axisymmetric form, 1.0 in planar form.
struct UniformState {
    double u = 0.0, v = 0.0, p = 0.0, ro = 0.0, mu = 0.0, ua = 0.0, va = 0.0;
};

inline MomentumInputs uniform_rectangle(int nx, int ny, double dx, double dy, bool axisym, const UniformState& s) {
    MomentumInputs c;
    c.nx = nx;
    c.ny = ny;
    c.coord = axisym ? 1 : 0;
    c.modvis = 1;
    c.beta = 0.6;
    c.dt = 0.125;
    for (Field* f : c.arrays()) *f = Field(c.nxy(), 0.0);
    const double J = 1.0 / (dx * dy);
    for (int j = 1; j <= ny; ++j) {
        for (int i = 1; i <= nx; ++i) {
            const int np = npij(nx, i, j);
            c.ye(np) = dy;
            c.xke(np) = dx;
            c.xk(np) = dx;
            c.yen(np) = dy;
            c.alphae(np) = dy * dy;
            c.gamman(np) = dx * dx;
            c.Je(np) = J;
            c.Jn(np) = J;
            c.Jp(np) = J;
            c.rp(np) = axisym ? (j - 1.5) * dy : 1.0;
            c.re(np) = axisym ? (j - 1.5) * dy : 1.0;
            c.rn(np) = axisym ? (j - 1) * dy : 1.0;
            c.u(np) = s.u;
            c.v(np) = s.v;
            c.ua(np) = s.ua;
            c.va(np) = s.va;
            c.p(np) = s.p;
            c.roa(np) = s.ro;
            c.roe(np) = s.ro;
            c.ron(np) = s.ro;
            c.vle(np) = s.mu;
            c.vln(np) = s.mu;
            c.vlp(np) = s.mu;
            c.Uce(np) = s.u * dy;
            c.Vcn(np) = s.v * dx;
        }
    }
    return c;
}

// One skewed case of tests/data: its inputs and the rows worked out by
// momentum_reference.py (each value with the magnitude of the terms behind it).
struct ExpectedSource {
    int np = 0;
    double dc = 0, dc_scale = 0, vs = 0, vs_scale = 0, b = 0, b_scale = 0;
};
struct ReferenceCase {
    MomentumInputs in;
    std::map<int, std::array<double, 9>> au, av;
    std::vector<ExpectedSource> bu, bv;
};

inline ReferenceCase load_reference(const std::string& file) {
    const std::string path = std::string(KALNOZ_SOURCE_DIR) + "/tests/data/" + file;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::map<std::string, std::vector<double>> arrays;
    ReferenceCase rc;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string name;
        ls >> name;
        std::vector<double> vals;
        for (std::string tok; ls >> tok;) vals.push_back(std::stod(tok));
        if (name == "au" || name == "av") {
            std::array<double, 9> row{};
            for (int k = 0; k < 9; ++k) row[k] = vals.at(k + 1);
            (name == "au" ? rc.au : rc.av)[static_cast<int>(vals.at(0))] = row;
        } else if (name == "bu" || name == "bv") {
            ExpectedSource e{static_cast<int>(vals.at(0)), vals.at(1), vals.at(2), vals.at(3),
                             vals.at(4), vals.at(5), vals.at(6)};
            (name == "bu" ? rc.bu : rc.bv).push_back(e);
        } else {
            arrays[name] = vals;
        }
    }
    MomentumInputs& c = rc.in;
    c.nx = static_cast<int>(arrays.at("nx").at(0));
    c.ny = static_cast<int>(arrays.at("ny").at(0));
    c.coord = static_cast<int>(arrays.at("coord").at(0));
    c.modvis = static_cast<int>(arrays.at("modvis").at(0));
    c.beta = arrays.at("beta").at(0);
    c.dt = arrays.at("dt").at(0);
    const auto names = c.names();
    const auto fields = c.arrays();
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::vector<double>& vals = arrays.at(names[k]);
        if (static_cast<int>(vals.size()) != c.nxy()) throw std::runtime_error("bad length of " + names[k]);
        *fields[k] = Field(c.nxy());
        for (int n = 1; n <= c.nxy(); ++n) (*fields[k])(n) = vals[static_cast<std::size_t>(n - 1)];
    }
    return rc;
}

}  // namespace kalnoz::test
