// The grid generator: the three distributions across the nozzle, the ratio
// file of the geometric progression and its refined reuse, the Newton root of
// the progression's ratio, and the grids outside the limits.
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "common/arrays.hpp"
#include "geometry/geometry_fixture.hpp"
#include "geometry/grid.hpp"

using namespace geometry_test;
using kalnoz::Field;
using kalnoz::npij;

namespace {

std::string num(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// A boundary-point file with these axis and wall points (nx - 1 each).
void write_boundary(const std::vector<Point>& axis, const std::vector<Point>& wall) {
    std::string t = " south boundary\r\n";
    for (const auto& p : axis) t += num(p.x) + " " + num(p.y) + "\r\n";
    t += " north boundary\r\n";
    for (const auto& p : wall) t += num(p.x) + " " + num(p.y) + "\r\n";
    t += num(wall.back().x) + " 0.0\r\n";
    spit("kalnoz-input/gridboundary.dat", t);
}

// Columns leaning forward: the wall point 0.25 downstream of the axis point.
void write_leaning_columns(const std::vector<double>& heights) {
    std::vector<Point> axis, wall;
    for (std::size_t k = 0; k < heights.size(); ++k) {
        axis.push_back({0.5 * k, 0.0});
        wall.push_back({0.5 * k + 0.25, heights[k]});
    }
    write_boundary(axis, wall);
}

struct Grid {
    int nx, ny;
    Field X, Y;
    Grid(int nx_, int ny_) : nx(nx_), ny(ny_), X(nx_ * ny_), Y(nx_ * ny_) {}
    double x(int i, int j) const { return X(npij(nx, i, j)); }
    double y(int i, int j) const { return Y(npij(nx, i, j)); }
};

Grid make_grid(int kg, int nx, int ny, double a1) {
    Grid g(nx, ny);
    kalnoz::set_grid(kg, nx, ny, a1, g.X, g.Y);
    return g;
}

// Column nx and row ny are not corner points: they keep their zeros.
void expect_outer_row_and_column_untouched(const Grid& g) {
    for (int i = 1; i <= g.nx; ++i) EXPECT_EQ(g.y(i, g.ny), 0.0);
    for (int j = 1; j <= g.ny; ++j) EXPECT_EQ(g.x(g.nx, j), 0.0);
}

// The heights of the stretched test columns and their sum of a geometric series.
std::vector<double> pg_heights(int columns) {
    std::vector<double> h;
    for (int i = 1; i <= columns; ++i) h.push_back(0.02 + 0.0005 * i);
    return h;
}

double series(double q, int terms) {
    double s = 0.0, t = 1.0;
    for (int m = 0; m < terms; ++m) {
        s += t;
        t *= q;
    }
    return s;
}

}  // namespace

TEST_F(GeometryTest, UniformGridDividesEveryColumnIntoEqualIntervals) {
    const std::vector<double> h = {1.0, 2.0, 0.5, 4.0};
    write_leaning_columns(h);
    const Grid g = make_grid(1, 5, 6, 0.0);
    // Dyadic data: every interval h/4 and every step 0.25/4 is exact.
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 5; ++j) {
            EXPECT_EQ(g.y(i, j), (j - 1) * h[i - 1] / 4) << i << "," << j;
            EXPECT_EQ(g.x(i, j), 0.5 * (i - 1) + (j - 1) * 0.25 / 4) << "X runs from the axis point to the wall point";
        }
    }
    expect_outer_row_and_column_untouched(g);
}

TEST_F(GeometryTest, PowerLawGivesTheFirstStepAtTheWall) {
    // With h/a1 = N^e the exponent is e: h = 1, 0.25, 4, 0.125 for a1 = 1/16
    // and N = 4 give e = 2, 1 (uniform: h = N a1), 3 and 1/2 (a column lower
    // than N a1: the intervals shrink toward the axis), so Y = h (1 - t^e),
    // t = (ny-1-j)/N.
    const std::vector<double> h = {1.0, 0.25, 4.0, 0.125};
    const std::vector<double> e = {2, 1, 3, 0.5};
    const double a1 = 0.0625;
    write_leaning_columns(h);
    const Grid g = make_grid(3, 5, 6, a1);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        for (int j = 2; j <= 4; ++j) {
            const double t = (5.0 - j) / 4.0;
            // log and pow of exact data: a few roundings on values of order h.
            EXPECT_NEAR(g.y(i, j), h[i - 1] * (1.0 - std::pow(t, e[i - 1])), 1e-15 * h[i - 1]);
            EXPECT_NEAR(g.x(i, j), 0.5 * (i - 1) + (j - 1) * 0.25 / 4, 1e-15);
        }
        EXPECT_NEAR(g.y(i, 5) - g.y(i, 4), a1, 1e-15 * h[i - 1]);
    }
    expect_outer_row_and_column_untouched(g);
}

