// Boundary-face positions and values in the fictitious nodes.
#include "results/fictitious_nodes.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace kalnoz {
namespace {

// Corner points X = 0.5 + 0.25 (i-1) + s (j-1), Y = (j-1)(0.25 + s (i-1)): a
// rectangle for s = 0, a sheared grid with a rising wall otherwise. Every
// value is a short binary fraction, so the midpoints are exact.
struct Grid {
    int nx, ny;
    double s;
    Field X, Y;
    Grid(int nx_, int ny_, double s_) : nx(nx_), ny(ny_), s(s_), X(nx_ * ny_), Y(nx_ * ny_) {
        for (int j = 1; j <= ny - 1; ++j) {
            for (int i = 1; i <= nx - 1; ++i) {
                X(npij(nx, i, j)) = 0.5 + 0.25 * (i - 1) + s * (j - 1);
                Y(npij(nx, i, j)) = (j - 1) * (0.25 + s * (i - 1));
            }
        }
    }
    // The corner point (i, j) in closed form, valid for half-integer i and j too:
    // the midpoint of a boundary face is the corner formula at the half index.
    double x(double i, double j) const { return 0.5 + 0.25 * (i - 1) + s * (j - 1); }
    double y(double i, double j) const { return (j - 1) * (0.25 + s * (i - 1)); }
};

std::vector<std::uint64_t> bits(const Field& f) {
    std::vector<std::uint64_t> b;
    for (int k = 1; k <= f.size(); ++k) b.push_back(std::bit_cast<std::uint64_t>(f(k)));
    return b;
}

struct Arrays {
    Field xp, yp, u, v, p, T;
};

// Fields u = np, v = -2 np, p = np / 2, T = 4 np (power-of-two scalings keep
// every mean exact), positions 99 in the fictitious nodes (never read) and
// awkward values in the real ones.
Arrays arrays(int nx, int ny) {
    const int nxy = nx * ny;
    Arrays a{Field(nxy, 99.0), Field(nxy, 99.0), Field(nxy), Field(nxy), Field(nxy), Field(nxy)};
    for (int np = 1; np <= nxy; ++np) {
        a.u(np) = np;
        a.v(np) = -2.0 * np;
        a.p(np) = 0.5 * np;
        a.T(np) = 4.0 * np;
    }
    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            a.xp(npij(nx, i, j)) = 0.1 * i + 1e-17 * j;
            a.yp(npij(nx, i, j)) = 1.0 / (3.0 * j);
        }
    }
    return a;
}

TEST(SetBoundaryNodes, FictitiousNodesMoveToFaceMidpointsAndDomainCorners) {
    for (const Grid& g : {Grid(5, 4, 0.0), Grid(5, 4, 0.0625), Grid(4, 3, 0.0625)}) {
        SCOPED_TRACE(::testing::Message() << "nx " << g.nx << " ny " << g.ny << " shear " << g.s);
        const int nx = g.nx, ny = g.ny;
        Arrays a = arrays(nx, ny);
        set_boundary_nodes(nx, ny, g.X, g.Y, a.xp, a.yp, a.u, a.v, a.p, a.T);
        auto at = [&](const Field& f, int i, int j) { return f(npij(nx, i, j)); };
        for (int j = 2; j <= ny - 1; ++j) {
            EXPECT_EQ(at(a.xp, 1, j), g.x(1, j - 0.5)) << "inlet j " << j;
            EXPECT_EQ(at(a.yp, 1, j), g.y(1, j - 0.5)) << "inlet j " << j;
            EXPECT_EQ(at(a.xp, nx, j), g.x(nx - 1, j - 0.5)) << "exit j " << j;
            EXPECT_EQ(at(a.yp, nx, j), g.y(nx - 1, j - 0.5)) << "exit j " << j;
        }
        for (int i = 2; i <= nx - 1; ++i) {
            EXPECT_EQ(at(a.xp, i, 1), g.x(i - 0.5, 1)) << "axis i " << i;
            EXPECT_EQ(at(a.yp, i, 1), 0.0) << "axis i " << i;
            EXPECT_EQ(at(a.xp, i, ny), g.x(i - 0.5, ny - 1)) << "wall i " << i;
            EXPECT_EQ(at(a.yp, i, ny), g.y(i - 0.5, ny - 1)) << "wall i " << i;
        }
        const int corner[4][4] = {{1, 1, 1, 1}, {nx, 1, nx - 1, 1}, {1, ny, 1, ny - 1}, {nx, ny, nx - 1, ny - 1}};
        for (const auto& c : corner) {
            EXPECT_EQ(at(a.xp, c[0], c[1]), g.x(c[2], c[3])) << "corner " << c[0] << "," << c[1];
            EXPECT_EQ(at(a.yp, c[0], c[1]), g.y(c[2], c[3])) << "corner " << c[0] << "," << c[1];
        }
    }
}

