// Stretched grids whose cells would have no height: each is a whole run of
// the program on a copy of the example, refused at start-up with one line
// naming the parameter, or the record of the ratios file, that gives them.
// Beside them, the files a base run writes are taken by the refined runs of
// its own nx.
#include <string>

#include <gtest/gtest.h>

#include "run_case.hpp"

namespace kalnoz_test {
namespace {

void no_iterations(ExampleCase& c) {
    c.set(R_tolerance, "-1");
    c.set(R_itmax, "0");
}

// A base run of the progression (kg = 2, ny = 50, a1 = 1e-4 m) on nx real
// volumes, under another identifier, writes kalnoz-input/razao_pg_base.txt;
// the case is then set for a refined run of ny = 100 on the same nx.
void base_then_refined(ExampleCase& c, const char* nx) {
    c.set(R_sim_id, "base");
    c.set(R_nx, nx);
    c.set(R_kg, "2");
    c.set(R_ny, "50");
    c.set(R_a1, "1e-4");
    no_iterations(c);
    const RunResult r = c.run();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    c.set(R_sim_id, c.sim_id);
    c.set(R_ny, "100");
}

// Record 5 of the ratios file, column 5's ratio, replaced by `text` (one
// record or more).
void ratio_5(ExampleCase& c, const std::string& text) {
    base_then_refined(c, "60");
    set_record(c, "razao_pg_base.txt", 5, text);
}

std::string ratio_refused(const std::string& i, const std::string& value, const std::string& cell) {
    return "set_grid: ratio " + i + " of ./kalnoz-input/razao_pg_base.txt (record " + i + ") is " + value +
           ", which gives column " + i + ", 0.05 m high, " + cell +
           " (cell 1 of its 100, counted from the wall) on this grid of ny = 100; the ratios must be those that a "
           "base run (kg = 2, ny = 50) of the same contour and nx writes, which give every cell a height above 0";
}

// Each refused row used to start with a grid whose smallest cell is 0 m high
// (dymax / dymin = Infinity), or whose ratios were those of other columns.
TEST(BadGrid, CellsWithoutHeightEndTheRunWithOneLineNamingTheirCause) {
    const std::string zero_cell = "a cell 0 m high";
    const BadInput cases[] = {
        // a first step that rounds to nothing beside the column's height
        {"power law with a1 = 1e-20 m and no iteration",
         [](ExampleCase& c) {
             c.set(R_kg, "3");
             c.set(R_a1, "1e-20");
             c.set(R_itmax, "0");
         },
         1,
         "set_grid: kg = 3 with a1 = 1e-20 m gives column 1, 0.05 m high, a cell 0 m high (cell 1 of its 20, "
         "counted from the wall): the step there rounds to nothing beside the column's ordinates; kg = 3 needs an "
         "a1 that gives every cell a height above 0"},
        {"base progression with a1 = 1e-20 m",
         [](ExampleCase& c) {
             c.set(R_kg, "2");
             c.set(R_ny, "50");
             c.set(R_a1, "1e-20");
         },
         1,
         "set_grid: kg = 2 with a1 = 1e-20 m gives column 1, 0.05 m high, a cell 0 m high (cell 1 of its 50, "
         "counted from the wall): the step there rounds to nothing beside the column's ordinates; kg = 2 needs an "
         "a1 that gives every cell a height above 0"},
        {"power law with a1 = 1e-4 m", [](ExampleCase& c) {
             c.set(R_kg, "3");
             c.set(R_a1, "1e-4");
             no_iterations(c);
         },
         0, "", true},
        // a refined grid from ratios that no base run writes
        {"ratio 100", [](ExampleCase& c) { ratio_5(c, "   100"); }, 1, ratio_refused("5", "100", zero_cell)},
        {"ratio 3", [](ExampleCase& c) { ratio_5(c, "3"); }, 1, ratio_refused("5", "3", zero_cell)},
        {"ratio 1e5", [](ExampleCase& c) { ratio_5(c, "1e5"); }, 1, ratio_refused("5", "100000", zero_cell)},
        {"ratio split by a line end", [](ExampleCase& c) { ratio_5(c, "   1.0\n5"); }, 1,
         ratio_refused("5", "1", "a cell of no defined height")},
        {"ratio split by a line end past its first digits", [](ExampleCase& c) { ratio_5(c, "   1.0760308637925\n1"); },
         1, ratio_refused("6", "1", "a cell of no defined height")},
        {"ratios of a base run of nx = 90 for nx = 60",
         [](ExampleCase& c) {
             base_then_refined(c, "90");
             c.set(R_nx, "60");
         },
         1,
         "set_grid: ./kalnoz-input/razao_pg_base.txt holds a ratio more than the 61 columns of this grid (nx = 60): "
         "record 62 holds \"1.05850365419130\"; a base run (kg = 2, ny = 50) of the same contour and nx writes one "
         "ratio per column, one to a record, and nothing after them"},
        // a base run's own file
        {"ratios of a base run of nx = 60", [](ExampleCase& c) { base_then_refined(c, "60"); }, 0, "", true},
        {"ratios of a base run of nx = 120", [](ExampleCase& c) { base_then_refined(c, "120"); }, 0, "", true},
        {"ratios of a base run of nx = 60, a comment after them",
         [](ExampleCase& c) {
             base_then_refined(c, "60");
             const fs::path p = c.dir.path / "kalnoz-input" / "razao_pg_base.txt";
             write_bytes(p, read_bytes(p) + "\n   \n :: base of nx = 60\n");
         },
         0, "", true},
    };
    for (const auto& c : cases) expect_refused(c);
}

// A base run refused at start-up leaves the ratios of an earlier base run as
// they were, for the refined runs that read them.
TEST(BadGrid, RefusedBaseRunKeepsTheRatiosOfAnEarlierOne) {
    ExampleCase c;
    base_then_refined(c, "60");
    const fs::path p = c.dir.path / "kalnoz-input" / "razao_pg_base.txt";
    const std::string before = read_bytes(p);
    ASSERT_EQ(records(before).size(), 61u);
    c.set(R_ny, "50");
    c.set(R_a1, "1e-20");
    const RunResult r = c.run();
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(r.out.rfind(" set_grid: kg = 2 with a1 = 1e-20 m", 0), 0u) << r.out;
    EXPECT_EQ(read_bytes(p), before);
}

}  // namespace
}  // namespace kalnoz_test
