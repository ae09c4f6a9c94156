/*
 * Checks the printed tables of a nodal field: blocks of up to ten columns, rows from the highest j
 * down to 1, then the minimum and maximum with their positions. The tests write to unit 100 in a
 * scratch folder, close the unit and compare the file with expected bytes or records. Coordinates
 * made by positions() encode the node number, so a printed xp tells which node was picked. The
 * last test covers the whole section of labelled arrays, using constant arrays to show which one
 * landed under which label.
 */
#include "results/field_tables.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "fixture.hpp"

namespace kalnoz {
namespace {

using testing::read_file;
using testing::records;
using testing::split_records;

// Calls to table() share one path, so a test that loops over cases reads back the records of its
// latest case.
class FieldTables : public testing::ResultsDir {
  protected:
    // print_field on a fresh file; its records.
    std::vector<std::string> table(int nx, int ny, const Field& xp, const Field& yp, const Field& f) {
        open_unit(100, "./kalnoz-output/table.lst");
        print_field(nx, ny, 100, xp, yp, f);
        // The unit is closed before the file is read, because records still buffered could be
        // missing from it.
        close_unit(100);
        return split_records(read_file("./kalnoz-output/table.lst"));
    }
};

// Positions xp = np and yp = 10 np, so a reported position names its np.
void positions(int nxy, Field& xp, Field& yp) {
    // Callers pass fields without a size; these assignments give them nxy elements, numbered from
    // 1.
    xp = Field(nxy);
    yp = Field(nxy);
    for (int np = 1; np <= nxy; ++np) {
        xp(np) = np;
        yp(np) = 10.0 * np;
    }
}

// Column number i right-justified in 14 columns, as under the header's I14.
std::string col(int i) {
    const std::string d = std::to_string(i);
    // The pad length is unsigned and would wrap for more than 14 digits, which an int cannot
    // reach. For i = 12 it is 12 blanks followed by the two digits.
    return std::string(14 - d.size(), ' ') + d;
}

// With nx = 3, nodes 4 to 6 form row j = 2, which is printed first. The minimum -1 occurs at nodes
// 3 and 5 and the maximum 7 at nodes 4 and 6; the first of each pair must be reported, hence xp =
// 3 and xp = 4. The single blank record before the minimum belongs to the extremes section, as a
// short block adds none of its own.
TEST_F(FieldTables, ShortBlockThenFirstExtremesOfTheField) {
    const int nx = 3, ny = 2;
    Field xp, yp;
    positions(6, xp, yp);
    Field f(6);
    const double values[] = {2.0, 5.0, -1.0, 7.0, -1.0, 7.0};  // each extreme twice
    for (int np = 1; np <= 6; ++np) f(np) = values[np - 1];
    open_unit(100, "./kalnoz-output/table.lst");
    print_field(nx, ny, 100, xp, yp, f);
    close_unit(100);
    EXPECT_EQ(read_file("./kalnoz-output/table.lst"),
              records({"i =                 1             2             3",
                       "j =   2  7.000000E+00 -1.000000E+00  7.000000E+00",
                       "j =   1  2.000000E+00  5.000000E+00 -1.000000E+00",
                       " ",
                       " Minimum of the field",
                       " ",
                       " -1.000000E+00 = Minval       3.000000E+00 = xp       3.000000E+01 = yp",
                       " ",
                       " Maximum of the field",
                       " ",
                       "  7.000000E+00 = Maxval       4.000000E+00 = xp       4.000000E+01 = yp",
                       " "}));
}

// A block of ten columns is followed by a blank record of its own and a shorter one is not. So nx
// = 20 ends with two blank records before the minimum title, while nx = 12 ends with one.
TEST_F(FieldTables, BlocksOfTenColumnsAndOneShortBlock) {
    struct Case {
        int nx;
        std::vector<std::pair<int, int>> blocks;  // first and last column
        bool last_is_full;
    };
    const Case cases[] = {
        {7, {{1, 7}}, false},
        {12, {{1, 10}, {11, 12}}, false},
        {20, {{1, 10}, {11, 20}}, true},
    };
    const int ny = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "nx " << c.nx);
        Field xp, yp;
        positions(c.nx * ny, xp, yp);
        Field f(c.nx * ny, 1.5);
        const auto recs = table(c.nx, ny, xp, yp, f);
        std::size_t at = 0;
        for (std::size_t b = 0; b < c.blocks.size(); ++b) {
            std::string header = "i =    ";
            for (int i = c.blocks[b].first; i <= c.blocks[b].second; ++i) header += col(i);
            ASSERT_LT(at, recs.size());
            EXPECT_EQ(recs[at++], header);
            const int m = c.blocks[b].second - c.blocks[b].first + 1;
            for (int j = ny; j >= 1; --j) {
                // The label is seven characters wide, like the start of the header, and each value
                // takes 14, so values line up under their column numbers. The fixed blanks fit a
                // one-digit j, which ny = 3 guarantees.
                std::string row = "j =   " + std::to_string(j);
                for (int k = 0; k < m; ++k) row += "  1.500000E+00";
                EXPECT_EQ(recs[at++], row);
            }
            // Every block but the last has ten columns; the last one has them only when nx is a
            // multiple of ten.
            const bool full = b + 1 < c.blocks.size() || c.last_is_full;
            if (full) {
                EXPECT_EQ(recs[at++], " ");
            }
        }
        // Then the empty record of the extremes section, whatever the blocks.
        ASSERT_LT(at + 1, recs.size());
        EXPECT_EQ(recs[at], " ");
        EXPECT_EQ(recs[at + 1], " Minimum of the field");
        // The extremes section takes nine records: two titles, two value lines and five blank
        // records around them.
        EXPECT_EQ(recs.size(), at + 9);
    }
}

