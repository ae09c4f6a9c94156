// Baldwin-Lomax eddy viscosity: the three-point peak, the two-layer model along
// one profile, the whole model on a small rectangle with prescribed boundary-
// layer profiles, and the fictitious values.
//
// Reference values come from tests/data/baldwin_lomax_reference.py, an
// independent implementation that also holds the cases' inputs; regenerate with
//   python3 tests/data/baldwin_lomax_reference.py > tests/data/baldwin_lomax_reference.txt
#include "physics/baldwin_lomax.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kalnoz {
namespace {

double num(const std::string& t) {
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);  // also reads "nan"
    EXPECT_EQ(*end, '\0') << "not a number: " << t;
    return v;
}

struct LineCase {
    std::string name;
    int n = 0;
    double Uplus = 0.0;
    Field yplus, omplus, nutplus;
};

// The grid case: every array the model reads, and the expected vtp. Entries the
// model must never read are not-a-number.
struct GridCase {
    int nx = 0, ny = 0;
    Field X, Y, xp, yp, xk, yk, Jp, Jn, vln, rom, ronm, um, vm, vtp;
};

struct Reference {
    std::vector<LineCase> lines;
    GridCase grid;
};

Field read_values(std::istringstream& in, const std::string& label, int n) {
    std::string word;
    in >> word;
    EXPECT_EQ(word, label);
    Field f(n);
    for (int k = 1; k <= n; ++k) {
        in >> word;
        f(k) = num(word);
    }
    return f;
}

