// The performance summary: listing blocks, discharge coefficient, exit
// integrals, extrapolation-tool file and the wall pressure at the taps.
#include "results/performance.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "fixture.hpp"
#include "results/fictitious_nodes.hpp"

namespace kalnoz {
namespace {

using testing::read_file;
using testing::records;
using testing::split_records;
using testing::write_file;

const double pi = 3.141592653589793;
const char* taps_path = "./kalnoz-input/pontos_experimentais.txt";

std::string data_path(const std::string& name) { return std::string(KALNOZ_SOURCE_DIR) + "/tests/data/" + name; }

// Everything the summary reads, with the scalars by name.
struct Inputs {
    int nx = 0, ny = 0;
    int coord = 1;
    std::map<std::string, double> s;
    std::map<std::string, Field> f;
};

// Runs the summary with its listing on unit 100, written to listing.lst.
void run(const Inputs& in, const std::string& sim_id = "run1") {
    open_unit(100, "listing.lst");
    write_performance(in.nx, in.ny, in.coord, 100, sim_id, in.f.at("X"), in.f.at("Y"), in.f.at("xp"), in.f.at("yp"),
                      in.f.at("re"), in.f.at("ye"), in.s.at("Sg"), in.s.at("Rcag"), in.s.at("gamma"), in.s.at("pr"),
                      in.s.at("go"), in.s.at("po"), in.s.at("Fpv1D"), in.s.at("Fd1D"), in.s.at("fm1D"),
                      in.s.at("fme"), in.f.at("p"), in.f.at("roe"), in.f.at("u"), in.f.at("Uce"));
    close_unit(100);
}

// The diverging nozzle of tests/data/performance_reference.py.
Inputs reference_inputs() {
    std::ifstream file(data_path("performance_inputs.txt"));
    if (!file) throw std::runtime_error("cannot open performance_inputs.txt");
    Inputs in;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string kind, name, v;
        ls >> kind;
        if (kind == "size") {
            ls >> in.nx >> in.ny;
        } else if (kind == "scalar") {
            ls >> name >> v;
            in.s[name] = std::stod(v);
        } else if (kind == "field") {
            int n = 0;
            ls >> name >> n;
            Field a(n);
            for (int k = 1; k <= n; ++k) {
                ls >> v;
                a(k) = std::stod(v);
            }
            in.f[name] = a;
        }
        if (!ls) throw std::runtime_error("bad record in performance_inputs.txt: " + line.substr(0, 40));
    }
    return in;
}

// A 4 x 2 rectangle of real volumes (nx = 6, ny = 4) whose exit state gives
// closed-form integrals: corners X = 0.25 (i-1), Y = 0.25 (j-1); exit faces
// re = 1, ye = 0.25, roe = 2, Uce = 1.5; fictitious exit nodes u = 3,
// p = 2e5; sea level pr = 1e5. The wall row and its pressure are filled by the
// tests that need them.
Inputs rectangle() {
    Inputs in;
    in.nx = 6;
    in.ny = 4;
    const int nxy = in.nx * in.ny;
    for (const char* name : {"X", "Y", "xp", "yp", "re", "ye", "p", "roe", "u", "Uce"}) in.f[name] = Field(nxy, -9.0e9);
    for (int j = 1; j <= in.ny - 1; ++j) {
        for (int i = 1; i <= in.nx - 1; ++i) {
            in.f["X"](npij(in.nx, i, j)) = 0.25 * (i - 1);
            in.f["Y"](npij(in.nx, i, j)) = 0.25 * (j - 1);
        }
    }
    for (int j = 2; j <= in.ny - 1; ++j) {
        const int face = npij(in.nx, in.nx - 1, j), exit = npij(in.nx, in.nx, j);
        in.f["re"](face) = 1.0;
        in.f["ye"](face) = 0.25;
        in.f["roe"](face) = 2.0;
        in.f["Uce"](face) = 1.5;
        in.f["u"](exit) = 3.0;
        in.f["p"](exit) = 2.0e5;
    }
    for (int i = 1; i <= in.nx; ++i) {
        in.f["xp"](npij(in.nx, i, in.ny)) = 0.25 * (i - 1);
        in.f["p"](npij(in.nx, i, in.ny)) = 1.0e5;
    }
    in.s = {{"Sg", 1.0e-3}, {"Rcag", 1.0}, {"gamma", 1.25}, {"pr", 1.0e5}, {"go", 9.80665}, {"po", 4.0e6},
            {"Fpv1D", 3.0e5}, {"Fd1D", 100.0}, {"fm1D", 2.0}, {"fme", 1.5}};
    return in;
}

// The value of a listing or tool record: the 25 columns after `skip`.
double value_of(const std::string& record, std::size_t skip) {
    return std::strtod(record.substr(skip, 25).c_str(), nullptr);
}

// 1e-14 relative: the records carry 16 significant digits and the formulas a
// few roundings.
void expect_close(double got, double want, const std::string& what) {
    EXPECT_NEAR(got, want, 1e-14 * std::fabs(want) + 1e-300) << what;
}

class Performance : public testing::ResultsDir {};

TEST_F(Performance, ListingAndToolFileMatchTheReferenceByteForByte) {
    const Inputs in = reference_inputs();
    write_file(taps_path, read_file(data_path("performance_taps.txt")));
    run(in, "  nozzle 7x5 ");
    EXPECT_EQ(read_file("listing.lst"), read_file(data_path("performance_listing.txt")));
    EXPECT_EQ(read_file("./kalnoz-output/kalnoz-nozzle 7x5.Quelvarin_3p0"),
              read_file(data_path("performance_quelvarin.txt")));
}

TEST_F(Performance, KliegelLevineCoefficientForTheThroatCurvature) {
    // R = Rcag + 1, worked out by hand:
    //   gamma 1.25, R = 2: 1 - (2.25/4)(1/96 + 17/4608 + 3864.875/1105920)
    //   gamma 1.4,  R = 4: 1 - (2.4/16)(1/96 + 15.8/9216 + 4051.04/4423680)
    //   gamma 1.2,  R = 1: 1 - 2.2 (1/96 + 17.4/2304 + 3810.36/276480)
    struct Case {
        double Rcag, gamma, CdKL;
    };
    const Case cases[] = {
        {1.0, 1.25, 1.0 - 0.5625 * (11520.0 + 4080.0 + 3864.875) / 1105920.0},
        {3.0, 1.4, 1.0 - 0.15 * (1.0 / 96.0 + 15.8 / 9216.0 + 4051.04 / 4423680.0)},
        {0.0, 1.2, 1.0 - 2.2 * (1.0 / 96.0 + 17.4 / 2304.0 + 3810.36 / 276480.0)},
    };
    write_file(taps_path, "1\r\nk x\r\n1 0.5\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Rcag " << c.Rcag << " gamma " << c.gamma);
        Inputs in = rectangle();
        in.s["Rcag"] = c.Rcag;
        in.s["gamma"] = c.gamma;
        run(in);
        const auto rec = split_records(read_file("listing.lst"));
        ASSERT_EQ(rec.size(), 54u);
        EXPECT_EQ(rec[18], " *** Analytic solution 2D ***");
        EXPECT_EQ(rec[20].substr(25), " = CdKL: discharge coefficient of Kliegel and Levine (dimensionless)");
        expect_close(value_of(rec[20], 0), c.CdKL, "CdKL");
    }
}

