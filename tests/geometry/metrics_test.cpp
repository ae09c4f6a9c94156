// Centroids, metrics and radii on small hand-made grids whose every value is
// known in closed form: a uniform rectangle, a sheared (affine) grid, grids
// numbered the other way, and a single real row.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "common/arrays.hpp"
#include "geometry/metrics.hpp"

using kalnoz::Field;
using kalnoz::npij;

namespace {

// Every grid array of the run for an nx by ny grid.
struct G {
    int nx, ny;
    Field X, Y, xp, yp, xe, ye, xen, yen, xk, yk, xke, yke, Jp, Je, Jn, alphae, gamman, betae, betan, rcorner, re,
        rn, rp;
    explicit G(int nx_, int ny_) : nx(nx_), ny(ny_) {
        for (Field* f : {&X, &Y, &xp, &yp, &xe, &ye, &xen, &yen, &xk, &yk, &xke, &yke, &Jp, &Je, &Jn, &alphae,
                         &gamman, &betae, &betan, &rcorner, &re, &rn, &rp})
            *f = Field(nx * ny);
    }
    // Corner points from a mapping of the corner indices (i = 1..nx-1, j = 1..ny-1).
    void corners(const std::function<double(int, int)>& x, const std::function<double(int, int)>& y) {
        for (int j = 1; j <= ny - 1; ++j)
            for (int i = 1; i <= nx - 1; ++i) {
                X(npij(nx, i, j)) = x(i, j);
                Y(npij(nx, i, j)) = y(i, j);
            }
    }
    void metrics() {
        kalnoz::get_centroids(1, nx, ny, X, Y, xp, yp);
        kalnoz::get_metrics(nx, ny, X, Y, xp, yp, xe, ye, xen, yen, xk, yk, xke, yke, Jp, Je, Jn, alphae, gamman,
                            betae, betan);
    }
    bool east(int i, int j) const { return i >= 1 && i <= nx - 1 && j >= 2 && j <= ny - 1; }
    bool north(int i, int j) const { return i >= 2 && i <= nx - 1 && j >= 1 && j <= ny - 1; }
    bool real(int i, int j) const { return i >= 2 && i <= nx - 1 && j >= 2 && j <= ny - 1; }
};

enum Range { East, North, Real };

// f equals `inside` on the elements of its range and `outside` elsewhere;
// `near` = 0 asks for equality.
void expect_array(const G& g, const char* name, const Field& f, Range range, double inside, double outside,
                  double near = 0.0) {
    for (int j = 1; j <= g.ny; ++j)
        for (int i = 1; i <= g.nx; ++i) {
            const bool in = range == East ? g.east(i, j) : range == North ? g.north(i, j) : g.real(i, j);
            const double v = f(npij(g.nx, i, j));
            const double want = in ? inside : outside;
            if (near > 0.0 && in)
                EXPECT_NEAR(v, want, near) << name << "(" << i << "," << j << ")";
            else
                EXPECT_EQ(v, want) << name << "(" << i << "," << j << ")";
        }
}

// A uniform rectangle of 3 x 4 real volumes, dx = 0.25 along csi, dy = 0.125
// along eta, axis at Y = 0: dyadic values, so every metric is exact.
constexpr double dx = 0.25, dy = 0.125, x0 = 0.5;

G uniform(int nx = 5, int ny = 6) {
    G g(nx, ny);
    g.corners([](int i, int) { return x0 + (i - 1) * dx; }, [](int, int j) { return (j - 1) * dy; });
    return g;
}

}  // namespace

TEST(GetMetrics, UniformRectangleOnEveryFaceBoundaryFacesIncluded) {
    G g = uniform();
    g.metrics();
    for (int j = 1; j <= g.ny; ++j)
        for (int i = 1; i <= g.nx; ++i) {
            const int np = npij(g.nx, i, j);
            EXPECT_EQ(g.xp(np), g.real(i, j) ? x0 + (i - 1.5) * dx : 0.0) << i << "," << j;
            EXPECT_EQ(g.yp(np), g.real(i, j) ? (j - 1.5) * dy : 0.0) << i << "," << j;
        }
    const double J = 1.0 / (dx * dy);
    expect_array(g, "xe", g.xe, East, 0.0, 0.0);
    expect_array(g, "ye", g.ye, East, dy, 0.0);
    expect_array(g, "xke", g.xke, East, dx, 0.0);
    expect_array(g, "yke", g.yke, East, 0.0, 0.0);
    expect_array(g, "alphae", g.alphae, East, dy * dy, 0.0);
    expect_array(g, "betae", g.betae, East, 0.0, 0.0);
    expect_array(g, "Je", g.Je, East, J, 0.0);
    expect_array(g, "xk", g.xk, North, dx, 0.0);
    expect_array(g, "yk", g.yk, North, 0.0, 0.0);
    expect_array(g, "xen", g.xen, North, 0.0, 0.0);
    expect_array(g, "yen", g.yen, North, dy, 0.0);
    expect_array(g, "gamman", g.gamman, North, dx * dx, 0.0);
    expect_array(g, "betan", g.betan, North, 0.0, 0.0);
    expect_array(g, "Jn", g.Jn, North, J, 0.0);
    expect_array(g, "Jp", g.Jp, Real, J, 0.0);
}

