// The shipped example nozzle: its contour reads, its boundary points lie on
// the nozzle it was designed as (tests/data/geometry_example_nozzle.py), and
// its grid has positive Jacobians everywhere.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/arrays.hpp"
#include "geometry/contour.hpp"
#include "geometry/geometry_fixture.hpp"
#include "geometry/grid.hpp"
#include "geometry/metrics.hpp"

using namespace geometry_test;
using kalnoz::Field;
using kalnoz::npij;

namespace {

constexpr double pi = 3.141592653589793;

// The design, with tangent junctions: chamber of radius Rc and length Lc, a
// rounding of radius R1 into a 30-degree cone, the throat of radius rt rounded
// by rcg on both sides, a 15-degree cone to the exit radius Re.
struct Design {
    double Rc = 0.05, Lc = 0.04, R1 = 0.02, thc = pi / 6, rt = 0.02, rcg = 0.03, thd = pi / 12, Re = 0.055;
    double x1, x2, y2, x3, y3, xt, x5, y5, xe;
    Design() {
        x1 = Lc;
        x2 = x1 + R1 * std::sin(thc);
        y2 = Rc - R1 * (1 - std::cos(thc));
        y3 = rt + rcg * (1 - std::cos(thc));
        x3 = x2 + (y2 - y3) / std::tan(thc);
        xt = x3 + rcg * std::sin(thc);
        x5 = xt + rcg * std::sin(thd);
        y5 = rt + rcg * (1 - std::cos(thd));
        xe = x5 + (Re - y5) / std::tan(thd);
    }
    double wall(double x) const {
        if (x <= x1) return Rc;
        if (x <= x2) return Rc - R1 + std::sqrt(R1 * R1 - (x - Lc) * (x - Lc));
        if (x <= x3) return y2 - (x - x2) * std::tan(thc);
        if (x <= x5) return rt + rcg - std::sqrt(rcg * rcg - (x - xt) * (x - xt));
        return y5 + (x - x5) * std::tan(thd);
    }
};

class ExampleNozzle : public GeometryTest {
  protected:
    void SetUp() override {
        GeometryTest::SetUp();
        std::filesystem::copy_file(std::string(KALNOZ_SOURCE_DIR) + "/examples/nozzle/kalnoz-input/contorno.txt",
                                   "kalnoz-input/contorno.txt");
    }
    // The example's data file: 60 by 20 real volumes.
    static constexpr int nx = 62, ny = 22;
};

}  // namespace

TEST_F(ExampleNozzle, BoundaryPointsLieOnTheDesignedContour) {
    const Design d;
    int ig = 0;
    double Sg = 0.0, rcg = 0.0;
    ::testing::internal::CaptureStdout();
    kalnoz::read_contour(1, nx, ny, ig, Sg, rcg);
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "every rounding arc is valid";

    EXPECT_TRUE(std::filesystem::exists("kalnoz-input/gridboundary.dat"));
    EXPECT_TRUE(std::filesystem::exists("kalnoz-input/geometria_completa.txt"));
    EXPECT_FALSE(std::filesystem::exists("kalnoz-input/contorno_espelho_metrico.txt"));

    // The file gives lengths to 1e-12 m; the arcs through those end points stay
    // within a few times that of the design: 1e-10 m.
    const Boundary b = read_boundary(nx);
    ASSERT_EQ(b.wall.size(), static_cast<std::size_t>(nx - 1));
    for (int i = 1; i <= nx - 1; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b.axis[i - 1].y, 0.0);
        EXPECT_EQ(b.wall[i - 1].x, b.axis[i - 1].x);
        EXPECT_NEAR(b.wall[i - 1].y, d.wall(b.wall[i - 1].x), 1e-10);
        if (i > 1) {
            EXPECT_GT(b.wall[i - 1].x, b.wall[i - 2].x);
        }
    }
    EXPECT_EQ(b.axis.front().x, 0.0);
    EXPECT_NEAR(b.wall.back().x, d.xe, 1e-10);
    EXPECT_NEAR(b.wall.back().y, d.Re, 1e-12);
    EXPECT_EQ(b.last.x, b.wall.back().x);

    // The throat opens part 5 (after 4 + 2 + 5 + 4 base volumes, refined by 2).
    EXPECT_EQ(ig, 2 * 15 + 1);
    EXPECT_NEAR(b.wall[ig - 1].x, d.xt, 1e-10);
    EXPECT_NEAR(b.wall[ig - 1].y, d.rt, 1e-10);
    EXPECT_NEAR(Sg, pi * d.rt * d.rt, 2 * pi * d.rt * 1e-10);
    EXPECT_EQ(rcg, 0.03);
    EXPECT_GE(rcg / d.rt, 1.0);
    EXPECT_LE(rcg / d.rt, 2.0);
    const double eps = (d.Re / d.rt) * (d.Re / d.rt);
    EXPECT_GT(eps, 5.0);
    EXPECT_LT(eps, 10.0);

    std::string first;
    const auto blocks = read_listing(first);
    ASSERT_EQ(blocks.size(), 6u);
    const char* kw[] = {"line", "arcr", "line", "arcc-", "arcr", "line"};
    for (int p = 0; p < 6; ++p) EXPECT_EQ(blocks[p].keyword, kw[p]);
}

TEST_F(ExampleNozzle, GridOfTheExampleHasPositiveJacobiansEverywhere) {
    int ig = 0;
    double Sg = 0.0, rcg = 0.0;
    kalnoz::read_contour(1, nx, ny, ig, Sg, rcg);
    const int nxy = nx * ny;
    Field X(nxy), Y(nxy), xp(nxy), yp(nxy), xe(nxy), ye(nxy), xen(nxy), yen(nxy), xk(nxy), yk(nxy), xke(nxy),
        yke(nxy), Jp(nxy), Je(nxy), Jn(nxy), alphae(nxy), gamman(nxy), betae(nxy), betan(nxy), rcorner(nxy),
        re(nxy), rn(nxy), rp(nxy);
    kalnoz::set_grid(1, nx, ny, 1e-4, X, Y);
    kalnoz::get_centroids(1, nx, ny, X, Y, xp, yp);
    kalnoz::get_metrics(nx, ny, X, Y, xp, yp, xe, ye, xen, yen, xk, yk, xke, yke, Jp, Je, Jn, alphae, gamman, betae,
                        betan);
    kalnoz::get_radii(1, nx, ny, Y, yp, rcorner, re, rn, rp);
    for (int j = 1; j <= ny - 1; ++j)
        for (int i = 1; i <= nx - 1; ++i) {
            const int np = npij(nx, i, j);
            SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
            if (j >= 2) {
                EXPECT_GT(Je(np), 0.0);
                EXPECT_TRUE(std::isfinite(Je(np)));
                EXPECT_GT(re(np), 0.0);
            }
            if (i >= 2) {
                EXPECT_GT(Jn(np), 0.0);
                EXPECT_TRUE(std::isfinite(Jn(np)));
            }
            if (i >= 2 && j >= 2) {
                EXPECT_GT(Jp(np), 0.0);
                EXPECT_TRUE(std::isfinite(Jp(np)));
                EXPECT_GT(rp(np), 0.0);
            }
        }
    // The throat column is the narrowest.
    for (int i = 1; i <= nx - 1; ++i) EXPECT_GE(Y(npij(nx, i, ny - 1)), Y(npij(nx, ig, ny - 1)));
}
