// A scratch folder with ./kalnoz-input for the geometry tests, and readers of
// the records the contour reader and the grid generator write.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/records.hpp"
#include "geometry/contour.hpp"
#include "support/files.hpp"

namespace geometry_test {

inline constexpr auto& slurp = test_support::read_bytes;
inline constexpr auto& spit = test_support::write_bytes;

// The records of a file written by the program; every one must end in CR LF.
inline constexpr auto& records = test_support::file_records;

// The numbers of a free-format record.
inline std::vector<double> numbers(const std::string& rec) {
    std::istringstream s(rec);
    std::vector<double> v;
    std::string w;
    while (s >> w) v.push_back(std::strtod(w.c_str(), nullptr));
    return v;
}

struct Point {
    double x, y;
};

// The axis and wall points of gridboundary.dat (nx - 1 each), checking its
// framing records: "south boundary", "north boundary" and the closing (L_tot, 0).
struct Boundary {
    std::vector<Point> axis, wall;
    Point last{0.0, 0.0};
};

inline Boundary read_boundary(int nx) {
    const auto r = records("kalnoz-input/gridboundary.dat");
    Boundary b;
    EXPECT_EQ(r.size(), static_cast<std::size_t>(2 * nx + 1));
    if (r.size() != static_cast<std::size_t>(2 * nx + 1)) return b;
    EXPECT_EQ(r[0], " south boundary");
    EXPECT_EQ(r[nx], " north boundary");
    for (int i = 1; i <= nx - 1; ++i) {
        const auto a = numbers(r[i]);
        const auto w = numbers(r[nx + i]);
        EXPECT_EQ(a.size(), 2u);
        EXPECT_EQ(w.size(), 2u);
        b.axis.push_back({a.at(0), a.at(1)});
        b.wall.push_back({w.at(0), w.at(1)});
    }
    const auto l = numbers(r[2 * nx]);
    b.last = {l.at(0), l.at(1)};
    return b;
}

// One block of the geometry listing: the keyword and its (label, value) records.
struct ListingBlock {
    std::string keyword;
    std::vector<std::pair<std::string, double>> items;
};

// Record 1 ("sistema = ", flag) and the blocks that follow it.
inline std::vector<ListingBlock> read_listing(std::string& first) {
    const auto r = records("kalnoz-input/geometria_completa.txt");
    std::vector<ListingBlock> blocks;
    if (r.empty()) return blocks;
    first = r[0];
    for (std::size_t k = 1; k < r.size(); ++k) {
        if (r[k].empty()) {
            EXPECT_LT(k + 1, r.size());
            EXPECT_EQ(r[k + 1].rfind("comando = ", 0), 0u) << r[k + 1];
            blocks.push_back({r[k + 1].substr(10), {}});
            ++k;
            continue;
        }
        // A free-format record of a text and a number: " label = " then 24 columns.
        EXPECT_FALSE(blocks.empty());
        EXPECT_EQ(r[k].size() > 24 ? r[k].size() - 24 : 0, r[k].find(" = ") + 3) << r[k];
        const std::string label = r[k].substr(1, r[k].size() - 25);
        blocks.back().items.push_back({label, std::strtod(r[k].c_str() + r[k].size() - 24, nullptr)});
    }
    return blocks;
}

inline std::vector<std::string> labels(const ListingBlock& b) {
    std::vector<std::string> l;
    for (const auto& it : b.items) l.push_back(it.first);
    return l;
}

inline double value(const ListingBlock& b, const std::string& label) {
    for (const auto& it : b.items)
        if (it.first == label) return it.second;
    ADD_FAILURE() << "no record \"" << label << "\" in the block of " << b.keyword;
    return 0.0;
}

// Every test runs in a fresh folder holding kalnoz-input/, with the contour
// reader's run state as at program start.
class GeometryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory("kalnoz-input");
        kalnoz::reset_contour_state();
    }
    void TearDown() override {
        kalnoz::close_all_units();
        kalnoz::reset_contour_state();
    }
    test_support::TempDir dir_{"kalnoz-geometry"};
    test_support::InDir in_{dir_.path};
};

}  // namespace geometry_test

// A stop of the run: the status and a part of the line it writes. The screen
// is sent to the error stream so that the death test sees the line.
#define EXPECT_RUN_ENDS(statement, status, pattern)                                        \
    EXPECT_EXIT(                                                                           \
        {                                                                                  \
            ::dup2(2, 1);                                                                  \
            statement;                                                                     \
        },                                                                                 \
        ::testing::ExitedWithCode(status), pattern)