const Reference& reference() {
    static const Reference ref = [] {
        Reference r;
        std::ifstream file(std::string(KALNOZ_SOURCE_DIR) + "/tests/data/baldwin_lomax_reference.txt");
        EXPECT_TRUE(file.good()) << "reference file missing";
        std::string line;
        while (std::getline(file, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream head(line);
            std::string kind;
            head >> kind;
            if (kind == "line") {
                LineCase c;
                std::string n, u;
                head >> c.name >> n >> u;
                c.n = std::stoi(n);
                c.Uplus = num(u);
                std::string block, l;
                for (int m = 0; m < 3 && std::getline(file, l); ++m) block += l + " ";
                std::istringstream in(block);
                c.yplus = read_values(in, "yplus", c.n);
                c.omplus = read_values(in, "omplus", c.n);
                c.nutplus = read_values(in, "nutplus", c.n);
                r.lines.push_back(c);
            } else if (kind == "grid") {
                GridCase& g = r.grid;
                head >> g.nx >> g.ny;
                const int nxy = g.nx * g.ny;
                Field* cols[] = {&g.X,  &g.Y,   &g.xp,   &g.yp, &g.xk, &g.yk, &g.Jp,
                                 &g.Jn, &g.vln, &g.rom, &g.ronm, &g.um, &g.vm, &g.vtp};
                for (Field* f : cols) *f = Field(nxy);
                for (int p = 1; p <= nxy;) {
                    if (!std::getline(file, line)) break;
                    if (line.empty() || line[0] == '#') continue;
                    std::istringstream in(line);
                    std::string word;
                    in >> word;
                    EXPECT_EQ(std::stoi(word), p);
                    for (Field* f : cols) {
                        in >> word;
                        (*f)(p) = num(word);
                    }
                    ++p;
                }
            }
        }
        return r;
    }();
    return ref;
}

// Relative agreement for values computed through the same formulas in another
// order (1e-12), with exact zeros required where the reference is zero.
void expect_close(double got, double want, double rel) {
    if (want == 0.0)
        EXPECT_EQ(got, 0.0);
    else
        EXPECT_NEAR(got, want, rel * std::fabs(want));
}

// ---------------------------------------------------------------- parabola_max

TEST(BaldwinLomaxParabola, PeakOfConcaveTripleOrBestPoint) {
    struct Case {
        const char* what;
        std::array<double, 3> y, F;
        double ymax, Fmax;
    };
    // F = c - (y - v)^2 sampled at the points, so the peak is (v, c) exactly.
    const Case cases[] = {
        {"symmetric concave triple", {1, 2, 3}, {4, 5, 4}, 2.0, 5.0},
        {"concave, unequal spacing", {1, 2, 4}, {7.75, 9.75, 7.75}, 2.5, 10.0},
        {"concave, vertex beyond y3", {1, 2, 3}, {-6, 1, 6}, 3.0, 6.0},
        {"concave, vertex before y1", {1, 2, 3}, {6, 1, -6}, 1.0, 6.0},
        {"convex, equal ends: the first", {1, 2, 3}, {5, 1, 5}, 1.0, 5.0},
        {"flat: the first", {1, 2, 3}, {2, 2, 2}, 1.0, 2.0},
        {"straight and rising", {1, 2, 3}, {1, 2, 3}, 3.0, 3.0},
        {"two points at one distance", {1, 1, 3}, {2, 5, 4}, 1.0, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double ymax = -1.0, Fmax = -1.0;
        parabola_max(c.y, c.F, ymax, Fmax);
        EXPECT_DOUBLE_EQ(ymax, c.ymax);
        EXPECT_DOUBLE_EQ(Fmax, c.Fmax);
    }
}

// ---------------------------------------------------------------- one profile

// Each reference line pins one rule (the script checks that the plausible
// mistake gives other values): the first of two equal maxima of F, the end
// triples next to the wall and the axis, the outer value kept after a second
// crossing, no crossing at all, an inner value above the outer one from the
// first point on (the crossing lies below it), the wake term that reads U+,
// and a largest vorticity exactly at the guard's bound.
TEST(BaldwinLomaxLine, MatchesReferenceProfiles) {
    ASSERT_FALSE(reference().lines.empty());
    for (const LineCase& c : reference().lines) {
        SCOPED_TRACE(c.name);
        Field nut(c.n, -1.0);
        bl_line_eddy_viscosity(c.n, c.Uplus, c.yplus, c.omplus, nut);
        for (int k = 1; k <= c.n; ++k) expect_close(nut(k), c.nutplus(k), 1e-12);
    }
}

TEST(BaldwinLomaxLine, ZeroDifferenceAtFirstPointSwitchesToOuter) {
    // U+ = 0 makes the wake function, hence every outer value, zero; w+ = 0 at
    // the first point makes its inner value zero too, so the difference is zero
    // there and the outer layer (zero) starts at point 2, although the inner
    // values further out are positive.
    const int n = 5;
    Field y(n), w(n), nut(n, -1.0);
    const double ys[] = {2, 6, 15, 30, 60}, ws[] = {0.0, 1.0, 0.6, 0.3, 0.1};
    for (int k = 1; k <= n; ++k) {
        y(k) = ys[k - 1];
        w(k) = ws[k - 1];
    }
    bl_line_eddy_viscosity(n, 0.0, y, w, nut);
    for (int k = 1; k <= n; ++k) EXPECT_EQ(nut(k), 0.0) << "point " << k;
}

TEST(BaldwinLomaxLine, VorticityBelowGuardGivesZero) {
    const std::vector<std::vector<double>> profiles = {
        {0.0, 0.0, 0.0, 0.0},
        {1e-16, -9.9e-16, 0.0, 5e-16},
    };
    for (const auto& ws : profiles) {
        const int n = static_cast<int>(ws.size());
        Field y(n), w(n), nut(n, 7.0);
        for (int k = 1; k <= n; ++k) {
            y(k) = 10.0 * k;
            w(k) = ws[static_cast<std::size_t>(k - 1)];
        }
        bl_line_eddy_viscosity(n, 20.0, y, w, nut);
        for (int k = 1; k <= n; ++k) EXPECT_EQ(nut(k), 0.0) << "point " << k;
    }
}

// ---------------------------------------------------------------- the grid

// Columns of the reference rectangle: 2 a fast 1/7-power layer (peak of F in
// the interior, switch at point 8), 3 at rest next to the wall (u_tau = 0),
// 4 plug flow (no vorticity), 5 a slower layer with a dead core whose wake term
// reads U+ (so a speed scale left over from column 2 would show), 6 a laminar
// parabola.
constexpr int col_no_shear = 3, col_plug = 4;

void run_model(const GridCase& g, const Field& um, const Field& vm, const Field& rom, Field& vtp) {
    bl_eddy_viscosity(g.nx, g.ny, g.X, g.Y, g.xp, g.yp, g.xk, g.yk, g.Jp, g.Jn, g.vln, rom, g.ronm, um, vm, vtp);
}

TEST(BaldwinLomaxGrid, EddyViscosityMatchesReference) {
    const GridCase& g = reference().grid;
    ASSERT_GE(g.ny, 5);
    bl_reset();
    bl_setup(g.nx, g.ny, g.X, g.Y);
    const double sentinel = -7.0;
    Field vtp(g.nx * g.ny, sentinel);

    // A first call on other fields must leave nothing behind for the second.
    Field um2 = g.um, rom2 = g.rom;
    for (double& v : um2.d) v *= 1.7;
    for (double& v : rom2.d) v *= 0.5;
    run_model(g, um2, g.vm, rom2, vtp);
    run_model(g, g.um, g.vm, g.rom, vtp);

    for (int j = 1; j <= g.ny; ++j) {
        for (int i = 1; i <= g.nx; ++i) {
            const int np = npij(g.nx, i, j);
            SCOPED_TRACE("volume (" + std::to_string(i) + ", " + std::to_string(j) + ")");
            const bool real = i >= 2 && i <= g.nx - 1 && j >= 2 && j <= g.ny - 1;
            if (!real) {
                EXPECT_EQ(vtp(np), sentinel);  // fictitious volumes are not the model's to write
                continue;
            }
            expect_close(vtp(np), g.vtp(np), 1e-12);
            if (i == col_no_shear || i == col_plug) EXPECT_EQ(vtp(np), 0.0);
            else EXPECT_GT(vtp(np), 0.0);
        }
    }
}

// The model is built from lengths, dot products and a curl: turning the grid
// and the velocities together changes nothing but rounding. The turned grid has
// every metric and both velocity components non-zero.
TEST(BaldwinLomaxGrid, TurnedGridGivesSameViscosity) {
    const GridCase& g = reference().grid;
    double scale = 0.0;
    for (double v : g.vtp.d)
        if (std::isfinite(v)) scale = std::max(scale, std::fabs(v));
    for (const double degrees : {30.0, 90.0, 200.0}) {
        SCOPED_TRACE("turned by " + std::to_string(degrees) + " degrees");
        const double a = degrees * std::acos(-1.0) / 180.0, c = std::cos(a), s = std::sin(a);
        GridCase t = g;
        auto turn = [&](const Field& x, const Field& y, Field& xr, Field& yr) {
            for (int p = 1; p <= x.size(); ++p) {
                xr(p) = c * x(p) - s * y(p);
                yr(p) = s * x(p) + c * y(p);
            }
        };
        turn(g.X, g.Y, t.X, t.Y);
        turn(g.xp, g.yp, t.xp, t.yp);
        turn(g.xk, g.yk, t.xk, t.yk);
        turn(g.um, g.vm, t.um, t.vm);
        bl_reset();
        bl_setup(t.nx, t.ny, t.X, t.Y);
        Field vtp(t.nx * t.ny, 0.0);
        run_model(t, t.um, t.vm, t.rom, vtp);
        for (int j = 2; j <= g.ny - 1; ++j)
            for (int i = 2; i <= g.nx - 1; ++i) {
                const int np = npij(g.nx, i, j);
                EXPECT_NEAR(vtp(np), g.vtp(np), 1e-9 * std::fabs(g.vtp(np)) + 1e-12 * scale)
                    << "volume (" << i << ", " << j << ")";
            }
    }
}

// On a parallelogram grid the half differences of the corners are the exact
// metrics, and central differences of a linear velocity field are exact, so
// the vorticity is |dv/dx - du/dy| of that field.
TEST(BaldwinLomaxGrid, ParallelogramMetricsAndLinearFieldVorticity) {
    const int nx = 6, ny = 7, nxy = nx * ny;
    const double a11 = 2.0e-3, a12 = 0.5e-3, a21 = 0.3e-3, a22 = 1.0e-3;  // x = a11 csi + a12 eta, ...
    const double x0 = 0.1, y0 = 0.02;
    Field X(nxy), Y(nxy), xp(nxy), yp(nxy), Jp(nxy);
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            const int np = npij(nx, i, j);
            if (i <= nx - 1 && j <= ny - 1) {
                X(np) = x0 + a11 * (i - 1) + a12 * (j - 1);
                Y(np) = y0 + a21 * (i - 1) + a22 * (j - 1);
            }
            xp(np) = x0 + a11 * (i - 1.5) + a12 * (j - 1.5);  // fictitious centres on the same map
            yp(np) = y0 + a21 * (i - 1.5) + a22 * (j - 1.5);
            if (i >= 2 && i <= nx - 1 && j >= 2 && j <= ny - 1) Jp(np) = 1.0 / std::fabs(a11 * a22 - a12 * a21);
        }
    bl_reset();
    bl_setup(nx, ny, X, Y);
    const BaldwinLomaxState& st = bl_state();
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            const int np = npij(nx, i, j);
            const bool real = i >= 2 && i <= nx - 1 && j >= 2 && j <= ny - 1;
            SCOPED_TRACE("volume (" + std::to_string(i) + ", " + std::to_string(j) + ")");
            if (!real) {
                EXPECT_EQ(st.xkp(np), 0.0);
                EXPECT_EQ(st.ykp(np), 0.0);
                EXPECT_EQ(st.xep(np), 0.0);
                EXPECT_EQ(st.yep(np), 0.0);
                continue;
            }
            EXPECT_NEAR(st.xkp(np), a11, 1e-12 * a11);
            EXPECT_NEAR(st.ykp(np), a21, 1e-11 * a21);
            EXPECT_NEAR(st.xep(np), a12, 1e-11 * a12);
            EXPECT_NEAR(st.yep(np), a22, 1e-12 * a22);
        }

    struct Flow {
        const char* what;
        double u0, ux, uy, v0, vx, vy, vorticity;
    };
    const Flow flows[] = {
        {"shear in both components", 50.0, 2.0e4, -3.0e4, -20.0, 5.0e3, 1.0e4, 3.5e4},
        {"same sign of dv/dx and du/dy", 80.0, -1.0e4, 4.0e4, 10.0, 1.5e4, 2.0e3, 2.5e4},
        {"irrotational", 300.0, 1.0e4, 2.0e4, 5.0, 2.0e4, -1.0e4, 0.0},
    };
    for (const Flow& f : flows) {
        SCOPED_TRACE(f.what);
        Field um(nxy), vm(nxy);
        for (int np = 1; np <= nxy; ++np) {
            um(np) = f.u0 + f.ux * xp(np) + f.uy * yp(np);
            vm(np) = f.v0 + f.vx * xp(np) + f.vy * yp(np);
        }
        bl_vorticity(nx, ny, Jp, um, vm);
        // Speeds of about 2e3 m/s differenced over a few cells: rounding stays far below 1e-4 1/s.
        for (int j = 2; j <= ny - 1; ++j)
            for (int i = 2; i <= nx - 1; ++i)
                EXPECT_NEAR(st.vortp(npij(nx, i, j)), f.vorticity, 1e-4) << "volume (" << i << ", " << j << ")";
    }
}