TEST_F(Performance, QuasiOneDimensionalAndExitBlocksFollowTheirFormulas) {
    write_file(taps_path, "1\r\nk x\r\n1 0.5\r\n");
    for (const int coord : {1, 0}) {
        SCOPED_TRACE(::testing::Message() << "coord " << coord);
        Inputs in = rectangle();
        in.coord = coord;
        run(in);
        // Q1D: exit wall ordinate Ye = 0.5, so the sea-level pressure acts on the
        // circle pi 0.25 or, planar, on the height 0.5 over 2 pi of depth:
        // Fp1D = 3e5 - pi 0.25 1e5 or 3e5 - pi 1e5; Fo = 4e6 1e-3 either way.
        const double Fp1D = 3.0e5 - (coord == 1 ? 25000.0 : 100000.0) * pi;
        const double F1D = 100.0 + Fp1D, Fv1D = 300100.0, Fo = 4000.0, go = 9.80665;
        // 2-D over two exit faces: Fd = 2 pi 2 (2 1 1.5 3), Fp = 2 pi 2 (1e5 0.25),
        // Fpv = 2 pi 2 (2e5 0.25).
        const double Fd = 36.0 * pi, Fp = 1.0e5 * pi, Fpv = 2.0e5 * pi, F = Fd + Fp, Fv = Fd + Fpv, fme = 1.5;
        struct Row {
            std::size_t record;
            double value;
            const char* label;
        };
        const Row rows[] = {
            {3, 2.0, " = fm1D:  mass flow rate (kg/s)"},
            {4, 100.0, " = Fd1D:  dynamic thrust (N)"},
            {5, Fp1D, " = Fp1D:  dynamic thrust at sea level (p = 101325 Pa) (N)"},
            {6, 3.0e5, " = Fpv1D: thrust of pressure in the vacuum (N)"},
            {7, F1D, " = F1D:   total thrust at sea level (N)"},
            {8, Fv1D, " = Fv1D:  total thrust in the vacuum (N)"},
            {9, Fo, " = Fo:    standard thrust (N)"},
            {10, F1D / Fo, " = CF1D:  thrust coefficient at sea level (dimensionless)"},
            {11, Fv1D / Fo, " = CFv1D: thrust coefficient in the vacuum (dimensionless)"},
            {12, Fo / 2.0, " = ce1D:  characteristic velocity (m/s)"},
            {13, F1D / 2.0, " = c1D:   velocity of efective ejection at the sea level (m/s)"},
            {14, Fv1D / 2.0, " = cv1D:  velocity of efective ejection in the vacuum (m/s)"},
            {15, F1D / 2.0 / go, " = Is1D:  specific impulse at sea level (s)"},
            {16, Fv1D / 2.0 / go, " = Isv1D: specific impulse in the vacuum (s)"},
            {24, fme, " = fme: mass flow rate (kg/s)"},
            {25, Fd, " = Fd:  dynamic thrust (N)"},
            {26, Fp, " = Fp:  thrust of pressure at sea level (p = 101325 Pa) (N)"},
            {27, Fpv, " = Fpv: thrust of pressure in the vacuum (N)"},
            {28, F, " = F:   total thrust at sea level (N)"},
            {29, Fv, " = Fv:  total thrust in the vacuum (N)"},
            {30, Fo, " = Fo:  standard thrust (N)"},
            {31, F / Fo, " = CF:  thrust coefficient at sea level (dimensionless)"},
            {32, Fv / Fo, " = CFv: thrust coefficient in the vacuum (dimensionless)"},
            {33, Fo / fme, " = ce:  characteristic velocity (m/s)"},
            {34, F / fme, " = c:   velocity of efective ejection at sea level (m/s)"},
            {35, Fv / fme, " = cv:  velocity of efective ejection in the vacuum (m/s)"},
            {36, F / fme / go, " = Is:  specific impulse at sea level (s)"},
            {37, Fv / fme / go, " = Isv: specific impulse in the vacuum (s)"},
            {41, fme / 2.0, " = discharge coefficient"},
            {42, Fd / 100.0, " = dynamic thrust"},
            {43, Fp / Fp1D, " = pressure thrust at sea level (p = 101325 Pa)"},
            {44, Fpv / 3.0e5, " = pressure thrust in the vacuum"},
            {45, F / F1D, " = total thrust at sea level"},
            {46, Fv / Fv1D, " = total thrust in the vacuum"},
            {47, F / F1D, " = thrust coefficient at sea level"},
            {48, Fv / Fv1D, " = thrust coefficient in the vacuum"},
            {49, 2.0 / fme, " = characterist velocity"},
            {50, (F / fme) / (F1D / 2.0), " = velocity of efective ejection at sea level"},
            {51, (Fv / fme) / (Fv1D / 2.0), " = velocity of efective ejection in the vacuum"},
            {52, (F / fme) / (F1D / 2.0), " = specific impulse at sea level"},
            {53, (Fv / fme) / (Fv1D / 2.0), " = specific impulse at vacuum"},
        };
        const auto rec = split_records(read_file("listing.lst"));
        ASSERT_EQ(rec.size(), 54u);
        EXPECT_EQ(rec[1], " *** Analytic solution of the Q1D isentropic flow ***");
        EXPECT_EQ(rec[22], " *** Numeric solution 2D ***");
        EXPECT_EQ(rec[39], " *** Efficiency: numerical solution 2D / analytic Q1D (dimensionless) ***");
        for (const std::size_t blank : {0u, 2u, 17u, 19u, 21u, 23u, 38u, 40u}) EXPECT_EQ(rec[blank], "") << blank;
        for (const Row& r : rows) {
            EXPECT_EQ(rec[r.record].substr(25), r.label) << r.record;
            expect_close(value_of(rec[r.record], 0), r.value, r.label);
        }
        // The tool file repeats the ratios after the mean spacing h = 1 / 4.
        const auto tool = split_records(read_file("./kalnoz-output/kalnoz-run1.Quelvarin_3p0"));
        ASSERT_EQ(tool.size(), 15u);
        EXPECT_EQ(tool[0], "      2.500000000000000E-01 = mean h in X (m)");
        for (int k = 1; k <= 13; ++k) expect_close(value_of(tool[k], 2), value_of(rec[40 + k], 0), tool[k]);
    }
}

