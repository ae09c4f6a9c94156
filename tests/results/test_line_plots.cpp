// One flow quantity along the nozzle against the one-dimensional solution, and
// the residual history.
#include "results/line_plots.hpp"

#include <cstdlib>

#include "fixture.hpp"
#include "results/residual_plot.hpp"

namespace kalnoz {
namespace {

using testing::read_file;
using testing::records;
using testing::split_records;

// Drives the two plot writers and compares what they leave on disk, record by record, with
// expected text: the data table and gnuplot script of a field along the nozzle, and the script of
// the residual history. Each test calls a writer, reads its output back by name and, in two of
// them, checks which scripts were run through the fixture's gnuplot_runs. The field tests differ
// in purpose: one fixes the exact layout, the other only which columns survive sampling.
class LinePlots : public testing::ResultsDir {};

// nx = 5, ny = 4: x = 0.25 (i-1) on the symmetry line, 1D value 10 i, the
// field i/2 on the symmetry line and -i at the wall; the real rows hold 7.
struct Line {
    int nx = 5, ny = 4;
    // The fills 9 and 7 differ from every expected table entry, so a value taken from a wrong row
    // shows up in the comparison. The size 20 is nx * ny and must follow any change to them.
    Field xp{20, 9.0}, phi1d{5}, phi{20, 7.0};
    Line() {
        for (int i = 1; i <= nx; ++i) {
            xp(npij(nx, i, 1)) = 0.25 * (i - 1);
            phi1d(i) = 10.0 * i;
            phi(npij(nx, i, 1)) = 0.5 * i;
            phi(npij(nx, i, ny)) = -1.0 * i;
        }
    }
};

TEST_F(LinePlots, DataFileHoldsXOneDimensionalSymmetryLineAndWall) {
    Line l;
    // The blanks around the identifier and the variable name must not reach the file names. Title
    // and axis labels bring their own quotes because the script copies them unchanged; the key
    // position is a gnuplot keyword and has none.
    plot_field_along_x(l.nx, l.ny, 1, 1, l.xp, l.phi1d, l.phi, " run1 ", " u-velocity ", "' u velocity (m/s) '",
                       "' x (m) '", "'u (m/s)'", "right bottom");
    EXPECT_EQ(read_file("./kalnoz-output/kalnoz-run1-u-velocity.dat"),
              records({"# ' u velocity (m/s) '",
                       "# " + std::string(17, ' ') + "x (m)" + std::string(22, ' ') + "1D" + std::string(11, ' ') +
                           "symmetry line" + std::string(20, ' ') + "wall",
                       "   0.000000000000000E+00   1.000000000000000E+01"
                       "   5.000000000000000E-01  -1.000000000000000E+00",
                       "   2.500000000000000E-01   2.000000000000000E+01"
                       "   1.000000000000000E+00  -2.000000000000000E+00",
                       "   5.000000000000000E-01   3.000000000000000E+01"
                       "   1.500000000000000E+00  -3.000000000000000E+00",
                       "   7.500000000000000E-01   4.000000000000000E+01"
                       "   2.000000000000000E+00  -4.000000000000000E+00",
                       "   1.000000000000000E+00   5.000000000000000E+01"
                       "   2.500000000000000E+00  -5.000000000000000E+00"}));
    // The plot command spans three records joined by trailing backslashes, so the last must end
    // without one. Columns 2, 3 and 4 follow the order of the data table.
    EXPECT_EQ(read_file("./kalnoz-output/kalnoz-run1-u-velocity.gnu"),
              records({"set term png nocrop enhanced size 1920,1080",
                       "set out './kalnoz-output/kalnoz-run1-u-velocity.png'",
                       "set style data linespoints",
                       "set grid",
                       "set xlabel ' x (m) '",
                       "set ylabel 'u (m/s)'",
                       "set timestamp",
                       "set key right bottom",
                       "set title ' u velocity (m/s) '",
                       "plot './kalnoz-output/kalnoz-run1-u-velocity.dat' using 1:2 title '1D' \\",
                       "    ,'./kalnoz-output/kalnoz-run1-u-velocity.dat' using 1:3 title 'center' \\",
                       "    ,'./kalnoz-output/kalnoz-run1-u-velocity.dat' using 1:4 title 'wall'"}));
    // Comparing the whole vector demands exactly one run, of this script.
    EXPECT_EQ(gnuplot_runs(), std::vector<std::string>({"./kalnoz-output/kalnoz-run1-u-velocity.gnu"}));
}

TEST_F(LinePlots, SamplingKeepsTheFirstAndLastColumns) {
    struct Case {
        int nx, w_g;
        std::vector<int> columns;
    };
    // Kept columns are the multiples of w_g plus both ends: w_g = 4 gives 4 and 8 between 1 and
    // 10. With w_g = 10 the last column is also a multiple and must appear once; with 25 no
    // multiple exists and the ends remain.
    const Case cases[] = {
        {10, 4, {1, 4, 8, 10}},
        {10, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {10, 10, {1, 10}},
        {10, 25, {1, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "nx " << c.nx << " w_g " << c.w_g);
        const int ny = 3;
        Field xp(c.nx * ny), phi1d(c.nx), phi(c.nx * ny);
        // Indices 1 to nx are the row j = 1, the one x is read from.
        for (int i = 1; i <= c.nx; ++i) xp(i) = i;  // x names the column
        // Every case writes to the same file name, so rows of the previous case must be replaced,
        // not appended to.
        plot_field_along_x(c.nx, ny, c.w_g, 1, xp, phi1d, phi, "run1", "mach", "'Mach number'", "'x (m)'", "'M'",
                           "right bottom");
        const auto rec = split_records(read_file("./kalnoz-output/kalnoz-run1-mach.dat"));
        std::vector<int> columns;
        // Two heading records come first. strtod stops at the blank after x, which leaves the
        // column number.
        for (std::size_t r = 2; r < rec.size(); ++r) {
            columns.push_back(static_cast<int>(std::strtod(rec[r].c_str(), nullptr)));
        }
        EXPECT_EQ(columns, c.columns);
    }
}

TEST_F(LinePlots, ResidualScriptPlotsTheHistoryOnALogScale) {
    plot_residual(1, "  run1  ", "'Residual of the linear systems'");
    // The leading blank on all records but the last, and the blank that ends the plot record, are
    // part of the expected text.
    EXPECT_EQ(read_file("./kalnoz-output/kalnoz-run1-residual.gnu"),
              records({" set term png nocrop enhanced size 1920,1080",
                       " set out './kalnoz-output/kalnoz-run1-residual.png'",
                       " set style data linespoints",
                       " set grid",
                       " set logscale y",
                       " set xlabel 'iteractions'",
                       " set ylabel 'norm L1 of the total residual (dimensionless)'",
                       " set timestamp",
                       " set title 'Residual of the linear systems'",
                       "plot './kalnoz-output/kalnoz-run1-residual.dat' using 1:2 title '' "}));
    EXPECT_EQ(gnuplot_runs(), std::vector<std::string>({"./kalnoz-output/kalnoz-run1-residual.gnu"}));
}

TEST_F(LinePlots, ALongIdentifierKeepsEveryScriptLineOneRecord) {
    // With 100 characters of identifier the "set out" record reaches 147 characters; a writer that
    // wrapped long lines would split it and raise the count above ten.
    const std::string id(100, 'r');
    plot_residual(1, id, "'Residual of the linear systems'");
    const auto rec = split_records(read_file("./kalnoz-output/kalnoz-" + id + "-residual.gnu"));
    // Stops the test here on a wrong count, before rec[1] is indexed.
    ASSERT_EQ(rec.size(), 10u);
    EXPECT_EQ(rec[1], " set out './kalnoz-output/kalnoz-" + id + "-residual.png'");
}

}  // namespace
}  // namespace kalnoz
