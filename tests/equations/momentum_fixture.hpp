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

// Rearranged sums: a few ulps of the magnitude of the terms.
inline constexpr double kRound = 1e-12;

// Magnitude of the terms of a row, the scale of its rounding.
inline double abs_sum(const Matrix& a, int np) {
    double s = 0.0;
    for (int k = 1; k <= 9; ++k) s += std::abs(a(np, k));
    return s;
}
inline double abs_sum(const std::array<double, 9>& row) {
    double s = 0.0;
    for (double a : row) s += std::abs(a);
    return s;
}

// A real volume: its indices and its element.
struct Volume {
    int i, j, np;
};

// The real volumes of a case, j outer and i inner.
inline std::vector<Volume> real_volumes(const MomentumInputs& c) {
    std::vector<Volume> vols;
    for (int j = 2; j <= c.ny - 1; ++j)
        for (int i = 2; i <= c.nx - 1; ++i) vols.push_back({i, j, npij(c.nx, i, j)});
    return vols;
}

// The u or the v system: what its two routines write, under common names.
enum class Component { u, v };

struct SystemOutputs {
    const Matrix& a;
    const Field &dc, &vs, &b;
};

inline SystemOutputs outputs_of(const MomentumOutputs& o, Component which) {
    return which == Component::u ? SystemOutputs{o.au, o.dcu, o.vsu, o.bu} : SystemOutputs{o.av, o.dcv, o.vsv, o.bv};
}

inline void run_source(const MomentumInputs& c, Component which, MomentumOutputs& o) {
    if (which == Component::u)
        run_u_source(c, o.dcu, o.vsu, o.bu);
    else
        run_v_source(c, o.dcv, o.vsv, o.bv);
}

// The coefficients of one system alone, on a matrix of zeros.
inline Matrix coefficients(const MomentumInputs& c, Component which) {
    Matrix a(c.nxy(), 9, 0.0);
    if (which == Component::u)
        run_u_coefficients(c, a);
    else
        run_v_coefficients(c, a);
    return a;
}