// Ties go to the lowest node number, and not-a-number entries are passed over even when they come
// first: in the third case the minimum -8 is at node 4 and the maximum 6 at node 5. If no entry is
// a number, both positions fall back to node 1.
TEST_F(FieldTables, ExtremesTakeTheFirstOccurrenceAndNeverNotANumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<double> f;
        int npmin, npmax;
    };
    const Case cases[] = {
        {"constant", {4.0, 4.0, 4.0, 4.0, 4.0, 4.0}, 1, 1},
        {"repeated extremes", {3.0, 9.0, 1.0, 9.0, 1.0, 3.0}, 3, 2},
        {"not-a-number entries", {nan, 2.0, nan, -8.0, 6.0, nan}, 4, 5},
        {"all not-a-number", {nan, nan, nan, nan, nan, nan}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Field xp, yp;
        positions(6, xp, yp);
        Field f(6);
        for (int np = 1; np <= 6; ++np) f(np) = c.f[np - 1];
        const auto recs = table(3, 2, xp, yp, f);
        // One header, two rows and nine records of extremes make 12, which puts the minimum line
        // at index 6 and the maximum line at index 10.
        ASSERT_EQ(recs.size(), 12u);
        const std::string& rmin = recs[6];
        const std::string& rmax = recs[10];
        ASSERT_EQ(rmin.size(), 71u);
        ASSERT_EQ(rmax.size(), 71u);
        // The value and its name fill characters 0 to 22, then come five blanks and the 14
        // characters of xp from 28. Since xp = np, the number read there is the node itself.
        EXPECT_EQ(std::strtod(rmin.substr(28, 14).c_str(), nullptr), c.npmin);
        EXPECT_EQ(std::strtod(rmax.substr(28, 14).c_str(), nullptr), c.npmax);
        EXPECT_EQ(rmin.substr(14, 9), " = Minval");
        EXPECT_EQ(rmax.substr(14, 9), " = Maxval");
    }
}

