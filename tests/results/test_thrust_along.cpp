// Thrust components integrated over each cross-section after the throat.
#include "results/thrust_along.hpp"

#include <cstdlib>

#include "fixture.hpp"

namespace kalnoz {
namespace {

using testing::read_file;
using testing::records;
using testing::split_records;

class ThrustAlong : public testing::ResultsDir {};

// nx = 5, ny = 4 (two real rows): x = 0.25 (i-1) on the axis row; centre
// radius rp = j, exit-face radius re = j + 0.5; east-face y eta ye = 0.25 i;
// ro = 2, u = 3, p = 1.5e5 in every volume; sea level pr = 1e5. So the
// column weights are S = sum r y = 1.25 (i - 0.5) for i < nx and
// (2.5 + 3.5) 0.25 (nx-1) = 6 for the exit, and
//   dynamic = 2 pi 18 S, pressure-sea = 2 pi 5e4 S, pressure-vacuum = 2 pi 1.5e5 S.
struct Section {
    int nx = 5, ny = 4;
    Field xp{20, -1.0}, rp{20}, re{20}, ye{20}, u{20, 3.0}, p{20, 1.5e5}, ro{20, 2.0};
    Section() {
        for (int j = 1; j <= ny; ++j) {
            for (int i = 1; i <= nx; ++i) {
                const int np = npij(nx, i, j);
                rp(np) = j;
                re(np) = j + 0.5;
                ye(np) = 0.25 * i;
            }
        }
        for (int i = 1; i <= nx; ++i) xp(npij(nx, i, 1)) = 0.25 * (i - 1);
    }
};

TEST_F(ThrustAlong, DataFileIntegratesEachColumnAfterTheThroat) {
    Section s;
    write_thrust_along_x(s.nx, s.ny, 2, 1, 1, "run1", s.xp, s.rp, s.re, s.ye, s.u, s.p, s.ro, 1.0e5);
    // S = 3.125, 4.375, 6: dynamic 112.5 pi, 157.5 pi, 216 pi; pressure-sea
    // 312500 pi, 437500 pi, 6e5 pi; pressure-vacuum 937500 pi, 1312500 pi,
    // 1.8e6 pi; the totals add them.
    EXPECT_EQ(read_file("./kalnoz-output/kalnoz-run1-thrust.dat"),
              records({" ### THRUST (N) ###",
                       " #          x (m)          dynamic     pressure-sea  pressure-vacuum        total-sea"
                       "     total-vacuum",
                       "      5.00000E-01      3.53429E+02      9.81748E+05      2.94524E+06      9.82101E+05"
                       "      2.94560E+06",
                       "      7.50000E-01      4.94801E+02      1.37445E+06      4.12334E+06      1.37494E+06"
                       "      4.12384E+06",
                       "      1.00000E+00      6.78584E+02      1.88496E+06      5.65487E+06      1.88563E+06"
                       "      5.65555E+06"}));
    EXPECT_EQ(read_file("./kalnoz-output/kalnoz-run1-thrust.gnu"),
              records({" set term png nocrop enhanced size 1920,1080",
                       " set out './kalnoz-output/kalnoz-run1-thrust.png'",
                       " set style data linespoints",
                       " set grid",
                       " set xlabel 'x (m)'",
                       " set ylabel 'thrust (N)'",
                       " set timestamp",
                       " set key outside left top",
                       " set title 'Thrust run1'",
                       "plot './kalnoz-output/kalnoz-run1-thrust.dat' using 1:2 title 'dynamic' \\",
                       "    ,'./kalnoz-output/kalnoz-run1-thrust.dat' using 1:3 title 'pressure-sea' \\",
                       "    ,'./kalnoz-output/kalnoz-run1-thrust.dat' using 1:4 title 'pressure-vacuum'\\",
                       "    ,'./kalnoz-output/kalnoz-run1-thrust.dat' using 1:5 title 'total-sea'\\",
                       "    ,'./kalnoz-output/kalnoz-run1-thrust.dat' using 1:6 title 'total-vacuum'"}));
    EXPECT_EQ(gnuplot_runs(), std::vector<std::string>({"./kalnoz-output/kalnoz-run1-thrust.gnu"}));
}

TEST_F(ThrustAlong, SamplingKeepsTheFirstColumnAfterTheThroatAndTheExit) {
    struct Case {
        int ig, w_g;
        std::vector<int> columns;
    };
    // nx = 9.
    const Case cases[] = {
        {3, 1, {4, 5, 6, 7, 8, 9}},
        {3, 3, {4, 6, 9}},
        {3, 50, {4, 9}},
        {8, 1, {9}},   // throat in the last real column: the exit alone
        {9, 1, {}},    // no column after the throat
    };
    const int nx = 9, ny = 3;
    Field xp(nx * ny), rp(nx * ny, 1.0), re(nx * ny, 1.0), ye(nx * ny, 1.0), u(nx * ny), p(nx * ny), ro(nx * ny);
    for (int i = 1; i <= nx; ++i) xp(i) = i;  // x names the column
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ig " << c.ig << " w_g " << c.w_g);
        write_thrust_along_x(nx, ny, c.ig, c.w_g, 1, "run1", xp, rp, re, ye, u, p, ro, 0.0);
        const auto rec = split_records(read_file("./kalnoz-output/kalnoz-run1-thrust.dat"));
        std::vector<int> columns;
        for (std::size_t r = 2; r < rec.size(); ++r) {
            columns.push_back(static_cast<int>(std::strtod(rec[r].c_str(), nullptr)));
        }
        EXPECT_EQ(columns, c.columns);
    }
}

TEST_F(ThrustAlong, SeaLevelExitPressureLeavesOnlyTheDynamicThrust) {
    Section s;
    s.p.fill(1.0e5);
    write_thrust_along_x(s.nx, s.ny, 2, 1, 1, "run1", s.xp, s.rp, s.re, s.ye, s.u, s.p, s.ro, 1.0e5);
    const auto rec = split_records(read_file("./kalnoz-output/kalnoz-run1-thrust.dat"));
    ASSERT_EQ(rec.size(), 5u);
    for (std::size_t r = 2; r < rec.size(); ++r) {
        EXPECT_EQ(rec[r].substr(34, 17), "      0.00000E+00") << r;
        EXPECT_EQ(rec[r].substr(68, 17), rec[r].substr(17, 17)) << r;  // total-sea = dynamic
    }
}

}  // namespace
}  // namespace kalnoz
