/*
 * Checks two data files written for plotting: the grid lines through the volume corners, and the
 * table of main fields at the nodes. Grid tests fill the corner coordinates, call write_grid and
 * compare either the exact bytes or the corner indices recovered by polylines(). Table tests check
 * the column order, the blank record after each row and a last column that flags the outline of
 * the domain. Identifiers with outer blanks or great length are also passed, to pin down the file
 * names.
 */
#include "results/grid_file.hpp"

#include <cstdlib>

#include "fixture.hpp"

namespace kalnoz {
namespace {

using testing::read_file;
using testing::records;
using testing::split_records;

class GridFile : public testing::ResultsDir {};

// Two rows of three points come first, then three columns of two, so each corner is written twice.
// Five blank records and 12 points make 17 records, with no blank one at the end. The blanks
// around the identifier must not reach the file name.
TEST_F(GridFile, WritesRowsThenColumnsEachAfterOneBlankRecord) {
    // 3 x 2 corner points: X = -0.5, 0, 0.5 along i; Y = 0 on the axis row,
    // 1, 1.5, 2 on the wall row.
    const int nx = 4, ny = 3;
    // The fields have nx * ny = 12 elements, but corners exist only up to nx - 1 and ny - 1, so
    // the last column and row are left unset.
    Field X(12), Y(12);
    for (int j = 1; j <= ny - 1; ++j) {
        for (int i = 1; i <= nx - 1; ++i) {
            X(npij(nx, i, j)) = 0.5 * (i - 2);
            Y(npij(nx, i, j)) = (j - 1) * (1.0 + 0.5 * (i - 1));
        }
    }
    write_grid(nx, ny, 1, "  run1  ", X, Y);
    EXPECT_EQ(read_file("./kalnoz-output/kalnoz-run1-grid.dat"),
              records({" ",
                       "  -5.000000000000000E-01   0.000000000000000E+00",
                       "   0.000000000000000E+00   0.000000000000000E+00",
                       "   5.000000000000000E-01   0.000000000000000E+00",
                       " ",
                       "  -5.000000000000000E-01   1.000000000000000E+00",
                       "   0.000000000000000E+00   1.500000000000000E+00",
                       "   5.000000000000000E-01   2.000000000000000E+00",
                       " ",
                       "  -5.000000000000000E-01   0.000000000000000E+00",
                       "  -5.000000000000000E-01   1.000000000000000E+00",
                       " ",
                       "   0.000000000000000E+00   0.000000000000000E+00",
                       "   0.000000000000000E+00   1.500000000000000E+00",
                       " ",
                       "   5.000000000000000E-01   0.000000000000000E+00",
                       "   5.000000000000000E-01   2.000000000000000E+00"}));
}

// The corner indices (i, j) of every point of every polyline, read back from
// a grid whose X(i,j) = i and Y(i,j) = j.
std::vector<std::vector<std::pair<int, int>>> polylines(const std::string& bytes) {
    std::vector<std::vector<std::pair<int, int>>> lines;
    for (const std::string& r : split_records(bytes)) {
        // A blank record opens a new polyline. The file must therefore begin with one, or there
        // would be no line to append the first point to.
        if (r == " ") {
            lines.emplace_back();
            continue;
        }
        char* end = nullptr;
        const double x = std::strtod(r.c_str(), &end);
        // Parsing resumes where the first number ended, so the column widths do not matter here.
        const double y = std::strtod(end, nullptr);
        // The coordinates are small whole numbers, so the cast to int loses nothing.
        lines.back().emplace_back(static_cast<int>(x), static_cast<int>(y));
    }
    return lines;
}

// A line keeps its first point, the points whose index is a multiple of w_g, and its last point.
// With w_g = 3, 11 points give 1, 3, 6, 9, 11. A step longer than the line leaves the two ends,
// and w_g = 1 keeps every point without repeating the last.
TEST_F(GridFile, SamplesThePointsOfEveryLineButKeepsBothEnds) {
    struct Case {
        int nx, ny, w_g;
        std::vector<int> along_i, along_j;  // sampled i of a row, sampled j of a column
    };
    const Case cases[] = {
        {12, 11, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {12, 11, 3, {1, 3, 6, 9, 11}, {1, 3, 6, 9, 10}},
        {12, 11, 20, {1, 11}, {1, 10}},
        {3, 3, 7, {1, 2}, {1, 2}},  // two points per line: no division at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "nx " << c.nx << " ny " << c.ny << " w_g " << c.w_g);
        Field X(c.nx * c.ny), Y(c.nx * c.ny);
        for (int j = 1; j <= c.ny - 1; ++j) {
            for (int i = 1; i <= c.nx - 1; ++i) {
                X(npij(c.nx, i, j)) = i;
                Y(npij(c.nx, i, j)) = j;
            }
        }
        write_grid(c.nx, c.ny, c.w_g, "run1", X, Y);
        const auto lines = polylines(read_file("./kalnoz-output/kalnoz-run1-grid.dat"));
        // There is one line per corner row and one per corner column, so nx = 12 and ny = 11 give
        // 10 + 11 = 21.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.ny - 1 + c.nx - 1));
        for (int j = 1; j <= c.ny - 1; ++j) {
            std::vector<std::pair<int, int>> expected;
            for (int i : c.along_i) expected.emplace_back(i, j);
            EXPECT_EQ(lines[j - 1], expected) << "row " << j;
        }
        for (int i = 1; i <= c.nx - 1; ++i) {
            std::vector<std::pair<int, int>> expected;
            for (int j : c.along_j) expected.emplace_back(i, j);
            // Columns follow the ny - 1 rows: for ny = 11, column 1 is at index 10.
            EXPECT_EQ(lines[c.ny - 2 + i], expected) << "column " << i;
        }
    }
}

// The values are exact in four decimals, so the expected text does not depend on rounding.
// Negative yp and v check that a sign fits in the column. The flag is 0 only at node 2, the one
// axis node between inlet and exit.
TEST_F(GridFile, MainFieldsTableHoldsEveryNodeAndTheOutlineFlag) {
    // Two rows of three nodes; every field varies with np, so a column or an
    // index out of place shows.
    const int nx = 3, ny = 2, nxy = 6;
    Field xp(nxy), yp(nxy), p(nxy), ro(nxy), T(nxy), u(nxy), v(nxy), M(nxy), psi(nxy), vtp(nxy);
    for (int np = 1; np <= nxy; ++np) {
        xp(np) = np;
        yp(np) = -np;
        p(np) = 1.0e5 * np;
        ro(np) = 0.25 * np;
        T(np) = 1000.0 + np;
        u(np) = 10.0 * np;
        v(np) = -0.5 * np;
        M(np) = 0.5 * np;
        psi(np) = 0.125 * np;
        vtp(np) = 0.0;
    }
    write_main_fields_table(nx, ny, " run1", xp, yp, p, ro, T, u, v, M, psi, vtp);
    const std::string bytes = read_file("./kalnoz-output/kalnoz-run1-main-fields.dat");
    EXPECT_EQ(bytes,
              records({"  1.0000E+00 -1.0000E+00  1.0000E+05  2.5000E-01  1.0010E+03  1.0000E+01 -5.0000E-01"
                       "  5.0000E-01  1.2500E-01  0.0000E+00  1.0000E+00",
                       "  2.0000E+00 -2.0000E+00  2.0000E+05  5.0000E-01  1.0020E+03  2.0000E+01 -1.0000E+00"
                       "  1.0000E+00  2.5000E-01  0.0000E+00  0.0000E+00",
                       "  3.0000E+00 -3.0000E+00  3.0000E+05  7.5000E-01  1.0030E+03  3.0000E+01 -1.5000E+00"
                       "  1.5000E+00  3.7500E-01  0.0000E+00  1.0000E+00",
                       " ",
                       "  4.0000E+00 -4.0000E+00  4.0000E+05  1.0000E+00  1.0040E+03  4.0000E+01 -2.0000E+00"
                       "  2.0000E+00  5.0000E-01  0.0000E+00  1.0000E+00",
                       "  5.0000E+00 -5.0000E+00  5.0000E+05  1.2500E+00  1.0050E+03  5.0000E+01 -2.5000E+00"
                       "  2.5000E+00  6.2500E-01  0.0000E+00  1.0000E+00",
                       "  6.0000E+00 -6.0000E+00  6.0000E+05  1.5000E+00  1.0060E+03  6.0000E+01 -3.0000E+00"
                       "  3.0000E+00  7.5000E-01  0.0000E+00  1.0000E+00",
                       " "}));
    for (const std::string& r : split_records(bytes)) {
        if (r != " ") {
            // Ten fields and the flag, at 12 characters each, make 132.
            EXPECT_EQ(r.size(), 132u);
        }
    }
}

// One zero field serves for all ten arguments, because the flag depends on the node's indices and
// not on the values. The axis nodes at the inlet and exit are still flagged, since i decides
// there.
TEST_F(GridFile, OutlineFlagMarksInletExitAndWallButNotTheAxis) {
    const int nx = 5, ny = 4, nxy = 20;
    Field z(nxy);
    write_main_fields_table(nx, ny, "run1", z, z, z, z, z, z, z, z, z, z);
    const auto recs = split_records(read_file("./kalnoz-output/kalnoz-run1-main-fields.dat"));
    // Each of the four rows has five nodes and a closing blank record, 24 records in total.
    ASSERT_EQ(recs.size(), static_cast<std::size_t>(ny * (nx + 1)));
    for (int j = 1; j <= ny; ++j) {
        for (int i = 1; i <= nx; ++i) {
            // The flag starts after ten columns of 12 characters. For i = 5, j = 2 the record
            // index is 1 * 6 + 4 = 10.
            const std::string flag = recs[(j - 1) * (nx + 1) + (i - 1)].substr(120);
            const bool outline = i == 1 || i == nx || j == ny;
            EXPECT_EQ(flag, outline ? "  1.0000E+00" : "  0.0000E+00") << "i " << i << " j " << j;
        }
        EXPECT_EQ(recs[(j - 1) * (nx + 1) + nx], " ");
    }
}

// An identifier of 100 characters must appear uncut in both names, so that runs whose identifiers
// differ only near the end do not share files.
TEST_F(GridFile, NamesHoldTheWholeLongIdentifier) {
    const std::string id(100, 'a');
    Field z(9);
    write_main_fields_table(3, 3, id, z, z, z, z, z, z, z, z, z, z);
    write_grid(3, 3, 1, id, z, z);
    EXPECT_TRUE(testing::fs::exists("./kalnoz-output/kalnoz-" + id + "-main-fields.dat"));
    EXPECT_TRUE(testing::fs::exists("./kalnoz-output/kalnoz-" + id + "-grid.dat"));
}

}  // namespace
}  // namespace kalnoz