TEST(GetMetrics, ShearedGridHasItsConstantMetricsAtTheBoundariesToo) {
    // X = a i + b j, Y = c i + d j: the one-sided boundary differences are
    // exact for linear variation, and the cross terms beta do not vanish.
    const double a = 0.25, b = 0.0625, c = -0.03125, d = 0.125;
    G g(6, 5);
    g.corners([&](int i, int j) { return 1.0 + a * i + b * j; }, [&](int i, int j) { return 0.5 + c * i + d * j; });
    g.metrics();
    const double J = 1.0 / (a * d - b * c);
    expect_array(g, "xe", g.xe, East, b, 0.0);
    expect_array(g, "ye", g.ye, East, d, 0.0);
    expect_array(g, "xke", g.xke, East, a, 0.0);
    expect_array(g, "yke", g.yke, East, c, 0.0);
    expect_array(g, "alphae", g.alphae, East, b * b + d * d, 0.0);
    expect_array(g, "betae", g.betae, East, a * b + c * d, 0.0);
    expect_array(g, "xk", g.xk, North, a, 0.0);
    expect_array(g, "yk", g.yk, North, c, 0.0);
    expect_array(g, "xen", g.xen, North, b, 0.0);
    expect_array(g, "yen", g.yen, North, d, 0.0);
    expect_array(g, "gamman", g.gamman, North, a * a + c * c, 0.0);
    expect_array(g, "betan", g.betan, North, a * b + c * d, 0.0);
    // One rounding in the reciprocal.
    expect_array(g, "Je", g.Je, East, J, 0.0, 1e-15 * J);
    expect_array(g, "Jn", g.Jn, North, J, 0.0, 1e-15 * J);
    expect_array(g, "Jp", g.Jp, Real, J, 0.0, 1e-15 * J);
}

TEST(GetMetrics, GridNumberedTheOtherWayHasTheSamePositiveJacobians) {
    const double J = 1.0 / (dx * dy);
    struct Case {
        const char* what;
        double sx, sy;  // direction of csi along x and of eta along y
    } cases[] = {{"csi against x", -1, 1}, {"eta against y", 1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        G g(5, 6);
        g.corners([&](int i, int) { return 2.0 + c.sx * (i - 1) * dx; }, [&](int, int j) { return 1.0 + c.sy * (j - 1) * dy; });
        g.metrics();
        expect_array(g, "xke", g.xke, East, c.sx * dx, 0.0);
        expect_array(g, "yen", g.yen, North, c.sy * dy, 0.0);
        expect_array(g, "Je", g.Je, East, J, 0.0);
        expect_array(g, "Jn", g.Jn, North, J, 0.0);
        expect_array(g, "Jp", g.Jp, Real, J, 0.0);
    }
}

TEST(GetMetrics, SingleRealRowTakesTheAxisAndWallDifferences) {
    G g = uniform(5, 3);
    g.metrics();
    expect_array(g, "xen", g.xen, North, 0.0, 0.0);
    expect_array(g, "yen", g.yen, North, dy, 0.0);
    expect_array(g, "Jn", g.Jn, North, 1.0 / (dx * dy), 0.0);
    expect_array(g, "Jp", g.Jp, Real, 1.0 / (dx * dy), 0.0);
}

TEST(GetRadii, PlanarGeometryHasUnitRadiiAndDoesNotReadY) {
    for (int coord : {0, 2}) {
        SCOPED_TRACE(coord);
        G g(5, 6);
        g.Y.fill(std::numeric_limits<double>::quiet_NaN());
        g.yp.fill(std::numeric_limits<double>::quiet_NaN());
        kalnoz::get_radii(coord, g.nx, g.ny, g.Y, g.yp, g.rcorner, g.re, g.rn, g.rp);
        for (int np = 1; np <= g.nx * g.ny; ++np) {
            EXPECT_EQ(g.rcorner(np), 1.0);
            EXPECT_EQ(g.re(np), 1.0);
            EXPECT_EQ(g.rn(np), 1.0);
            EXPECT_EQ(g.rp(np), 1.0);
        }
    }
}

TEST(GetRadii, AxisymmetricRadiiWithExtrapolatedFictitiousVolumes) {
    G g = uniform();
    g.metrics();
    kalnoz::get_radii(1, g.nx, g.ny, g.Y, g.yp, g.rcorner, g.re, g.rn, g.rp);
    for (int j = 1; j <= g.ny; ++j)
        for (int i = 1; i <= g.nx; ++i) {
            const int np = npij(g.nx, i, j);
            SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
            EXPECT_EQ(g.rcorner(np), g.Y(np));
            EXPECT_EQ(g.re(np), g.east(i, j) ? (j - 1.5) * dy : 1.0);
            EXPECT_EQ(g.rn(np), g.north(i, j) ? (j - 1) * dy : 1.0) << "0 on the axis faces";
            // Linear extrapolation of a radius linear in j is exact, corners
            // included: the fictitious axis volumes get -dy/2.
            EXPECT_EQ(g.rp(np), (j - 1.5) * dy);
        }
    EXPECT_EQ(g.rp(npij(g.nx, 3, 1)), -g.yp(npij(g.nx, 3, 2)));
}
