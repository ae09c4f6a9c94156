// Corner points along the four domain boundaries and their outline plot, and
// the grid plot.
#include "results/boundary_nodes.hpp"

#include <cstdlib>

#include "fixture.hpp"
#include "results/grid_plot.hpp"

namespace kalnoz {
namespace {

using testing::read_file;
using testing::records;
using testing::split_records;

class BoundaryNodes : public testing::ResultsDir {};

// Corner points of nx = 5, ny = 4: X = 0.5 (i-1); Y = (j-1)(0.5 + 0.25 (i-1)).
void corners(int nx, int ny, Field& X, Field& Y) {
    // The arrays are made anew with nx * ny entries, but corner points exist just up to nx - 1 and
    // ny - 1, so the last column and row stay outside the loops.
    X = Field(nx * ny);
    Y = Field(nx * ny);
    for (int j = 1; j <= ny - 1; ++j) {
        for (int i = 1; i <= nx - 1; ++i) {
            X(npij(nx, i, j)) = 0.5 * (i - 1);
            // The height grows with i, so the sides differ in their values: at i = 4 the points
            // lie at 0, 1.25 and 2.5, at i = 1 at 0, 0.5 and 1.
            Y(npij(nx, i, j)) = (j - 1) * (0.5 + 0.25 * (i - 1));
        }
    }
}

// South and north follow j = 1 and j = 3, west and east i = 1 and i = 4. The point number is np =
// 5 (j - 1) + i, so (4, 2) gives 9. A corner of the domain is written for both sides that meet
// there, such as point 1 in south and west.
TEST_F(BoundaryNodes, EachSideRunsOverItsCornerLineUnderTheHeading) {
    Field X, Y;
    corners(5, 4, X, Y);
    write_grid_boundaries(5, 4, 1, " run1", X, Y);
    // "#" in column 1, "i" in 5, "j" in 10, "np" in 19-20, "x (m)" from 24,
    // "y (m)" from 48.
    const std::string head = "#   i    j        np   x (m)" + std::string(19, ' ') + "y (m)";
    EXPECT_EQ(read_file("./kalnoz-output/kalnoz-run1-boundary-south.dat"),
              records({head,
                       "    1    1         1   0.000000000000000E+00   0.000000000000000E+00",
                       "    2    1         2   5.000000000000000E-01   0.000000000000000E+00",
                       "    3    1         3   1.000000000000000E+00   0.000000000000000E+00",
                       "    4    1         4   1.500000000000000E+00   0.000000000000000E+00"}));
    EXPECT_EQ(read_file("./kalnoz-output/kalnoz-run1-boundary-north.dat"),
              records({head,
                       "    1    3        11   0.000000000000000E+00   1.000000000000000E+00",
                       "    2    3        12   5.000000000000000E-01   1.500000000000000E+00",
                       "    3    3        13   1.000000000000000E+00   2.000000000000000E+00",
                       "    4    3        14   1.500000000000000E+00   2.500000000000000E+00"}));
    EXPECT_EQ(read_file("./kalnoz-output/kalnoz-run1-boundary-west.dat"),
              records({head,
                       "    1    1         1   0.000000000000000E+00   0.000000000000000E+00",
                       "    1    2         6   0.000000000000000E+00   5.000000000000000E-01",
                       "    1    3        11   0.000000000000000E+00   1.000000000000000E+00"}));
    EXPECT_EQ(read_file("./kalnoz-output/kalnoz-run1-boundary-east.dat"),
              records({head,
                       "    4    1         4   1.500000000000000E+00   0.000000000000000E+00",
                       "    4    2         9   1.500000000000000E+00   1.250000000000000E+00",
                       "    4    3        14   1.500000000000000E+00   2.500000000000000E+00"}));
}

// The two directions have different lengths, so each side must use its own end. With step 3, 11
// points give 1, 3, 6, 9, 11 and 7 points give 1, 3, 6, 7; a step of 12 exceeds both and leaves
// the ends.
TEST_F(BoundaryNodes, SamplingKeepsBothEndsOfEverySide) {
    struct Case {
        int w_g;
        std::vector<int> along_i, along_j;  // k written on south/north, on west/east
    };
    // nx = 12, ny = 8: n = 11 along i, 7 along j.
    const Case cases[] = {
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 2, 3, 4, 5, 6, 7}},
        {3, {1, 3, 6, 9, 11}, {1, 3, 6, 7}},
        {-3, {1, 3, 6, 9, 11}, {1, 3, 6, 7}},
        {12, {1, 11}, {1, 7}},
    };
    Field X, Y;
    corners(12, 8, X, Y);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "w_g " << c.w_g);
        // Each case writes the same four files again. The first case gives the longest lists, so
        // rows left over from it would show in the later ones.
        write_grid_boundaries(12, 8, c.w_g, "run1", X, Y);
        struct Side {
            const char* name;
            int column;  // 1: i, 2: j
            // Points into the current case, which outlives the list of sides, so the vector need
            // not be copied.
            const std::vector<int>* want;
        };
        for (const Side& s : {Side{"south", 1, &c.along_i}, Side{"north", 1, &c.along_i},
                              Side{"west", 2, &c.along_j}, Side{"east", 2, &c.along_j}}) {
            const auto rec = split_records(read_file(std::string("./kalnoz-output/kalnoz-run1-boundary-") + s.name +
                                                     ".dat"));
            std::vector<int> k;
            // Starts at 1 to skip the heading.
            for (std::size_t r = 1; r < rec.size(); ++r) {
                // i stands in the first five characters of a row and j in the next five. The index
                // that runs along the side is read; the other one is constant there.
                k.push_back(std::atoi(rec[r].substr(s.column == 1 ? 0 : 5, 5).c_str()));
            }
            EXPECT_EQ(k, *s.want) << s.name;
        }
    }
}