// The labels follow the order in which the section prints its arrays, and the constants 1 to 25
// follow the same order. Swapping two arguments of the writer therefore shows up as a wrong number
// under a label.
TEST_F(FieldTables, SectionHasHeadingThenOneLabelledTablePerArray) {
    const char* labels[] = {
        "M: Mach number (dimensionless)",
        "u: nodal cartesian velocity u (m/s)",
        "v: nodal cartesian velocity v (m/s)",
        "p: pressure (Pa)",
        "T: Temperature (K)",
        "ro: nodal specific mass (kg/m3)",
        "cp: specific heat at constant pressure (J/kg.K)",
        "gcp: specific heat ratio (dimensionless)",
        "vlp: nodal laminar viscosity (Pa.s)",
        "vtp: nodal eddy viscosity (Pa.s)",
        "kp: nodal thermal conductivity (W/m.K)",
        "Uce: contravariant velocity U at east face (m2/s)",
        "Vcn: contravariant velocity V at north face (m2/s)",
        "pl: pressure variation (Pa)",
        "bp: source of pl (kg/s)",
        "psi: stream function (kg/s)",
        "X: x coordinate at northeast corner (m)",
        "Y: y coordinate at northeast corner (m)",
        "Jp: Jacobian at the center of volume (1/m2)",
        "xe: metric x eta at east face (m)",
        "ye: metric y eta at east face (m)",
        "xk: metric x ksi at north face (m)",
        "yk: metric y ksi at north face (m)",
        "de: coefficient d of SIMPLEC at east face (m3.s/kg)",
        "dn: coefficient d of SIMPLEC at north face (m3.s/kg)",
    };
    const int nx = 3, ny = 2, nxy = 6;
    Field xp, yp;
    positions(nxy, xp, yp);
    // Array k (in the order of the labels) holds the value k everywhere.
    std::vector<Field> a;
    for (int k = 1; k <= 25; ++k) a.emplace_back(nxy, static_cast<double>(k));
    const std::vector<std::string> heading = {
        "", "", "          *** FIELDS ***", "", "          The fictitious nodes have the boundary values.", "",
        "          Horizon (from left to right): boundary west to east.", "",
        "          Vertical (from top to bottom): boundary north to south."};
    for (int modtur : {0, 1, 2}) {
        SCOPED_TRACE(::testing::Message() << "modtur " << modtur);
        open_unit(100, "./kalnoz-output/fields.lst");
        write_field_tables(nx, ny, 100, modtur, xp, yp, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9],
                           a[10], a[11], a[12], a[13], a[14], a[15], a[16], a[17], a[18], a[19], a[20], a[21],
                           a[22], a[23], a[24]);
        close_unit(100);
        const auto recs = split_records(read_file("./kalnoz-output/fields.lst"));
        ASSERT_GE(recs.size(), heading.size());
        EXPECT_EQ(std::vector<std::string>(recs.begin(), recs.begin() + 9), heading);
        // Each table: two empty records, the label, 3 table records, 9 of the extremes.
        const std::size_t per_table = 3 + 3 + 9;
        std::vector<int> shown;
        for (int k = 1; k <= 25; ++k) {
            // Array 10, the eddy viscosity, is printed only for modtur 1; the values 0 and 2 both
            // leave it out, and the later tables move up.
            if (k == 10 && modtur != 1) continue;
            shown.push_back(k);
        }
        // That gives 9 + 15 * 25 = 384 records for modtur 1 and 9 + 15 * 24 = 369 otherwise.
        ASSERT_EQ(recs.size(), 9 + per_table * shown.size());
        for (std::size_t t = 0; t < shown.size(); ++t) {
            const std::size_t at = 9 + per_table * t;
            const int k = shown[t];
            EXPECT_EQ(recs[at], "");
            EXPECT_EQ(recs[at + 1], "");
            EXPECT_EQ(recs[at + 2], std::string(30, ' ') + labels[k - 1]);
            // Three records of title, three of table and three more lead to the minimum line. In a
            // constant array the minimum is the constant, so its first 14 characters identify the
            // array.
            EXPECT_EQ(std::strtod(recs[at + 3 + 3 + 3].substr(0, 14).c_str(), nullptr), k) << labels[k - 1];
        }
    }
}

}  // namespace
}  // namespace kalnoz
