// Boundary-values file: record count, three values per record, the 16 arrays
// in order, and the boundary means worked out in closed form.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_dir.hpp"
#include "common/records.hpp"
#include "control/mainfields.hpp"

namespace kalnoz {
namespace {

using namespace kalnoz_test;

int ceil3(int n) { return (n + 2) / 3; }

// Splits the file by the counts of its arrays: each array starts a new record
// and fills records of three 24-column values; the last record holds the rest.
std::vector<std::vector<double>> split_arrays(const std::vector<std::string>& recs, const std::vector<int>& sizes) {
    std::vector<std::vector<double>> arrays;
    std::size_t r = 0;
    for (int n : sizes) {
        std::vector<double> a;
        for (int k = 0; k < ceil3(n); ++k, ++r) {
            const int in_record = std::min(3, n - 3 * k);
            EXPECT_EQ(recs.at(r).size(), static_cast<std::size_t>(24 * in_record)) << "record " << r + 1;
            for (int m = 0; m < in_record; ++m) a.push_back(std::strtod(recs[r].substr(24 * m, 24).c_str(), nullptr));
        }
        arrays.push_back(a);
    }
    EXPECT_EQ(r, recs.size());
    return arrays;
}

TEST(WriteMainFields, WritesSixteenArraysWithTheBoundaryMeans) {
    struct Case {
        int nx, ny, records;
    };
    // 52 x 22: 8*382 + 4*18 + 4*8 = 3160 records (the last record of each array holds one value).
    const Case cases[] = {{52, 22, 3160}, {3, 3, 8 * 3 + 4 + 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny));
        const int nx = c.nx, ny = c.ny, nxy = nx * ny;
        // Fields linear in i and j with short decimal values, so the means are exact.
        Field u(nxy), v(nxy), T(nxy), p(nxy), ue(nxy), un(nxy), ve(nxy), vn(nxy);
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= nx; ++i) {
                const int np = npij(nx, i, j);
                u(np) = np + 0.5;
                v(np) = -np;
                T(np) = 1000.0 + i + 100.0 * j;
                p(np) = 1.0e5 + 10.0 * i + 1000.0 * j;
                ue(np) = 0.25 * np;
                un(np) = 2.0 * np;
                ve(np) = -0.5 * np;
                vn(np) = 3.0 * np;
            }
        TempDir dir;
        fs::create_directories(dir.path / "kalnoz-output");
        const fs::path file = dir.path / "kalnoz-output" / "mainfields_mf.dat";
        std::string junk;
        for (int k = 0; k < 4000; ++k) junk += "an earlier, longer file\r\n";
        write_bytes(file, junk);
        {
            InDir in(dir.path);
            write_main_fields(nx, ny, u, v, T, p, ue, un, ve, vn, fixed_text(" mf", 100));
        }
        const auto recs = file_records(file);
        ASSERT_EQ(recs.size(), static_cast<std::size_t>(c.records));
        const auto a = split_arrays(recs, {nxy, nxy, nxy, nxy, nxy, nxy, nxy, nxy, nx, nx, ny, ny, nx, nx, ny, ny});
        ASSERT_EQ(a.size(), 16u);
        const Field* whole[8] = {&u, &v, &T, &p, &ue, &un, &ve, &vn};
        for (int k = 0; k < 8; ++k)
            for (int np = 1; np <= nxy; ++np) ASSERT_EQ(a[k][np - 1], (*whole[k])(np)) << "array " << k + 1;

        // Means across the boundary faces; the end entries are written as 0.
        auto Tm = [](double i, double j) { return 1000.0 + i + 100.0 * j; };
        auto pm = [](double i, double j) { return 1.0e5 + 10.0 * i + 1000.0 * j; };
        for (int k = 8; k < 16; ++k) {
            EXPECT_EQ(a[k].front(), 0.0);
            EXPECT_EQ(a[k].back(), 0.0);
        }
        for (int i = 2; i <= nx - 1; ++i) {
            EXPECT_EQ(a[8][i - 1], Tm(i, 1.5));        // symmetry line
            EXPECT_EQ(a[9][i - 1], Tm(i, ny - 0.5));   // wall
            EXPECT_EQ(a[12][i - 1], pm(i, 1.5));
            EXPECT_EQ(a[13][i - 1], pm(i, ny - 0.5));
        }
        for (int j = 2; j <= ny - 1; ++j) {
            EXPECT_EQ(a[10][j - 1], Tm(1.5, j));       // inlet
            EXPECT_EQ(a[11][j - 1], Tm(nx - 0.5, j));  // exit
            EXPECT_EQ(a[14][j - 1], pm(1.5, j));
            EXPECT_EQ(a[15][j - 1], pm(nx - 0.5, j));
        }
    }
}

}  // namespace
}  // namespace kalnoz