// The backslash at the end of the first three plot records continues the command, so gnuplot reads
// the four lines as one plot; the last has none, or the command would not end. Columns 4 and 5 are
// x and y, after i, j and np, and gnuplot skips the heading because it starts with "#". The script
// just names the data files, so the test does not have to write them.
TEST_F(BoundaryNodes, OutlineScriptDrawsTheFourFilesAndRunsGnuplot) {
    plot_grid_boundaries(1, "  run1");
    EXPECT_EQ(read_file("./kalnoz-output/kalnoz-run1-boundary.gnu"),
              records({" set term png nocrop enhanced size 1920,1080",
                       " set out './kalnoz-output/kalnoz-run1-boundary.png'",
                       " set style data linespoints",
                       " set grid",
                       " set xlabel 'x (m)'",
                       " set ylabel 'y (m)'",
                       " set timestamp",
                       " set key left bottom",
                       " set title 'Grid Boundary run1'",
                       "plot './kalnoz-output/kalnoz-run1-boundary-south.dat' using 4:5 title 'south' \\",
                       "    ,'./kalnoz-output/kalnoz-run1-boundary-north.dat' using 4:5 title 'north' \\",
                       "    ,'./kalnoz-output/kalnoz-run1-boundary-west.dat' using 4:5 title 'west' \\",
                       "    ,'./kalnoz-output/kalnoz-run1-boundary-east.dat' using 4:5 title 'east' "}));
    EXPECT_EQ(gnuplot_runs(), std::vector<std::string>({"./kalnoz-output/kalnoz-run1-boundary.gnu"}));
}

TEST_F(BoundaryNodes, GridScriptDrawsTheGridFileWithLines) {
    // A longer script from an earlier run is rewritten from its start.
    testing::write_file("./kalnoz-output/kalnoz-run1-grid.gnu", std::string(5000, 'x') + "\r\n");
    // The outer blanks must go from the identifier, or the script would get another name and the
    // old text of 5002 characters would be read back below.
    plot_grid(0, " run1 ");
    EXPECT_EQ(read_file("./kalnoz-output/kalnoz-run1-grid.gnu"),
              records({" set term png nocrop enhanced size 1920,1080",
                       " set out './kalnoz-output/kalnoz-run1-grid.png'",
                       " set style data lines",
                       " set grid",
                       " set xlabel 'x (m)'",
                       " set ylabel 'y (m)'",
                       " set timestamp",
                       " set title 'Grid run1'",
                       " plot './kalnoz-output/kalnoz-run1-grid.dat' using 1:2 title '' "}));
    // One run is expected, with the script that has just been compared; the first argument of 0
    // does not keep gnuplot from being started.
    EXPECT_EQ(gnuplot_runs(), std::vector<std::string>({"./kalnoz-output/kalnoz-run1-grid.gnu"}));
}

}  // namespace
}  // namespace kalnoz