// The coefficients and then the source of one system.
inline void run_system(const MomentumInputs& c, Component which, MomentumOutputs& o) {
    if (which == Component::u)
        run_u_coefficients(c, o.au);
    else
        run_v_coefficients(c, o.av);
    run_source(c, which, o);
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
    std::string file;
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
    rc.file = file;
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

// The two skewed cases, and the name of a test on each ("planar", "axisym").
inline const char* const kSkewedFiles[] = {"momentum_planar.dat", "momentum_axisym.dat"};
inline std::string skewed_grid_name(const ::testing::TestParamInfo<const char*>& info) {
    return std::string(info.param).substr(9, 6);
}

// A reference case run with another viscosity model.
inline ReferenceCase load_reference(const std::string& file, int modvis) {
    ReferenceCase rc = load_reference(file);
    rc.in.modvis = modvis;
    return rc;
}

// Both skewed cases, each viscous (modvis = 1) and Euler (modvis = 0).
inline std::vector<ReferenceCase> skewed_runs() {
    std::vector<ReferenceCase> runs;
    for (const char* file : kSkewedFiles)
        for (int modvis : {1, 0}) runs.push_back(load_reference(file, modvis));
    return runs;
}

// Checks shared by the u and v tests.

// Every row and source element of the real volumes of a skewed case against the
// values worked out from the fluxes, each within rounding of the terms behind it.
inline void expect_rows_match_reference(const ReferenceCase& rc, Component which) {
    const MomentumInputs& c = rc.in;
    MomentumOutputs o(c.nxy());
    run_system(c, which, o);
    const SystemOutputs out = outputs_of(o, which);
    const auto& rows = which == Component::u ? rc.au : rc.av;
    const auto& sources = which == Component::u ? rc.bu : rc.bv;
    ASSERT_EQ(rows.size(), static_cast<std::size_t>((c.nx - 2) * (c.ny - 2)));
    for (const auto& [np, row] : rows) {
        const double tol = kRound * abs_sum(row);
        for (int k = 1; k <= 9; ++k)
            EXPECT_NEAR(out.a(np, k), row[static_cast<std::size_t>(k - 1)], tol) << "np " << np << " column " << k;
    }
    ASSERT_EQ(sources.size(), rows.size());
    for (const ExpectedSource& e : sources) {
        EXPECT_NEAR(out.dc(e.np), e.dc, kRound * e.dc_scale) << "np " << e.np;
        EXPECT_NEAR(out.vs(e.np), e.vs, kRound * e.vs_scale) << "np " << e.np;
        EXPECT_NEAR(out.b(e.np), e.b, kRound * e.b_scale) << "np " << e.np;
    }
}

// Runs one system on outputs full of the marker: every element of a fictitious
// volume keeps it and every element of a real one is overwritten, vs only with
// modvis = 1. Returns what the routines wrote.
inline MomentumOutputs expect_only_real_rows_written(const MomentumInputs& c, Component which) {
    MomentumOutputs o(c.nxy());
    run_system(c, which, o);
    const SystemOutputs out = outputs_of(o, which);
    for (int np = 1; np <= c.nxy(); ++np) {
        const bool real = is_real_volume(c.nx, c.ny, np);
        for (int k = 1; k <= 9; ++k) EXPECT_EQ(out.a(np, k) == MomentumOutputs::marker, !real) << np << " " << k;
        EXPECT_EQ(out.dc(np) == MomentumOutputs::marker, !real) << np;
        EXPECT_EQ(out.b(np) == MomentumOutputs::marker, !real) << np;
        EXPECT_EQ(out.vs(np) == MomentumOutputs::marker, !real || c.modvis != 1) << np;
    }
    return o;
}

// On the axisymmetric case only modvis = 1 adds the viscous remainder to the
// source: with 2 and -1 the source is that of an Euler run and vs stays untouched.
inline void expect_viscous_remainder_only_for_modvis_one(Component which) {
    ReferenceCase rc = load_reference("momentum_axisym.dat");
    MomentumInputs& c = rc.in;
    MomentumOutputs viscous(c.nxy()), euler(c.nxy());
    c.modvis = 1;
    run_source(c, which, viscous);
    c.modvis = 0;
    run_source(c, which, euler);
    const SystemOutputs vis = outputs_of(viscous, which), eul = outputs_of(euler, which);
    for (int modvis : {2, -1}) {
        MomentumOutputs o(c.nxy());
        c.modvis = modvis;
        run_source(c, which, o);
        const SystemOutputs out = outputs_of(o, which);
        for (int np = 1; np <= c.nxy(); ++np) {
            EXPECT_EQ(out.b(np), eul.b(np)) << "modvis " << modvis;
            EXPECT_EQ(out.dc(np), eul.dc(np));
            EXPECT_EQ(out.vs(np), MomentumOutputs::marker);
        }
    }
    EXPECT_EQ(eul.vs(npij(c.nx, 3, 3)), MomentumOutputs::marker);
    EXPECT_NE(vis.b(npij(c.nx, 3, 3)), eul.b(npij(c.nx, 3, 3)));
}

// A uniform flow, viscous, on a uniform rectangle of 4 x 3 real volumes.
struct UniformFlowRectangle {
    static constexpr double dx = 0.02, dy = 0.01;
    bool axisym;
    UniformState s{250.0, -40.0, 3.0e5, 1.7, 2.0e-3, 240.0, -35.0};
    MomentumInputs c;

    explicit UniformFlowRectangle(bool axisym_) : axisym(axisym_), c(uniform_rectangle(6, 5, dx, dy, axisym_, s)) {}
    double r(int j) const { return axisym ? (j - 1.5) * dy : 1.0; }
    // Transient coefficient of the volumes of grid line j.
    double T(int j) const { return s.ro * r(j) * dx * dy / c.dt; }
};

// One real row of a uniform flow on an orthogonal grid: the row sums to
// `row_total`, no deferred correction and no cross terms are left, and the
// viscous remainder is the explicit one-third normal stress X*phi (phi the
// uniform velocity, phia its old-time value).
inline void expect_uniform_flow_row(const SystemOutputs& out, int np, double row_total, double T, double X, double phi,
                                    double phia) {
    EXPECT_NEAR(row_sum(out.a, np), row_total, kRound * abs_sum(out.a, np)) << "np " << np;
    EXPECT_EQ(out.dc(np), 0.0);
    EXPECT_NEAR(out.vs(np), X * phi, kRound * X * std::abs(phi)) << "np " << np;
    EXPECT_NEAR(out.b(np), T * phia + X * phi, kRound * (T * std::abs(phia) + X * std::abs(phi))) << "np " << np;
    for (int k : {c9::SW, c9::SE, c9::NW, c9::NE}) EXPECT_EQ(out.a(np, k), 0.0);  // orthogonal grid
}

// A uniform u = 1.3, v = -0.7 and p = 5 on the skewed planar grid: every real
// row keeps only the one-third normal stress X*phi, X from its row sum, and the
// metrics close around every volume so that the uniform pressure exerts no
// force. x_weight is the weight of |X| in the rounding bound of the source.
inline void expect_skewed_uniform_flow_rows(Component which, double x_weight) {
    ReferenceCase rc = load_reference("momentum_planar.dat");
    MomentumInputs& c = rc.in;
    c.u.fill(1.3);
    c.v.fill(-0.7);
    c.p.fill(5.0);
    const double phi = which == Component::u ? 1.3 : -0.7;
    const Field& phia = which == Component::u ? c.ua : c.va;
    MomentumOutputs o(c.nxy());
    run_system(c, which, o);
    const SystemOutputs out = outputs_of(o, which);
    for (const Volume& vol : real_volumes(c)) {
        const int np = vol.np;
        const double T = transient(c, np);
        const double X = row_sum(out.a, np) - T;
        EXPECT_EQ(out.dc(np), 0.0);
        EXPECT_NEAR(out.vs(np), X * phi, kRound * (T + std::abs(X)));
        // The pressure terms, of size p times a face length (about 1), cancel.
        EXPECT_NEAR(out.b(np), T * phia(np) + X * phi, kRound * (T * 2.0 + std::abs(X) * x_weight + 40.0));
    }
}

}  // namespace kalnoz::test