TEST(SetBoundaryNodes, SidesTakeFaceMeansAndCornersThreeNodeMeans) {
    // u = np before the call; after it, row by row from j = 1 (hand-worked:
    // side node and its real neighbour halved; a corner is the mean of its two
    // side neighbours, as replaced, and of the real volume diagonal to it).
    struct Case {
        int nx, ny;
        std::vector<double> u;
    };
    const Case cases[] = {
        {5, 4,
         {18.0 / 3.0, 4.5, 5.5, 6.5, 25.0 / 3.0,   //
          6.5, 7, 8, 9, 9.5,                       //
          11.5, 12, 13, 14, 14.5,                  //
          38.0 / 3.0, 14.5, 15.5, 16.5, 45.0 / 3.0}},
        // One real row: both inlet corners use the new (1, 2), both exit
        // corners the new (nx, 2).
        {4, 3,
         {15.5 / 3.0, 4, 5, 19.5 / 3.0,  //
          5.5, 6, 7, 7.5,                //
          19.5 / 3.0, 8, 9, 23.5 / 3.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "nx " << c.nx << " ny " << c.ny);
        const Grid g(c.nx, c.ny, 0.0);
        Arrays a = arrays(c.nx, c.ny);
        set_boundary_nodes(c.nx, c.ny, g.X, g.Y, a.xp, a.yp, a.u, a.v, a.p, a.T);
        for (int np = 1; np <= c.nx * c.ny; ++np) {
            const double want = c.u[static_cast<std::size_t>(np - 1)];
            EXPECT_EQ(a.u(np), want) << "u np " << np;
            EXPECT_EQ(a.v(np), -2.0 * want) << "v np " << np;
            EXPECT_EQ(a.p(np), 0.5 * want) << "p np " << np;
            EXPECT_EQ(a.T(np), 4.0 * want) << "T np " << np;
        }
    }
}

TEST(SetBoundaryNodes, RealEntriesStayBitForBitAndAUniformFieldStaysUniform) {
    const Grid g(6, 5, 0.0625);
    const int nx = g.nx, ny = g.ny;
    Arrays a = arrays(nx, ny);
    for (int np = 1; np <= nx * ny; ++np) a.u(np) = 0.1 * np + 1.0 / 7.0;  // values that do not add exactly
    a.T.fill(2.0);
    const Arrays before = a;
    set_boundary_nodes(nx, ny, g.X, g.Y, a.xp, a.yp, a.u, a.v, a.p, a.T);
    const auto b_xp = bits(before.xp), b_yp = bits(before.yp), b_u = bits(before.u), b_v = bits(before.v),
               b_p = bits(before.p), b_T = bits(before.T);
    const auto a_xp = bits(a.xp), a_yp = bits(a.yp), a_u = bits(a.u), a_v = bits(a.v), a_p = bits(a.p),
               a_T = bits(a.T);
    for (int j = 2; j <= ny - 1; ++j) {
        for (int i = 2; i <= nx - 1; ++i) {
            const std::size_t k = static_cast<std::size_t>(npij(nx, i, j) - 1);
            EXPECT_EQ(a_xp[k], b_xp[k]);
            EXPECT_EQ(a_yp[k], b_yp[k]);
            EXPECT_EQ(a_u[k], b_u[k]);
            EXPECT_EQ(a_v[k], b_v[k]);
            EXPECT_EQ(a_p[k], b_p[k]);
            EXPECT_EQ(a_T[k], b_T[k]);
        }
    }
    for (int np = 1; np <= nx * ny; ++np) EXPECT_EQ(a.T(np), 2.0) << np;
}

}  // namespace
}  // namespace kalnoz