TEST_F(GeometryTest, SingleRealRowLeavesNothingToFill) {
    write_leaning_columns({1.0, 2.0, 3.0, 4.0});
    const Grid g = make_grid(1, 5, 3, 0.1);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(g.x(i, 1), 0.5 * (i - 1));
        EXPECT_EQ(g.y(i, 1), 0.0);
        EXPECT_EQ(g.x(i, 2), 0.5 * (i - 1) + 0.25);
        EXPECT_EQ(g.y(i, 2), i);
    }
    expect_outer_row_and_column_untouched(g);
}

TEST_F(GeometryTest, GeometricProgressionBaseGridWritesOneRatioPerColumn) {
    const int nx = 61, ny = 52;
    const double a1 = 1e-4;
    const auto h = pg_heights(nx - 1);
    write_leaning_columns(h);
    const Grid g = make_grid(2, nx, ny, a1);

    const auto r = records("kalnoz-input/razao_pg_base.txt");
    ASSERT_EQ(r.size(), static_cast<std::size_t>(nx - 1));
    for (int i = 1; i <= nx - 1; ++i) {
        SCOPED_TRACE(i);
        const auto v = numbers(r[i - 1]);
        ASSERT_EQ(v.size(), 1u);
        const double q = v[0];
        EXPECT_GT(q, 1.0) << "h > 50 a1: the intervals grow toward the axis";
        // 50 steps a1 q^m add up to the column's height (to the 15 digits of the file).
        EXPECT_NEAR(a1 * series(q, 50), h[i - 1], 1e-13);
        // From the wall down: a1, a1 q, a1 q^2, ...; the last interval is what is left.
        EXPECT_NEAR(g.y(i, ny - 1) - g.y(i, ny - 2), a1, 1e-16);
        for (int j = ny - 2; j >= 3; --j) {
            const double upper = g.y(i, j + 1) - g.y(i, j), lower = g.y(i, j) - g.y(i, j - 1);
            EXPECT_NEAR(lower / upper, q, 1e-10) << "row " << j;  // differences of Y of 0.05
        }
        EXPECT_NEAR(g.y(i, 2) - g.y(i, 1), a1 * std::pow(q, 49), 1e-13);
        for (int j = 1; j <= ny - 1; ++j) {
            if (j > 1) {
                EXPECT_EQ(g.x(i, j), g.x(i, ny - 1)) << "the wall point's X is copied down the column";
            }
        }
    }
    EXPECT_EQ(g.x(1, 1), 0.0) << "the axis point keeps its own X";
    expect_outer_row_and_column_untouched(g);
}

TEST_F(GeometryTest, RefinedGridReadsTheBaseRatiosAndKeepsTheStretching) {
    const int nx = 61;
    const auto h = pg_heights(nx - 1);
    write_leaning_columns(h);
    make_grid(2, nx, 52, 1e-4);
    const std::string ratios = slurp("kalnoz-input/razao_pg_base.txt");
    const auto r = records("kalnoz-input/razao_pg_base.txt");

    // e = 50/N in single precision: exactly 0.5 for N = 100, and the float
    // nearest 1/3 (not the double) for N = 150.
    struct Case {
        int ny;
        double e;
    } cases[] = {{102, 0.5}, {152, 0.3333333432674408}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ny);
        const int N = c.ny - 2;
        write_leaning_columns(h);
        const Grid g = make_grid(2, nx, c.ny, 0.0);  // a1 is not used
        EXPECT_EQ(slurp("kalnoz-input/razao_pg_base.txt"), ratios) << "the ratio file is only read";
        for (int i = 1; i <= nx - 1; ++i) {
            SCOPED_TRACE(i);
            const double q_b = numbers(r[i - 1]).at(0);
            const double q = std::pow(q_b, c.e);
            // N intervals s q^m with q^N = q_b^(N e): the first step follows from the height.
            const double qN = std::pow(q_b, N * c.e);
            const double s = h[i - 1] * (q - 1.0) / (qN - 1.0);
            EXPECT_NEAR(g.y(i, c.ny - 1) - g.y(i, c.ny - 2), s, 1e-12 * s);
            const double upper = g.y(i, c.ny - 2) - g.y(i, c.ny - 3);
            EXPECT_NEAR(upper / s, q, 1e-11);
            EXPECT_NEAR(g.y(i, 2) - g.y(i, 1), s * std::pow(q, N - 1), 1e-9 * s);
            if (c.ny == 152) {
                // The double 1/3 would give a visibly different ratio.
                EXPECT_GT(std::abs(upper / s - std::pow(q_b, 1.0 / 3.0)), 1e-10);
            }
            EXPECT_EQ(g.x(i, 2), g.x(i, c.ny - 1));
            if (c.ny == 102) {
                // The same total stretching as the base column: q^N = q_b^50, with
                // q^(N-1) the ratio of the axis-side to the wall-side interval.
                const double stretch = (g.y(i, 2) - g.y(i, 1)) / (g.y(i, c.ny - 1) - g.y(i, c.ny - 2)) * (upper / s);
                EXPECT_NEAR(stretch / std::pow(q_b, 50), 1.0, 1e-10);
            }
        }
    }
}