TEST_F(Performance, WallPressureAtTheTaps) {
    // Wall row: x = 0, 0.125, 0.375, 0.625, 0.875, 1.125 with p = 100, 200,
    // 400, 800, 1600, 3200; the records come out of order and stop at the
    // index equal to n = 7, so the record after it is never read.
    Inputs in = rectangle();
    const double x_wall[] = {0.0, 0.125, 0.375, 0.625, 0.875, 1.125};
    for (int i = 1; i <= in.nx; ++i) {
        in.f["xp"](npij(in.nx, i, in.ny)) = x_wall[i - 1];
        in.f["p"](npij(in.nx, i, in.ny)) = 100.0 * std::ldexp(1.0, i - 1);
    }
    write_file(taps_path,
               "7 taps\r\n"
               " k   x (m)\r\n"
               "2, 0.25\r\n"       // between nodes 2 and 3: 200 + 800 0.125
               "1 0.375\r\n"       // on node 3, shared by two intervals
               "5 -0.125\r\n"      // before the wall
               "4 1.25\r\n"        // beyond the wall
               "3 1.0625 x\r\n"    // between the last two nodes: 1600 + 6400 0.1875
               "6 0\r\n"           // on the first node
               "7 1.125\r\n"       // on the last node
               "8 0.5\r\n");       // after the record of n: not read
    run(in);
    const auto tool = split_records(read_file("./kalnoz-output/kalnoz-run1.Quelvarin_3p0"));
    ASSERT_EQ(tool.size(), 21u);
    const std::vector<std::string> taps(tool.begin() + 14, tool.end());
    EXPECT_EQ(taps, std::vector<std::string>({
                        "14    4.000000000000000E+02 = pressao no ponto experimental  1 (Pa)",
                        "15    3.000000000000000E+02 = pressao no ponto experimental  2 (Pa)",
                        "16    2.800000000000000E+03 = pressao no ponto experimental  3 (Pa)",
                        "17    0.000000000000000E+00 = pressao no ponto experimental  4 (Pa)",
                        "18    0.000000000000000E+00 = pressao no ponto experimental  5 (Pa)",
                        "19    1.000000000000000E+02 = pressao no ponto experimental  6 (Pa)",
                        "20    3.200000000000000E+03 = pressao no ponto experimental  7 (Pa)",
                    }));
}

