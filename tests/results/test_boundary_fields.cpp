// Positions and main fields of the nodes along each side of the node array.
#include "results/boundary_fields.hpp"


#include "fixture.hpp"

namespace kalnoz {
namespace {

using testing::read_file;
using testing::records;
using testing::split_records;

class BoundaryFields : public testing::ResultsDir {};

// nx = 4, ny = 3 nodes with xp = np/4, yp = -np/2, u = np, v = -np,
// p = 1000 np, T = np/8.
struct Nodes {
    // The six arrays have 4 * 3 = 12 entries, one for each node.
    int nx = 4, ny = 3;
    Field xp{12}, yp{12}, u{12}, v{12}, p{12}, T{12};
    Nodes() {
        // Each value is a different multiple of np, so a wrong node or a swapped column shows up
        // in the file. The factors are exact in binary, which makes the printed digits exact as
        // well.
        for (int np = 1; np <= 12; ++np) {
            xp(np) = 0.25 * np;
            yp(np) = -0.5 * np;
            u(np) = np;
            v(np) = -np;
            p(np) = 1000.0 * np;
            T(np) = 0.125 * np;
        }
    }
};

// Labels right-justified in 23 columns after one blank each.
const std::string head = std::string(21, ' ') + "# x" + std::string(23, ' ') + "y" + std::string(23, ' ') + "u" +
                         std::string(23, ' ') + "v" + std::string(23, ' ') + "p" + std::string(23, ' ') + "T";

// The west side is i = 1, which gives the nodes 1, 5 and 9. For node 5 the row reads 1.25, -2.5,
// 5, -5, 5000 and 0.625. The negative values show that a sign uses up the blank between two
// columns without shifting them.
TEST_F(BoundaryFields, WestFileHoldsTheInletNodesFromAxisToWall) {
    Nodes n;
    write_boundary_fields(n.nx, n.ny, "  run1 ", n.xp, n.yp, n.u, n.v, n.p, n.T);
    EXPECT_EQ(read_file("./kalnoz-output/kalnoz_run1_main_fields_west_boundary.dat"),
              records({head,
                       "  2.5000000000000000E-01 -5.0000000000000000E-01  1.0000000000000000E+00 "
                       "-1.0000000000000000E+00  1.0000000000000000E+03  1.2500000000000000E-01",
                       "  1.2500000000000000E+00 -2.5000000000000000E+00  5.0000000000000000E+00 "
                       "-5.0000000000000000E+00  5.0000000000000000E+03  6.2500000000000000E-01",
                       "  2.2500000000000000E+00 -4.5000000000000000E+00  9.0000000000000000E+00 "
                       "-9.0000000000000000E+00  9.0000000000000000E+03  1.1250000000000000E+00"}));
}

TEST_F(BoundaryFields, EachSideListsEveryNodeInItsOrder) {
    Nodes n;
    write_boundary_fields(n.nx, n.ny, "run1", n.xp, n.yp, n.u, n.v, n.p, n.T);
    struct Side {
        const char* name;
        std::vector<int> np;
    };
    // Nodes are numbered along i first, so west and east go up in steps of nx = 4, while south and
    // north are the first and last four nodes.
    const Side sides[] = {
        {"west", {1, 5, 9}}, {"east", {4, 8, 12}}, {"south", {1, 2, 3, 4}}, {"north", {9, 10, 11, 12}}};
    for (const Side& s : sides) {
        const auto rec = split_records(read_file(std::string("./kalnoz-output/kalnoz_run1_main_fields_") + s.name +
                                                 "_boundary.dat"));
        // One record more than the nodes, for the heading; it is an assertion because the loop
        // below indexes the records.
        ASSERT_EQ(rec.size(), s.np.size() + 1) << s.name;
        EXPECT_EQ(rec[0], head) << s.name;
        for (std::size_t k = 0; k < s.np.size(); ++k) {
            // u = np is the third value.
            EXPECT_EQ(rec[k + 1].size(), 144u) << s.name;
            // A row has six values of 24 characters, 144 in all, so the third one starts at 48.
            EXPECT_EQ(std::stod(rec[k + 1].substr(48, 24)), s.np[k]) << s.name << " node " << k + 1;
        }
    }
}

// The identifier is used at full length in all four names; a name cut short would leave the
// expected file missing.
TEST_F(BoundaryFields, NamesHoldAnIdentifierOfAHundredCharacters) {
    Nodes n;
    const std::string id(100, 'k');
    write_boundary_fields(n.nx, n.ny, id, n.xp, n.yp, n.u, n.v, n.p, n.T);
    for (const char* side : {"west", "east", "south", "north"}) {
        EXPECT_TRUE(testing::fs::exists("./kalnoz-output/kalnoz_" + id + "_main_fields_" + side + "_boundary.dat"))
            << side;
    }
}

}  // namespace
}  // namespace kalnoz