// ---------------------------------------------------------------- fictitious volumes

TEST(BaldwinLomaxBoundary, FictitiousVolumesCopyTheirRealNeighbour) {
    const int nx = 5, ny = 6;
    Field vtp(nx * ny, -1.0);
    for (int j = 2; j <= ny - 1; ++j)
        for (int i = 2; i <= nx - 1; ++i) vtp(npij(nx, i, j)) = 100.0 * i + j;
    bl_boundary_values(nx, ny, vtp);
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) {
            // The real neighbour: across the face on the sides, diagonal at the corners.
            const int is = std::clamp(i, 2, nx - 1), js = std::clamp(j, 2, ny - 1);
            EXPECT_EQ(vtp(npij(nx, i, j)), 100.0 * is + js) << "volume (" << i << ", " << j << ")";
        }
}

// ---------------------------------------------------------------- start-up

TEST(BaldwinLomaxDeathTest, FewerThanThreeRealRowsStopTheRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int nx = 5, ny = 4;
    Field X(nx * ny), Y(nx * ny);
    EXPECT_EXIT(bl_setup(nx, ny, X, Y), ::testing::ExitedWithCode(1), "");
}

// The memory check adds this count to the run's, so a grid whose arrays do not
// fit in 64 bits must give -1 rather than a wrapped figure. (That the count
// matches what bl_setup allocates is checked with the run's arrays.)
TEST(BaldwinLomaxArrayBytes, CountThatDoesNotFitIn64BitsIsMinusOne) {
    struct Case {
        const char* name;
        int nx, ny;
        long long bytes;
    };
    const long long nx = 1LL << 29, ny = 1LL << 28;  // 2^57 volumes
    const Case cases[] = {
        {"five volume arrays and three columns just fit", static_cast<int>(nx), static_cast<int>(ny),
         8 * (5 * nx * ny + 3 * (ny - 2))},
        {"each volume array fits, their sum does not", 1000000000, 1000000000, -1},
        {"one volume array alone does not fit", INT_MAX, INT_MAX, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(bl_array_bytes(c.nx, c.ny), c.bytes) << c.name;
}

}  // namespace
}  // namespace kalnoz
