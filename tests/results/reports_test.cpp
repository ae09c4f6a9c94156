/*
 * Checks the text blocks that the report writers add to the run's listing: grid spacings, nozzle
 * geometry and CPU times. Each test opens the listing on unit 100, calls one writer, closes the
 * unit and compares the file with values worked out by hand. The grid and nozzle tests share one
 * small nozzle, and the two nozzle tests share a helper that differs just in the coord argument.
 */
#include "results/reports.hpp"

#include "fixture.hpp"

namespace kalnoz {
namespace {

using testing::read_file;
using testing::records;

class Reports : public testing::ResultsDir {};

// Corner points of a 3 x 2 nozzle: x steps 0.01, 0.02, 0.03; wall radii
// 0.04, 0.02, 0.03, 0.05 with two equal y steps per column.
struct SmallNozzle {
    // Counts that include one more column and row than there are corner points: the arrays hold 5
    // * 4 = 20 entries, of which the 4 * 3 corner points are set.
    int nx = 5, ny = 4;
    Field X{20}, Y{20};
    SmallNozzle() {
        const double xs[] = {0.0, 0.01, 0.03, 0.06};
        const double rw[] = {0.04, 0.02, 0.03, 0.05};
        // Indices start at 1, as npij expects, hence the i - 1 for the C++ arrays. j = 1 lies on
        // the axis and j = 3 on the wall: the last column gets Y = 0, 0.025 and 0.05.
        for (int j = 1; j <= ny - 1; ++j) {
            for (int i = 1; i <= nx - 1; ++i) {
                X(npij(nx, i, j)) = xs[i - 1];
                Y(npij(nx, i, j)) = rw[i - 1] * (j - 1) * 0.5;
            }
        }
    }
};

// The y steps are half the wall radius, so the smallest is 0.02 / 2 = 0.01 at the throat and the
// largest 0.05 / 2 = 0.025 at the outlet. The ratios are then 0.03 / 0.01 = 3 and 0.025 / 0.01 =
// 2.5.
TEST_F(Reports, GridBlockGivesSmallestAndLargestSpacings) {
    SmallNozzle g;
    open_unit(100, "./kalnoz-output/kalnoz-run1.lst");
    write_grid_parameters(g.nx, g.ny, 100, g.X, g.Y);
    // The unit is closed before the file is read, so that nothing is still held in a buffer.
    close_unit(100);
    EXPECT_EQ(read_file("./kalnoz-output/kalnoz-run1.lst"),
              records({"", "", "*** Grid parameters ***", "",
                       "       1.000000000E-02 = dxmin: min(size of volume controls) in the x direction (m)",
                       "       3.000000000E-02 = dxmax: max(size of volume controls) in the x direction (m)",
                       "       3.000000000E+00 = dxmax / dxmin",
                       "       1.000000000E-02 = dymin: min(size of volume controls) in the y direction (m)",
                       "       2.500000000E-02 = dymax: max(size of volume controls) in the y direction (m)",
                       "       2.500000000E+00 = dymax / dymin"}));
}

// The nozzle block of the small nozzle, throat at column 2 with rcg = 0.03.
std::string nozzle_block(int coord) {
    SmallNozzle g;
    // Starts with a value that the ratio cannot take, so the check below shows that the writer has
    // set it.
    double Rcag = -1.0;
    open_unit(100, "./kalnoz-output/kalnoz-run1.lst");
    write_nozzle_parameters(g.nx, g.ny, coord, 100, 2, 0.03, g.X, g.Y, Rcag);
    close_unit(100);
    EXPECT_DOUBLE_EQ(Rcag, 0.03 / 0.02);
    return read_file("./kalnoz-output/kalnoz-run1.lst");
}

TEST_F(Reports, NozzleBlockReportsThroatAndAreaRatiosAndReturnsRcag) {
    // Sg = pi * 0.02**2 = 1.2566370614e-3; rain = (0.04/0.02)**2; raex = (0.05/0.02)**2.
    EXPECT_EQ(nozzle_block(1),
              records({"", "", "*** Nozzle parameters ***", "",
                       "       2               = ig:   number of the VC in the x direction whose east face  "
                       "coincides with the nozzle throttle",
                       "       1.000000000E-02 = Xg:   x coord. of the nozzle throttle (m)",
                       "       2.000000000E-02 = rg:   radius of the nozzle throttle (m)",
                       "       3.000000000E-02 = rcg:  curvature radius of the nozzle throttle (m)",
                       "       1.500000000E+00 = Rcag: dimensionless curvature radius of the nozzle throttle",
                       "       1.256637061E-03 = Sg:   area of the nozzle throttle (m2)",
                       "       4.000000000E+00 = rain: area ratio of the convergent section",
                       "       6.250000000E+00 = raex: area ratio of the divergent section"}));
}

// A planar nozzle is the half-channel over 2 pi of depth: throat area
// 2 pi 0.02 = 1.2566370614e-1, area ratios 0.04/0.02 and 0.05/0.02.
TEST_F(Reports, PlanarNozzleBlockGivesTheHalfChannelAreas) {
    // coord 0 selects the planar case and 1 the axisymmetric one. Four heading records and eight
    // values make 12 records; the last three, from index 9 on, are the ones that depend on coord.
    const auto rec = testing::split_records(nozzle_block(0));
    ASSERT_EQ(rec.size(), 12u);
    EXPECT_EQ(rec[9], "       1.256637061E-01 = Sg:   area of the nozzle throttle (m2)");
    EXPECT_EQ(rec[10], "       2.000000000E+00 = rain: area ratio of the convergent section");
    EXPECT_EQ(rec[11], "       2.500000000E+00 = raex: area ratio of the divergent section");
}

// The time after the interruption is the difference of the two clock values, 160.25 - 100 = 60.25,
// and the total of 72.75 agrees with 12.5 + 60.25.
TEST_F(Reports, CpuTimeBlockGivesEarlierThisAndTotalTime) {
    open_unit(100, "./kalnoz-output/kalnoz-run1.lst");
    write_cpu_time(100, 12.5, 100.0, 160.25, 72.75);
    close_unit(100);
    EXPECT_EQ(read_file("./kalnoz-output/kalnoz-run1.lst"),
              records({"", "", "        12.500 = tcpuo: acumulated CPU time (s) (before interuption)",
                       "        60.250 = dtcpu: CPU time (s) (after interuption)",
                       "        72.750 = tcpu:  total CPU time (s)"}));
}

}  // namespace
}  // namespace kalnoz