TEST(GetPGRatio, FindsTheRootOtherThanOne) {
    // N = 2: 1 + q = v; N = 3: 1 + q + q^2 = v; N = 50 from a chosen ratio.
    struct Case {
        int N;
        double v, q;
    } cases[] = {
        {2, 3.5, 2.5},
        {2, 1.5, 0.5},
        {3, 7.0, 2.0},
        {3, 1.75, 0.5},
        {50, series(1.1, 50), 1.1},
        {50, series(0.9, 50), 0.9},
        {50, series(1.01, 50), 1.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.N);
        SCOPED_TRACE(c.v);
        double q = 0.0;
        kalnoz::GetPGRatio(c.N, c.v, q);
        // Newton stops at a step below 1e-15; v itself carries one rounding.
        EXPECT_NEAR(q, c.q, 1e-14);
    }
}

// ---------------------------------------------------------------------------
// Grids outside the limits end the run with one line naming the problem.

TEST_F(GeometryTest, GridOutsideTheLimitsStopsTheRun) {
    struct Case {
        const char* what;
        int kg, nx, ny;
        double a1;
        std::vector<double> heights;
        const char* ratio_file;  // nullptr: none
        int status;
        const char* message;
    } cases[] = {
        {"unknown kind", 7, 5, 6, 0.1, {1, 1, 1, 1}, nullptr, 1, "set_grid: Type of grid unknown"},
        {"kind 0", 0, 5, 6, 0.1, {1, 1, 1, 1}, nullptr, 1, "set_grid: Type of grid unknown"},
        {"progression neither base nor refined", 2, 30, 40, 0.1, std::vector<double>(29, 1.0), nullptr, 1,
         "set_grid: kg = 2 needs ny = 50 real volumes \\(base grid\\), or nx >= 57 and ny >= 51 real volumes "
         "\\(refined grid\\); this grid has nx = 28, ny = 38"},
        {"refined progression with too few columns", 2, 58, 60, 0.1, std::vector<double>(57, 1.0), nullptr, 1,
         "set_grid: kg = 2 needs ny = 50"},
        {"progression without a first step", 2, 5, 52, 0.0, {1, 1, 1, 1}, nullptr, 1,
         "set_grid: kg = 2 needs a first step a1 > 0 at the wall"},
        {"power law without a first step", 3, 5, 6, -1e-3, {1, 1, 1, 1}, nullptr, 1,
         "set_grid: kg = 3 needs a first step a1 > 0 at the wall"},
        {"power law with a flat column", 3, 5, 6, 1e-3, {1, 0, 1, 1}, nullptr, 1,
         "set_grid: column 2 has its wall point not above its axis point; kg = 3 needs a positive height"},
        // One interval: ln N = 0 and the exponent is not finite.
        {"power law on a single real row", 3, 5, 3, 0.1, {1, 1, 1, 1}, nullptr, 1,
         "set_grid: kg = 3 needs ny >= 2 real volumes \\(its exponent divides by ln ny\\); this grid has ny = 1"},
        // h = a1 puts every inner row on the axis, h < a1 below it.
        {"power law with a first step as high as a column", 3, 5, 6, 0.5, {1, 0.5, 0.25, 1}, nullptr, 1,
         "set_grid: column 2 is 0.5 m high, not above a1 = 0.5 m; kg = 3 needs every column higher than its first "
         "step a1"},
        // 50 steps from a1 = 1.5 cannot add up to 1 with a positive ratio.
        {"progression with a first step above a column", 2, 5, 52, 1.5, {2, 2, 1, 2}, nullptr, 1,
         "set_grid: column 3 is 1 m high, not above a1 = 1.5 m; kg = 2 needs every column higher than its first "
         "step a1"},
        {"progression with an inverted column", 2, 5, 52, 1e-3, {1, 1, -1, 1}, nullptr, 1,
         "set_grid: column 3 has its wall point not above its axis point; kg = 2"},
        {"refined progression with a ratio of zero", 2, 59, 53, 0.0, std::vector<double>(58, 1.0),
         "1.05\n1.05\n0.0\n", 1, "set_grid: ratio 3 of ./kalnoz-input/razao_pg_base.txt is not positive"},
        {"refined progression without a ratio file", 2, 59, 53, 0.0, std::vector<double>(58, 1.0), nullptr, 24,
         "severe \\(24\\): end-of-file during read, unit 1, file ./kalnoz-input/razao_pg_base.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("kalnoz-input/razao_pg_base.txt");
        if (c.ratio_file != nullptr) spit("kalnoz-input/razao_pg_base.txt", c.ratio_file);
        write_leaning_columns(c.heights);
        Grid g(c.nx, c.ny);
        EXPECT_RUN_ENDS(kalnoz::set_grid(c.kg, c.nx, c.ny, c.a1, g.X, g.Y), c.status, c.message);
    }
}

TEST(GetPGRatio, StopsWhenNewtonDoesNotConverge) {
    double q = 0.0;
    EXPECT_RUN_ENDS(kalnoz::GetPGRatio(50, std::numeric_limits<double>::quiet_NaN(), q), 1,
                    "GetPGRatio: Maximum number of iteractions was exceeded\\.");
}