// The start-up check and the interpolation after the run see the same wall:
// an uneven wall from x = x0 to x0 + 0.7 (corner points at x0 + 0, 0.1, 0.3,
// 0.35, 0.7) whose fictitious row set_boundary_nodes fills as the
// post-processing does. The check refuses a tap exactly when the
// interpolation leaves its pressure at 0; the wall's two ends are taps like
// any other.
TEST_F(Performance, StartUpCheckRefusesExactlyTheTapsTheInterpolationCannotPlace) {
    struct Case {
        double x0, x;
        bool placed;
        const char* file;  // the taps file, %s standing for the tap's x
        const char* message;
    };
    const double lo = 0.5, hi = 1.2;  // the wall of x0 = 0.5
    const char* one_tap = "1\r\nk x\r\n1 %s\r\n";
    const Case cases[] = {
        {0.5, lo, true, one_tap, ""},
        {0.5, hi, true, one_tap, ""},
        {0.5, 0.5 + 0.325, true, one_tap, ""},  // between two face midpoints
        {0.5, std::nextafter(lo, -1.0), false, one_tap, nullptr},
        {0.5, std::nextafter(hi, 2.0), false, one_tap, nullptr},
        {0.5, -0.25, false, one_tap,
         " check_taps: ./kalnoz-input/pontos_experimentais.txt puts experimental point 1 at x = -0.250000000000000 m, "
         "off the nozzle wall, which runs from x = 0.500000000000000 m at the inlet to 1.20000000000000 m at the exit"},
    };
    const double corner[] = {0.0, 0.1, 0.3, 0.35, 0.7};
    for (const Case& c : cases) {
        char x_text[40], file[120];
        std::snprintf(x_text, sizeof x_text, "%.17g", c.x);
        std::snprintf(file, sizeof file, c.file, x_text);
        SCOPED_TRACE(file);
        Inputs in = rectangle();
        const int nx = in.nx, ny = in.ny, nxy = nx * ny;
        Field yp(nxy, 0.0), u(nxy, 0.0), v(nxy, 0.0), T(nxy, 300.0);
        in.f["xp"] = Field(nxy, 0.0);
        in.f["p"] = Field(nxy, 1.0e5);
        for (int j = 1; j <= ny - 1; ++j)
            for (int i = 1; i <= nx - 1; ++i) in.f["X"](npij(nx, i, j)) = c.x0 + corner[i - 1];
        set_boundary_nodes(nx, ny, in.f["X"], in.f["Y"], in.f["xp"], yp, u, v, in.f["p"], T);
        write_file(taps_path, file);

        run(in);
        const auto tool = split_records(read_file("./kalnoz-output/kalnoz-run1.Quelvarin_3p0"));
        ASSERT_GE(tool.size(), 15u);
        EXPECT_EQ(value_of(tool[14], 2) != 0.0, c.placed) << tool[14];

        // A check that returns leaves the child with status 0.
        EXPECT_EXIT(
            {
                std::freopen("stop.out", "w", stdout);
                check_taps(nx, ny, in.f["X"]);
                std::fflush(stdout);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(c.placed ? 0 : 1), "");
        const std::string out = read_file("stop.out");
        if (c.placed) {
            EXPECT_EQ(out, "");
        } else if (c.message != nullptr) {
            EXPECT_EQ(out, records({c.message}));
        } else {
            EXPECT_EQ(out.rfind(" check_taps: ./kalnoz-input/pontos_experimentais.txt puts experimental point 1 at "
                                "x = ", 0),
                      0u)
                << out;
        }
    }
}

TEST_F(Performance, TwentyTapsAreNumberedFourteenToThirtyThree) {
    Inputs in = rectangle();
    std::string taps = "20\r\nk x\r\n";
    for (int k = 1; k <= 20; ++k) taps += std::to_string(k) + " 0.5\r\n";
    write_file(taps_path, taps);
    run(in);
    const auto tool = split_records(read_file("./kalnoz-output/kalnoz-run1.Quelvarin_3p0"));
    ASSERT_EQ(tool.size(), 34u);
    EXPECT_EQ(tool[14], "14    1.000000000000000E+05 = pressao no ponto experimental  1 (Pa)");
    EXPECT_EQ(tool[33], "33    1.000000000000000E+05 = pressao no ponto experimental 20 (Pa)");
}

// A taps file that the tables cannot hold, or whose list leaves a tap without
// its position, stops the run with one line and status 1, and a value that
// the read cannot convert ends it with the read's failure, after the listing
// blocks and the 14 ratio records are written.
TEST_F(Performance, TapsOutsideOneToTwentyOrWithoutTheirRecordStopTheRun) {
    struct Case {
        const char* file;
        const char* message;
        int status = 1;  // 1: the message on the screen; else the read's failure on the error stream
    };
    const char* syntax_error =
        "severe (59): list-directed I/O syntax error, unit 7, file ./kalnoz-input/pontos_experimentais.txt";
    const Case cases[] = {
        {"21\r\nk x\r\n1 0.5\r\n",
         " read_taps: ./kalnoz-input/pontos_experimentais.txt announces 21 experimental points; their number "
         "must lie in 1..20"},
        {"0\r\nk x\r\n",
         " read_taps: ./kalnoz-input/pontos_experimentais.txt announces 0 experimental points; their number "
         "must lie in 1..20"},
        {"/\r\nk x\r\n1 0.5\r\n",
         " read_taps: ./kalnoz-input/pontos_experimentais.txt: record 1 holds \"/\", which gives no count of "
         "experimental points; the file begins with their number, 1..20"},
        {"2\r\nk x\r\n1 0.5\r\n21 0.75\r\n2 0.5\r\n",
         " read_taps: ./kalnoz-input/pontos_experimentais.txt: record 4 holds \"21 0.75\", which gives the "
         "experimental point index 21; an index must lie in 1..20"},
        {"2\r\nk x\r\n-1 0.5\r\n",
         " read_taps: ./kalnoz-input/pontos_experimentais.txt: record 3 holds \"-1 0.5\", which gives the "
         "experimental point index -1; an index must lie in 1..20"},
        // Point 2 would be listed at x = 0 with the inlet's pressure.
        {"3\r\nk x\r\n1 0.5\r\n3 0.75\r\n",
         " read_taps: ./kalnoz-input/pontos_experimentais.txt announces 3 experimental points, but no record gives "
         "point 2 before the record of point 3, which ends the list"},
        // The records run out before the one of point n (blank records after
        // them hold no value either).
        {"3\r\nk x\r\n1 0.5\r\n2 0.5\r\n \r\n\r\n",
         " read_taps: ./kalnoz-input/pontos_experimentais.txt announces 3 experimental points, but its records hold "
         "only the points 1, 2 and end before the record of point 3, which ends the list"},
        {"1\r\nk x\r\n20 0.5",
         " read_taps: ./kalnoz-input/pontos_experimentais.txt announces 1 experimental point, but its records hold "
         "only point 20 and end before the record of point 1, which ends the list"},
        {"4\r\nk x\r\n",
         " read_taps: ./kalnoz-input/pontos_experimentais.txt announces 4 experimental points, but its records hold "
         "no point and end before the record of point 4, which ends the list"},
        {"1\r\nk x\r\n1\r\n/\r\n",
         " read_taps: ./kalnoz-input/pontos_experimentais.txt: record 4 holds \"/\", which gives no x for point 1; "
         "a tap record holds its index and its x (m)"},
        // The record layer drops one CR before the LF only. A CR left at the
        // end of the file's last records is the rest of a line end: the list
        // ends there. Before another tap record it is no blank to the read,
        // which stops on it.
        {"3\r\nk x\r\n1 0.5\r\n2 0.5\r\n   \r",
         " read_taps: ./kalnoz-input/pontos_experimentais.txt announces 3 experimental points, but its records hold "
         "only the points 1, 2 and end before the record of point 3, which ends the list"},
        {"3\r\nk x\r\n1 0.5\r\n2 0.5\r\n   \r\r\n",
         " read_taps: ./kalnoz-input/pontos_experimentais.txt announces 3 experimental points, but its records hold "
         "only the points 1, 2 and end before the record of point 3, which ends the list"},
        {"3\r\nk x\r\n1 0.5\r\n2 0.5\r\n   \r\r\n3 0.5\r\n", syntax_error, 59},
        // A last record of one value, whatever it holds.
        {"2\r\nk x\r\n1 0.5\r\nabc\r\n",
         " read_taps: ./kalnoz-input/pontos_experimentais.txt: record 4 holds \"abc\", one value; a tap record holds "
         "its index and its x (m)"},
        {"2\r\nk x\r\n1 0.5\r\n2\r\n",
         " read_taps: ./kalnoz-input/pontos_experimentais.txt: record 4 holds \"2\", one value; a tap record holds "
         "its index and its x (m)"},
    };
    const Inputs in = rectangle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        write_file(taps_path, c.file);
        std::remove("./kalnoz-output/kalnoz-run1.Quelvarin_3p0");
        EXPECT_EXIT(
            {
                std::freopen("stop.out", "w", stdout);
                std::freopen("stop.err", "w", stderr);
                run(in);
            },
            ::testing::ExitedWithCode(c.status), "");
        EXPECT_EQ(read_file("stop.out"), c.status == 1 ? records({c.message}) : "");
        EXPECT_EQ(read_file("stop.err"), c.status == 1 ? "" : records({c.message}));
        EXPECT_EQ(split_records(read_file("listing.lst")).size(), 54u);
        EXPECT_EQ(split_records(read_file("./kalnoz-output/kalnoz-run1.Quelvarin_3p0")).size(), 14u);
    }
}

TEST_F(Performance, MissingTapsFileEndsWithTheEndOfFileFailure) {
    const Inputs in = rectangle();
    // A missing file is created empty, and the count's read meets its end.
    EXPECT_EXIT(run(in), ::testing::ExitedWithCode(24),
                "severe \\(24\\): end-of-file during read, unit 7, file \\./kalnoz-input/pontos_experimentais\\.txt");
    EXPECT_TRUE(testing::fs::exists(taps_path));
}

}  // namespace
}  // namespace kalnoz
