// The contour reader: each curve command against curves worked out by hand,
// the boundary-point file, the geometry listing, contours in inches with their
// metric mirror, the throat, the refinement and the limits of a contour file.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/records.hpp"
#include "geometry/contour.hpp"
#include "geometry/geometry_fixture.hpp"
#include "geometry/grid.hpp"

using namespace geometry_test;
using kalnoz::contour_command;
using kalnoz::contour_y;

namespace {

constexpr double pi = 3.141592653589793;

std::string num(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

struct Part {
    double L;
    int N;
};

struct Command {
    std::string keyword;
    std::string args;  // the argument record ("" for none)
};

// A contour file: units flag, inlet radius, rounding radius, nine comments,
// the part records, "--" and the commands.
std::string contour_text(int sistema, double R_in, double rcg, const std::vector<Part>& parts,
                         const std::vector<Command>& commands) {
    std::string t = std::to_string(sistema) + "   :: units\n" + num(R_in) + "   :: inlet radius\n" + num(rcg) +
                    "   :: throat rounding radius\n";
    for (int k = 4; k <= 12; ++k) t += " :: comment " + std::to_string(k) + "\n";
    for (const auto& p : parts) t += num(p.L) + " " + std::to_string(p.N) + "   :: part\n";
    t += "--\n";
    for (const auto& c : commands) {
        t += c.keyword + "\n";
        if (!c.args.empty()) t += c.args + "\n";
    }
    return t;
}

void write_contour(const std::string& text) { spit("kalnoz-input/contorno.txt", text); }

struct Throat {
    int ig = -7;
    double Sg = -7.0, rcg = -7.0;
};

Throat run_contour(int nx) {
    Throat t;
    kalnoz::read_contour(1, nx, 5, t.ig, t.Sg, t.rcg);
    return t;
}

std::string captured_stdout() {
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

}  // namespace

// ---------------------------------------------------------------------------
// One part at a time: coefficients and curve of each command.

class CurveCommand : public GeometryTest {
  protected:
    void SetUp() override {
        GeometryTest::SetUp();
        kalnoz::open_unit(61, "kalnoz-input/geometria_completa.txt");
    }
};

TEST_F(CurveCommand, EachKindFollowsItsCurveWorkedOutByHand) {
    const double e = std::exp(1.0);
    struct Case {
        const char* keyword;
        double x1, y1, x2, y2, r, c1, c2;   // as the reader hands them over
        double c1_exp, c2_exp, y2_exp, r_exp;
        std::vector<Point> curve;           // points of the curve, by hand
    } cases[] = {
        // y = 0.1 - 0.05 x
        {"line", 0, 0.1, 1, 0.05, 0, 0, 0, -0.05, 0.1, 0.05, 0, {{0.4, 0.08}, {1.0, 0.05}}},
        {"Line", 0, 0.1, 1, 0.05, 0, 0, 0, -0.05, 0.1, 0.05, 0, {{0.5, 0.075}}},
        // r > 0: centre (0, 0) below the chord, y = sqrt(1 - x^2)
        {"arcr", 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1, {{0.6, 0.8}, {0.8, 0.6}}},
        // r < 0: centre (1, 1) above the chord, y = 1 - sqrt(1 - (x - 1)^2)
        {"Arcr", 0, 1, 1, 0, -1, 0, 0, 1, 1, 0, -1, {{0.4, 0.2}, {0.2, 0.4}}},
        // abs(r) = half the chord: h = 0, centre at the chord's midpoint (1, 0)
        {"arcr", 0, 0, 2, 0, 1, 0, 0, 1, 0, 0, 1, {{1.0, 1.0}, {0.4, 0.8}}},
        {"arcr", 0, 0, 2, 0, -1, 0, 0, 1, 0, 0, -1, {{1.0, -1.0}, {1.6, -0.8}}},
        // centre (0, 0) through (0.6, 0.8), upper branch: R = 1, end radius 0.6
        {"arcc+", 0.6, 0.8, 0.8, 0, 0, 0, 0, 0, 0, 0.6, 1, {{0.7, std::sqrt(0.51)}}},
        {"Arcc+", 0.6, 0.8, 0.8, 0, 0, 0, 0, 0, 0, 0.6, 1, {{0.0, 1.0}}},
        // centre (0, 1) through (0.6, 0.2), lower branch: R = -1, end radius 0.4
        {"arcc-", 0.6, 0.2, 0.8, 0, 0, 0, 1, 0, 1, 0.4, -1, {{0.7, 1.0 - std::sqrt(0.51)}}},
        {"Arcc-", 0.6, 0.2, 0.8, 0, 0, 0, 1, 0, 1, 0.4, -1, {{0.0, 0.0}}},
        // y = 2 exp(-x/2) through x = 1 and x = 3
        {"exp", 1, 2 / std::sqrt(e), 3, 2 * std::exp(-1.5), 0, 0, 0, -0.5, 2, 2 * std::exp(-1.5), 0,
         {{2.0, 2 / e}}},
        // from x1 = 0 the factor k is the start radius: y = 0.05 exp(3 x)
        {"exp", 0, 0.05, 0.1, 0.05 * std::exp(0.3), 0, 0, 0, 3, 0.05, 0.05 * std::exp(0.3), 0,
         {{0.05, 0.05 * std::exp(0.15)}}},
    };
    // Tolerance: a few roundings through sqrt, acos, sin, exp and log on values of order 1.
    const double tol = 1e-14;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        std::string command = kalnoz::fixed_text(c.keyword, 128);
        double y2 = c.y2, r = c.r, c1 = c.c1, c2 = c.c2;
        contour_command(0, command, c.x1, c.y1, c.x2, y2, r, c1, c2);
        EXPECT_EQ(command, kalnoz::fixed_text(c.keyword, 128));
        EXPECT_NEAR(c1, c.c1_exp, tol);
        EXPECT_NEAR(c2, c.c2_exp, tol);
        EXPECT_NEAR(y2, c.y2_exp, tol);
        EXPECT_NEAR(r, c.r_exp, tol);
        double y = 0.0;
        contour_y(command, c.x1, c1, c2, r, y);
        EXPECT_NEAR(y, c.y1, 1e-13) << "the curve starts at the start point";
        for (const auto& p : c.curve) {
            contour_y(command, p.x, c1, c2, r, y);
            EXPECT_NEAR(y, p.y, 1e-13) << "x = " << p.x;
        }
    }
}

TEST_F(CurveCommand, ArcShorterThanHalfItsChordBecomesALine) {
    for (double r : {0.5, -0.999, 0.0}) {
        SCOPED_TRACE(r);
        std::string command = kalnoz::fixed_text("arcr", 128);
        double y2 = 0.0, rr = r, c1 = 7.0, c2 = 7.0;
        ::testing::internal::CaptureStdout();
        contour_command(0, command, 0.0, 0.0, 2.0, y2, rr, c1, c2);  // chord 2
        EXPECT_EQ(captured_stdout(), " ERRO - ARCO DE ARREDONDAMENTO INVALIDO !!!! - PASSANDO PARA RETA ...\r\n");
        EXPECT_EQ(command, kalnoz::fixed_text("line", 128));
        EXPECT_EQ(rr, r) << "the radius read is kept";
        EXPECT_EQ(c1, 0.0);
        EXPECT_EQ(c2, 0.0);
    }
}

TEST_F(CurveCommand, UnknownCommandLeavesEverythingAsItWas) {
    std::string command = kalnoz::fixed_text("spline", 128);
    double y2 = 1.5, r = 2.5, c1 = 3.5, c2 = 4.5;
    contour_command(0, command, 0.0, 1.0, 1.0, y2, r, c1, c2);
    EXPECT_EQ(y2, 1.5);
    EXPECT_EQ(r, 2.5);
    EXPECT_EQ(c1, 3.5);
    EXPECT_EQ(c2, 4.5);
    double y = 9.25;
    contour_y(command, 0.5, c1, c2, r, y);
    EXPECT_EQ(y, 9.25);
}

// ---------------------------------------------------------------------------
// A whole contour in metres with every kind of command, one per part:
//   1 line   (0, 3) -> (1, 2)              y = 3 - x
//   2 Arcr   r = +1 to (2, 1)              centre (1, 1), upper branch
//   3 arcc-  centre (2.25, 2)              y = 2 - sqrt(1.0625 - (x - 2.25)^2), to (3, y3)
//   4 Arcc+  centre (4, 1)                 y = 1 + sqrt(R4^2 - (x - 4)^2), to (4, y4)
//   5 exp    to y = 3 at x = 5             y = y4 exp(c5 (x - 4)), c5 = ln(3/y4)
//   6 arcr   r = 0.1, chord > 0.2          the line to (6, 4.9)
// No curve is evaluated where its tangent is vertical (there acos loses half
// the digits of its argument).
//   7 Line   to (7, 5.5)
// Lengths in the unit of the file; two base volumes per part, refined by J = 2.

namespace {

const double y3 = 2 - std::sqrt(0.5);
const double R4 = std::sqrt(1 + (y3 - 1) * (y3 - 1));
const double y4 = 1 + R4;
const double c5 = std::log(3 / y4);

std::vector<Part> seven_parts() { return {{1, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2}}; }

std::vector<Command> seven_commands() {
    return {{"line", "2"}, {"Arcr", "1  1"}, {"arcc-", "2.25 2"}, {"Arcc+", "4, 1"},
            {"exp", "3"},  {"arcr", "4.9  0.1   :: too short"}, {"Line", "5.5"}};
}

// The wall radius at x of the contour above, in the file's unit.
double seven_wall(double x) {
    if (x <= 1) return 3 - x;
    if (x <= 2) return 1 + std::sqrt(1 - (x - 1) * (x - 1));
    if (x <= 3) return 2 - std::sqrt(1.0625 - (x - 2.25) * (x - 2.25));
    if (x <= 4) return 1 + std::sqrt(R4 * R4 - (x - 4) * (x - 4));
    if (x <= 5) return y4 * std::exp(c5 * (x - 4));
    if (x <= 6) return 3 + 1.9 * (x - 5);
    return 4.9 + 0.6 * (x - 6);
}

constexpr int seven_nx = 2 * 14 + 2;

}  // namespace

TEST_F(GeometryTest, ContourInMetresGivesBoundaryPointsOnEveryCurve) {
    write_contour(contour_text(0, 3, 1.25, seven_parts(), seven_commands()));
    ::testing::internal::CaptureStdout();
    const Throat t = run_contour(seven_nx);
    EXPECT_EQ(captured_stdout(), " ERRO - ARCO DE ARREDONDAMENTO INVALIDO !!!! - PASSANDO PARA RETA ...\r\n")
        << "one console record, for part 6 only";

    const Boundary b = read_boundary(seven_nx);
    ASSERT_EQ(b.wall.size(), static_cast<std::size_t>(seven_nx - 1));
    // The file carries 15 significant digits: values up to 5.5 agree to 1e-13.
    for (int i = 1; i <= seven_nx - 1; ++i) {
        const double x = 0.25 * (i - 1);  // four corner columns per unit of length
        EXPECT_EQ(b.axis[i - 1].x, x);
        EXPECT_EQ(b.axis[i - 1].y, 0.0);
        EXPECT_EQ(b.wall[i - 1].x, x) << "the wall point shares its column's abscissa";
        EXPECT_NEAR(b.wall[i - 1].y, seven_wall(x), 1e-13) << "column " << i;
    }
    EXPECT_EQ(b.last.x, 7.0);
    EXPECT_EQ(b.last.y, 0.0);

    // The third part is the first from the second on that does not narrow (1 -> 2).
    EXPECT_EQ(t.ig, 2 * 4 + 1);
    EXPECT_EQ(t.Sg, pi * 1.0 * 1.0);
    EXPECT_EQ(t.rcg, 1.25);
    EXPECT_FALSE(std::filesystem::exists("kalnoz-input/contorno_espelho_metrico.txt"));
}

TEST_F(GeometryTest, GeometryListingInMetresHasOneBlockPerPart) {
    write_contour(contour_text(0, 3, 1.25, seven_parts(), seven_commands()));
    ::testing::internal::CaptureStdout();
    run_contour(seven_nx);
    captured_stdout();

    std::string first;
    const auto blocks = read_listing(first);
    // A text, then the integer in 12 columns; a text, then the double in 24.
    EXPECT_EQ(first, " sistema = " + std::string(11, ' ') + "0");
    const auto r = records("kalnoz-input/geometria_completa.txt");
    ASSERT_GE(r.size(), 4u);
    EXPECT_EQ(r[1], "");
    EXPECT_EQ(r[2], "comando = line");
    EXPECT_EQ(r[3], std::string(" x1 = ") + "  0.000000000000000E+000");

    ASSERT_EQ(blocks.size(), 7u);
    const std::vector<std::string> kw = {"line", "Arcr", "arcc-", "Arcc+", "exp", "line", "Line"};
    // r as it stands: 0 before the first arc, then the last radius read or computed.
    const std::vector<double> rr = {0, 1, -std::sqrt(1.0625), R4, R4, 0.1, 0.1};
    const std::vector<std::vector<std::string>> pair = {{"a = ", "b = "},         {"arc(cx) = ", "arc(cy) = "},
                                                        {"arc(cx) = ", "arc(cy) = "}, {"arc(cx) = ", "arc(cy) = "},
                                                        {"c = ", "k = "},         {"a = ", "b = "},
                                                        {"a = ", "b = "}};
    const std::vector<std::pair<double, double>> coef = {
        {-1, 3}, {1, 1}, {2.25, 2}, {4, 1}, {c5, y4 * std::exp(-4 * c5)}, {1.9, -6.5}, {0.6, 1.3}};
    const std::vector<double> ends = {3, 2, 1, y3, y4, 3, 4.9, 5.5};
    for (std::size_t p = 0; p < 7; ++p) {
        SCOPED_TRACE("part " + std::to_string(p + 1));
        const auto& bl = blocks[p];
        EXPECT_EQ(bl.keyword, kw[p]);
        EXPECT_EQ(labels(bl),
                  (std::vector<std::string>{"x1 = ", "x2 = ", "y1 = ", "y2 = ", "r = ", pair[p][0], pair[p][1]}));
        EXPECT_EQ(value(bl, "x1 = "), double(p));
        EXPECT_EQ(value(bl, "x2 = "), double(p + 1));
        EXPECT_NEAR(value(bl, "y1 = "), ends[p], 1e-14);
        EXPECT_NEAR(value(bl, "y2 = "), ends[p + 1], 1e-14);
        EXPECT_NEAR(value(bl, "r = "), rr[p], 1e-14);
        EXPECT_NEAR(bl.items[5].second, coef[p].first, 1e-13);
        EXPECT_NEAR(bl.items[6].second, coef[p].second, 1e-13);
    }
}

// ---------------------------------------------------------------------------
// The same nozzle in inches: every length converted, the listing in inches,
// and the metric mirror.

namespace {

constexpr double inch = 0.0254;

// The contour above with every length in metres, written to 17 digits.
std::string seven_in_metres(double rcg) {
    const std::vector<Command> c = {
        {"line", num(2 * inch)},
        {"Arcr", num(1 * inch) + " " + num(1 * inch)},
        {"arcc-", num(2.25 * inch) + " " + num(2 * inch)},
        {"Arcc+", num(4 * inch) + " " + num(1 * inch)},
        {"exp", num(3 * inch)},
        {"arcr", num(4.9 * inch) + " " + num(0.1 * inch)},
        {"Line", num(5.5 * inch)},
    };
    std::vector<Part> parts;
    for (const auto& p : seven_parts()) parts.push_back({p.L * inch, p.N});
    return contour_text(0, 3 * inch, rcg * inch, parts, c);
}

}  // namespace

TEST_F(GeometryTest, ContourInInchesIsConvertedToMetres) {
    write_contour(seven_in_metres(1.23456789));
    ::testing::internal::CaptureStdout();
    const Throat tm = run_contour(seven_nx);
    const Boundary bm = read_boundary(seven_nx);

    kalnoz::reset_contour_state();
    write_contour(contour_text(1, 3, 1.23456789, seven_parts(), seven_commands()));
    const Throat ti = run_contour(seven_nx);
    const std::string message = " ERRO - ARCO DE ARREDONDAMENTO INVALIDO !!!! - PASSANDO PARA RETA ...\r\n";
    EXPECT_EQ(captured_stdout(), message + message) << "one record per run, for part 6";
    const Boundary bi = read_boundary(seven_nx);

    // Converted at another stage (the steps in inches, then to metres), and
    // each file value rounded to 15 digits (5e-16 m at 0.1 m): 2e-15 m.
    ASSERT_EQ(bi.wall.size(), bm.wall.size());
    for (std::size_t k = 0; k < bm.wall.size(); ++k) {
        EXPECT_NEAR(bi.axis[k].x, bm.axis[k].x, 2e-15);
        EXPECT_NEAR(bi.wall[k].x, bm.wall[k].x, 2e-15);
        EXPECT_NEAR(bi.wall[k].y, bm.wall[k].y, 2e-15);
        EXPECT_NEAR(bi.wall[k].y, seven_wall(0.25 * k) * inch, 2e-15);
    }
    EXPECT_NEAR(bi.last.x, 7 * inch, 1e-15);
    EXPECT_EQ(ti.ig, tm.ig);
    EXPECT_NEAR(ti.Sg, pi * inch * inch, 1e-18);
    EXPECT_NEAR(ti.rcg, 1.23456789 * inch, 1e-17);
}

TEST_F(GeometryTest, GeometryListingInInchesShowsInchesAndNoRadiusForLines) {
    write_contour(contour_text(1, 3, 1.25, seven_parts(), seven_commands()));
    ::testing::internal::CaptureStdout();
    run_contour(seven_nx);
    captured_stdout();

    std::string first;
    const auto blocks = read_listing(first);
    EXPECT_EQ(first, " sistema = " + std::string(11, ' ') + "1");
    ASSERT_EQ(blocks.size(), 7u);
    const std::vector<std::string> line = {"x1 = ", "x2 = ", "y1 = ", "y2 = ", "a = ", "b = "};
    const std::vector<std::string> arc = {"x1 = ", "x2 = ", "y1 = ", "y2 = ", "r = ", "arc(cx) = ", "arc(cy) = "};
    const std::vector<std::string> ex = {"x1 = ", "x2 = ", "y1 = ", "y2 = ", "r = ", "c = ", "k = "};
    const std::vector<std::vector<std::string>> expect = {line, arc, arc, arc, ex, line, line};
    const std::vector<double> ends = {3, 2, 1, y3, y4, 3, 4.9, 5.5};
    // Lengths shown in inches are the lengths of the file: a few roundings on order 1.
    const double tol = 1e-13;
    for (std::size_t p = 0; p < 7; ++p) {
        SCOPED_TRACE("part " + std::to_string(p + 1));
        EXPECT_EQ(labels(blocks[p]), expect[p]);
        EXPECT_NEAR(value(blocks[p], "x1 = "), double(p), tol);
        EXPECT_NEAR(value(blocks[p], "x2 = "), double(p + 1), tol);
        EXPECT_NEAR(value(blocks[p], "y1 = "), ends[p], tol);
        EXPECT_NEAR(value(blocks[p], "y2 = "), ends[p + 1], tol);
    }
    // The line after the arc (part 1 and the arc turned into a line, part 6):
    // slope as in metres, intercept in inches.
    EXPECT_NEAR(value(blocks[0], "a = "), -1.0, tol);
    EXPECT_NEAR(value(blocks[0], "b = "), 3.0, tol);
    EXPECT_EQ(blocks[5].keyword, "line");
    EXPECT_NEAR(value(blocks[5], "a = "), 1.9, tol);
    EXPECT_NEAR(value(blocks[6], "b = "), 1.3, tol);
    EXPECT_NEAR(value(blocks[1], "r = "), 1.0, tol);
    EXPECT_NEAR(value(blocks[1], "arc(cx) = "), 1.0, tol);
    EXPECT_NEAR(value(blocks[1], "arc(cy) = "), 1.0, tol);
    EXPECT_NEAR(value(blocks[2], "r = "), -std::sqrt(1.0625), tol);
    EXPECT_NEAR(value(blocks[3], "arc(cx) = "), 4.0, tol);
    EXPECT_NEAR(value(blocks[3], "arc(cy) = "), 1.0, tol);
    // The exponent per inch and the factor in inches: y = y4 exp(c5 (x - 4)), x in inches.
    EXPECT_NEAR(value(blocks[4], "c = "), c5, tol);
    EXPECT_NEAR(value(blocks[4], "k = "), y4 * std::exp(-4 * c5), tol);
    // r of the exp part is the radius left by part 4, scaled once more to metres
    // when the part was completed, and shown in inches.
    EXPECT_NEAR(value(blocks[4], "r = "), R4 * inch, tol);
}

TEST_F(GeometryTest, MetricMirrorReadsBackAsTheSameNozzle) {
    const std::string in_inches = contour_text(1, 3, 1.23456789, seven_parts(), seven_commands());
    write_contour(in_inches);
    ::testing::internal::CaptureStdout();
    const Throat ti = run_contour(seven_nx);
    const Boundary bi = read_boundary(seven_nx);

    const auto m = records("kalnoz-input/contorno_espelho_metrico.txt");
    ASSERT_EQ(m.size(), 12u + 7u + 1u + 2u * 7u);
    const std::string colons = " " + std::string(67, ':');
    const std::vector<std::string> head = {
        "           0  :: Sistema de Unidades (0 = metros) (1 = polegadas)",
        "   7.62000E-002 :: Raio de entrada da tubeira",
        "   3.13580E-002 :: Raio de arredondamento da garganta",
        colons,
        " :: Põe-se o comprimento de cada parte da tubeira e a quantidade respectiva de volumes de controle que "
        "ela ocupa",
        " :: Após isto o contorno propriamente dito, comandos:",
        " :: 1) Line : Interpolação Linear, Argumentos: Yfinal",
        " :: 2) arcr : Interpolação Circular, Argumentos: Yfinal, raio de arredondamento (+ concavidade para "
        "baixo) (- concavidade para cima)",
        " :: 3) arcc+ : Interpolação Circular, Argumentos: Centro em x e em y , Concavidade para baixo",
        " :: 4) arcc- : Interpolação Circular, Argumentos: Centro em x e em y , Concavidade para cima",
        " :: 5) exp   : Interpolação Exponencial (y=k*exp(cx)), Argumentos: c e k ",
        colons,
    };
    for (std::size_t k = 0; k < head.size(); ++k) EXPECT_EQ(m[k], head[k]) << "record " << k + 1;
    for (std::size_t p = 0; p < 7; ++p) {
        const auto v = numbers(m[12 + p]);
        ASSERT_EQ(v.size(), 2u);
        EXPECT_NEAR(v[0], inch, 1e-17);
        EXPECT_EQ(v[1], 2.0);
    }
    EXPECT_EQ(m[19], "--");
    const auto cmds = seven_commands();
    for (std::size_t p = 0; p < 7; ++p) {
        EXPECT_EQ(m[20 + 2 * p], kalnoz::fixed_text(cmds[p].keyword, 128)) << "the command as read, 128 characters";
    }
    EXPECT_EQ(m[20 + 2 * 5], kalnoz::fixed_text("arcr", 128)) << "the invalid arc keeps its keyword";
    const auto a6 = numbers(m[21 + 2 * 5]);
    ASSERT_EQ(a6.size(), 2u);
    EXPECT_NEAR(a6[0], 4.9 * inch, 1e-17);
    EXPECT_NEAR(a6[1], 0.1 * inch, 1e-18);
    const auto a4 = numbers(m[21 + 2 * 3]);
    ASSERT_EQ(a4.size(), 2u);
    EXPECT_NEAR(a4[0], 4 * inch, 1e-17);
    EXPECT_NEAR(a4[1], 1 * inch, 1e-17);

    // Read back as the contour: the same nozzle. R_in (0.0762 m) has six digits
    // exactly; the rest carries 15 digits, each rounded once more on the way
    // (5e-16 m at 0.1 m): 2e-15 m.
    std::filesystem::copy_file("kalnoz-input/contorno_espelho_metrico.txt", "kalnoz-input/contorno.txt",
                               std::filesystem::copy_options::overwrite_existing);
    kalnoz::reset_contour_state();
    const Throat tb = run_contour(seven_nx);
    captured_stdout();
    const Boundary bb = read_boundary(seven_nx);
    ASSERT_EQ(bb.wall.size(), bi.wall.size());
    for (std::size_t k = 0; k < bi.wall.size(); ++k) {
        EXPECT_NEAR(bb.axis[k].x, bi.axis[k].x, 2e-15);
        EXPECT_NEAR(bb.wall[k].x, bi.wall[k].x, 2e-15);
        EXPECT_NEAR(bb.wall[k].y, bi.wall[k].y, 2e-15);
    }
    EXPECT_EQ(tb.ig, ti.ig);
    EXPECT_NEAR(tb.Sg, ti.Sg, 1e-17);
    // rcg to the six significant digits of its layout.
    EXPECT_EQ(tb.rcg, 3.13580e-2);
    EXPECT_NEAR(tb.rcg / ti.rcg, 1.0, 5e-6);
    EXPECT_EQ(slurp("kalnoz-input/contorno.txt"), slurp("kalnoz-input/contorno_espelho_metrico.txt"))
        << "a contour in metres leaves the mirror as it was";
}

TEST_F(GeometryTest, UnitsFlagOtherThanOneMeansMetres) {
    for (int sistema : {0, 2}) {
        SCOPED_TRACE(sistema);
        std::filesystem::remove("kalnoz-input/contorno_espelho_metrico.txt");
        kalnoz::reset_contour_state();
        write_contour(contour_text(sistema, 3, 1.25, seven_parts(), seven_commands()));
        ::testing::internal::CaptureStdout();
        const Throat t = run_contour(seven_nx);
        captured_stdout();
        EXPECT_EQ(t.rcg, 1.25);
        EXPECT_NEAR(read_boundary(seven_nx).wall.back().y, 5.5, 1e-14);
        std::string first;
        read_listing(first);
        EXPECT_EQ(first, " sistema = " + std::string(11, ' ') + std::to_string(sistema));
        EXPECT_FALSE(std::filesystem::exists("kalnoz-input/contorno_espelho_metrico.txt"));
    }
}

// ---------------------------------------------------------------------------
// Throat, refinement and the exit point.

TEST_F(GeometryTest, ThroatIsTheFirstPartFromTheSecondOnThatDoesNotNarrow) {
    struct Case {
        const char* what;
        std::vector<Part> parts;
        std::vector<double> ends;  // wall radius at the end of each part (lines)
        int nx;
        int ig;
        double y_throat;
    } cases[] = {
        {"a widening first part is not the throat", {{1, 2}, {1, 3}, {1, 1}}, {2.0, 1.0, 1.5}, 2 * 6 + 2, 2 * 5 + 1, 1.0},
        {"a widening second part is", {{1, 2}, {1, 3}, {1, 1}}, {2.0, 2.5, 1.0}, 6 + 2, 2 + 1, 2.0},
        {"equal radii count", {{1, 1}, {1, 2}, {1, 1}}, {0.8, 0.8, 1.2}, 3 * 4 + 2, 3 * 1 + 1, 0.8},
        {"only the first such part", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, {0.5, 0.7, 0.6, 0.9}, 4 + 2, 1 + 1, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kalnoz::reset_contour_state();
        std::vector<Command> cmds;
        for (double y : c.ends) cmds.push_back({"line", num(y)});
        write_contour(contour_text(0, 1.0, 0.5, c.parts, cmds));
        const Throat t = run_contour(c.nx);
        EXPECT_EQ(t.ig, c.ig);
        EXPECT_EQ(t.Sg, pi * c.y_throat * c.y_throat) << "the throat area uses the part's start radius";
        EXPECT_EQ(kalnoz::contour_state().throat, 1);
        // A planar throat: the half-channel of the part's start height over
        // 2*pi of depth, at the same column.
        kalnoz::reset_contour_state();
        Throat planar;
        kalnoz::read_contour(0, c.nx, 5, planar.ig, planar.Sg, planar.rcg);
        EXPECT_EQ(planar.ig, c.ig);
        EXPECT_EQ(planar.Sg, 2.0 * pi * c.y_throat);
    }
}

TEST_F(GeometryTest, ThroatIsFoundOncePerRun) {
    std::vector<Command> cmds = {{"line", "0.5"}, {"line", "0.9"}};
    write_contour(contour_text(0, 1.0, 0.5, {{1, 1}, {1, 1}}, cmds));
    Throat t = run_contour(4);
    EXPECT_EQ(t.ig, 2);
    // The flag stays set: a second reading in the same run leaves ig and Sg alone.
    t = Throat{};
    kalnoz::read_contour(1, 4, 5, t.ig, t.Sg, t.rcg);
    EXPECT_EQ(t.ig, -7);
    EXPECT_EQ(t.Sg, -7.0);
    // The throat's part and radius belong to the read that found it. A later
    // read of a nozzle that narrows below the first one's throat finds none,
    // so the narrowest-section check holds its parts against no throat: with
    // the first read's throat it would stop the run on the second's part 2.
    write_contour(contour_text(0, 1.0, 0.5, {{1, 1}, {1, 1}, {1, 1}}, {{"line", "0.5"}, {"line", "0.3"}, {"line", "0.9"}}));
    kalnoz::read_contour(1, 5, 5, t.ig, t.Sg, t.rcg);
    EXPECT_EQ(kalnoz::contour_state().throat_part, 0);
    kalnoz::check_throat_is_narrowest(1, pi * 0.5 * 0.5);
}

TEST_F(GeometryTest, NinetyNinePartsAreRead) {
    std::vector<Part> parts(99, Part{1, 1});
    std::vector<Command> cmds(99, Command{"line", "0.9"});
    cmds[0].args = "0.5";
    write_contour(contour_text(0, 1.0, 0.5, parts, cmds));
    const Throat t = run_contour(99 + 2);
    EXPECT_EQ(t.ig, 2);
    EXPECT_EQ(kalnoz::contour_state().parts.size(), 99u);
}

TEST_F(GeometryTest, RefinementSplitsEveryBaseVolumeAndTheExitIsAtTheTotalLength) {
    // Steps of 0.1/(J 3) and 0.2/(J 2) with J = 250: their running sum drifts
    // from L_tot by more than the 15 digits of the file.
    const int J = 250;
    const std::vector<Part> parts = {{0.1, 3}, {0.2, 2}};
    write_contour(contour_text(0, 0.05, 0.02, parts, {{"line", "0.02"}, {"line", "0.04"}}));
    const int nx = J * 5 + 2;
    const Throat t = run_contour(nx);
    EXPECT_EQ(t.ig, J * 3 + 1);

    const Boundary b = read_boundary(nx);
    ASSERT_EQ(b.axis.size(), static_cast<std::size_t>(nx - 1));
    const double dx1 = 0.1 / (J * 3), dx2 = 0.2 / (J * 2);
    double sum = 0.0;
    for (int s = 1; s <= nx - 2; ++s) {
        const double dx = s <= J * 3 ? dx1 : dx2;
        sum += dx;
        // Two abscissae rounded to 15 digits in the file (5e-16 m each below 1 m).
        if (s < nx - 2) {
            EXPECT_NEAR(b.axis[s].x - b.axis[s - 1].x, dx, 1.1e-15) << "step " << s;
        }
    }
    const double L_tot = 0.1 + 0.2;
    ASSERT_GT(std::abs(sum - L_tot), 2e-15) << "the running sum must differ visibly for this check";
    // Exact to the 15 significant digits of the file (half a unit: 5e-16 m).
    EXPECT_NEAR(b.axis.back().x, L_tot, 5e-16);
    EXPECT_NEAR(b.wall.back().x, L_tot, 5e-16);
    EXPECT_NEAR(b.wall.back().y, 0.04, 1e-16);
    EXPECT_NEAR(b.last.x, L_tot, 5e-16);
    EXPECT_EQ(b.last.y, 0.0);
    for (std::size_t k = 0; k < b.wall.size(); ++k) EXPECT_EQ(b.wall[k].x, b.axis[k].x);
}

TEST_F(GeometryTest, BlankRecordsBetweenPartRecordsAndBeforeTheDashesAreSkipped) {
    std::string t = contour_text(0, 1.0, 0.5, {{1, 1}, {1, 1}}, {{"line", "0.5"}, {"line", "0.9"}});
    const std::size_t at = t.find("1 1   :: part\n") + 14;
    t.insert(at, "   \n\t\n");
    t.insert(t.find("--\n"), " \n\n");
    write_contour(t);
    const Throat th = run_contour(4);
    EXPECT_EQ(th.ig, 2);
    const Boundary b = read_boundary(4);
    ASSERT_EQ(b.wall.size(), 3u);
    EXPECT_EQ(b.wall[0].y, 1.0);
    EXPECT_EQ(b.wall[1].y, 0.5);
    EXPECT_EQ(b.wall[2].y, 0.9);
}

// ---------------------------------------------------------------------------
// Contours outside the limits end the run with one line naming the problem.

TEST_F(GeometryTest, ContourOutsideTheLimitsStopsTheRun) {
    const std::vector<Command> two = {{"line", "0.5"}, {"line", "0.9"}};
    std::string many_parts = contour_text(0, 1.0, 0.5, {}, {});
    many_parts = many_parts.substr(0, many_parts.find("--\n"));
    for (int k = 0; k < 100; ++k) many_parts += "1 1\n";
    many_parts += "--\n";
    for (int k = 0; k < 100; ++k) many_parts += "line\n0.5\n";
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"no -- in a short file",
         [] {
             std::string s = contour_text(0, 1.0, 0.5, {{1, 1}, {1, 1}}, {{"line", "0.5"}, {"line", "0.9"}});
             return s.erase(s.find("--\n"), 3);
         }(),
         "read_contour: no record after record 12 of ./kalnoz-input/contorno.txt is \"--\"; the part records must "
         "be followed by a \"--\" record"},
        {"100 parts", many_parts,
         "read_contour: the \"--\" record \\(record 113\\) follows 100 part records; a contour holds at most 99 parts"},
        {"no -- after 100 part records", many_parts.substr(0, many_parts.find("--\n")),
         "read_contour: no record after record 12 of ./kalnoz-input/contorno.txt is \"--\"; the part records must "
         "be followed by a \"--\" record"},
        // One comment record short: the first part record is skipped as the
        // ninth comment, and the commands outnumber the parts.
        {"eight comment records",
         [] {
             std::string s = contour_text(0, 1.0, 0.5, {{1, 1}, {1, 1}}, {{"line", "0.5"}, {"line", "0.9"}});
             return s.erase(s.find(" :: comment 12\n"), 15);
         }(),
         "read_contour: the contour holds 2 commands after its \"--\" record \\(record 14\\) but 1 part record before "
         "it; every part has one command, and records 4 to 12 must be the nine comment records, so that the first "
         "part record is record 13"},
        // Comment records past record 12: the first that is not blank is read as
        // the first part, and named by its number in the file.
        {"ten comment records",
         [] {
             std::string s = contour_text(0, 1.0, 0.5, {{1, 1}, {1, 1}}, {{"line", "0.5"}, {"line", "0.9"}});
             return s.insert(s.find(" :: comment 12\n"), "\n\t\n 2 volumes\n");
         }(),
         "read_contour: record 14 holds \"2 volumes\", which does not read as the first part's length and number "
         "of volumes; records 4 to 12 are the nine comment records"},
        {"a command more than parts",
         contour_text(0, 1.0, 0.5, {{1, 1}, {1, 1}}, {{"line", "0.5"}, {"line", "0.9"}, {"line", "1.0"}}),
         "read_contour: the contour holds 3 commands after its \"--\" record \\(record 15\\) but 2 part records"},
        {"one part", contour_text(0, 1.0, 0.5, {{1, 2}}, {{"line", "0.5"}}),
         "read_contour: the contour has 1 part; a nozzle needs at least two"},
        {"no part", contour_text(0, 1.0, 0.5, {}, {}), "read_contour: the contour has 0 parts"},
        {"a part without volumes", contour_text(0, 1.0, 0.5, {{1, 2}, {1, 0}}, two),
         "read_contour: part 2 has 0 volumes; every part needs at least one"},
        {"an unknown command", contour_text(0, 1.0, 0.5, {{1, 1}, {1, 1}}, {{"line", "0.5"}, {"LINE", "0.9"}}),
         "read_contour: part 2: \"LINE\" is not a contour command"},
        {"no throat", contour_text(0, 1.0, 0.5, {{1, 1}, {1, 1}}, {{"line", "1.5"}, {"line", "0.9"}}),
         "read_contour: no throat: no part from the second on has a start radius not greater than its end radius"},
        // 2 real volumes (nx = 4) for 3 base volumes would give J = 0.
        {"fewer real volumes than base volumes", contour_text(0, 1.0, 0.5, {{1, 2}, {1, 1}}, two),
         "read_contour: nx = 2 real volumes are fewer than the 3 volumes of the contour's parts; nx must be a "
         "whole multiple of 3"},
        {"base volumes adding up past 32 bits",
         contour_text(0, 1.0, 0.5, {{1, 2147483647}, {1, 2147483647}}, two),
         "read_contour: nx = 2 real volumes are fewer than the 4294967294 volumes of the contour's parts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_contour(c.text);
        int ig = 0;
        double Sg = 0.0, rcg = 0.0;
        EXPECT_RUN_ENDS(kalnoz::read_contour(1, 4, 5, ig, Sg, rcg), 1, c.message);
    }
}

TEST_F(GeometryTest, ContourThatNoNozzleCanHaveStopsTheRun) {
    const std::vector<Command> two = {{"line", "0.5"}, {"line", "0.9"}};
    struct Case {
        const char* what;
        std::string text;
        int nx;
        const char* message;
    } cases[] = {
        // 7 real volumes for 3 base volumes would give J = 2 and 7 points per boundary instead of 8.
        {"a volume count that does not divide nx", contour_text(0, 1.0, 0.5, {{1, 2}, {1, 1}}, two), 9,
         "read_contour: nx = 7 real volumes are not a whole multiple of the 3 volumes of the contour's parts; nx "
         "must be a whole multiple of 3"},
        {"a part too short to leave its start", contour_text(0, 1.0, 0.5, {{1, 1}, {1e-20, 1}}, two), 4,
         "read_contour: part 2 has a length of 1e-20 m, too short to move its end past its start at x = 1 m in "
         "double precision"},
        {"lengths adding up past double precision", contour_text(0, 1.0, 0.5, {{1e308, 1}, {1e308, 1}}, two), 4,
         "read_contour: the lengths of the contour's parts add up past the range of double precision"},
        // k = exp(-6931) underflows to 0, and c = ln(2/k)/x2 is infinite.
        {"an exponential past double precision",
         contour_text(0, 1.0, 0.5, {{1, 1}, {1e-4, 1}}, {{"line", "1"}, {"exp", "2"}}), 4,
         "read_contour: part 2 \\(exp\\): its curve from \\(1, 1\\) m to \\(1.0001, 2\\) m lies outside double "
         "precision \\(c = Infinity, k = 0\\); the curve needs finite coefficients"},
        // r^2 overflows: the centre lies at infinity.
        {"an arc radius past double precision",
         contour_text(0, 1.0, 0.5, {{1, 1}, {1, 1}}, {{"line", "1"}, {"arcr", "1.5 1e200"}}), 4,
         "read_contour: part 2 \\(arcr\\): its curve from \\(1, 1\\) m to \\(2, 1.5\\) m lies outside double "
         "precision \\(arc\\(cx\\) = Infinity, arc\\(cy\\) = -Infinity\\)"},
        // The end radius that the circle gives, shown in the file's unit.
        {"an arcc end below the axis in inches",
         contour_text(1, 1.0, 0.5, {{1, 1}, {1.5, 1}}, {{"line", "1"}, {"arcc-", "2.5 1"}}), 4,
         "read_contour: part 2 \\(arcc-\\) ends at a wall radius of -0.5 in; the wall must stay above the axis"},
        // A millionth of the radius is no rounding (a billionth would be).
        {"an arcc+ start just below its centre",
         contour_text(0, 1.0, 0.5, {{1, 1}, {1, 1}}, {{"line", "1"}, {"arcc+", "2 1.000001"}}), 4,
         "read_contour: part 2 \\(arcc\\+\\): its start point \\(1, 1\\) m lies below the centre \\(2, 1.000001\\) m; "
         "arcc\\+ is the upper half of the circle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kalnoz::reset_contour_state();
        write_contour(c.text);
        int ig = 0;
        double Sg = 0.0, rcg = 0.0;
        EXPECT_RUN_ENDS(kalnoz::read_contour(1, c.nx, 5, ig, Sg, rcg), 1, c.message);
    }
}

// Arcs that meet a vertical tangent at an end are valid contours, but rounding
// puts the part's first column or its end a hair past the circle's reach
// (an arccos argument of 1 + 2e-16); the wall there is the tangent point, not
// NaN. A sharp throat (rcg = 0) is accepted too.
TEST_F(GeometryTest, ArcsMeetingAVerticalTangentAtAnEndGiveFiniteWallPoints) {
    struct Case {
        const char* what;
        double R_in;
        std::vector<Part> parts;
        std::vector<Command> commands;
        std::vector<Point> wall;  // wall points expected in gridboundary.dat
        double tol;
    } cases[] = {
        // centre (0.025, 0.05), r = half the chord: both ends vertical
        {"a half circle of arcr", 0.05, {{0.01, 1}, {0.03, 2}, {0.02, 1}},
         {{"line", "0.05"}, {"arcr", "0.05 0.015"}, {"line", "0.06"}}, {{0.01, 0.05}, {0.025, 0.065}}, 1e-15},
        // centre (0.05, 0.09) through (0.02, 0.05): R = 0.05 ends at x = 0.1, y = 0.09
        {"an arcc- ending at its vertical tangent", 0.05, {{0.02, 1}, {0.08, 2}, {0.05, 1}},
         {{"line", "0.05"}, {"arcc-", "0.05 0.09"}, {"line", "0.1"}},
         {{0.06, 0.09 - std::sqrt(0.05 * 0.05 - 0.01 * 0.01)}, {0.1, 0.09}}, 1e-15},
        // the same with the tangent worked out to 12 decimals: 1.9e-11 past it
        {"an arcc- ending at its tangent to 12 decimals", 0.1, {{0.02, 1}, {0.024142135624, 2}, {0.05, 1}},
         {{"line", "0.1"}, {"arcc-", "0.03 0.11"}, {"line", "0.12"}}, {{0.044142135624, 0.11}}, 1e-11},
        // centre (0.05, 0.05) level with its start (0.02, 0.05): the first column is the tangent point
        {"an arcc+ starting at its vertical tangent", 0.05, {{0.02, 1}, {0.03, 2}, {0.05, 1}},
         {{"line", "0.05"}, {"arcc+", "0.05 0.05"}, {"line", "0.06"}},
         {{0.02, 0.05}, {0.035, 0.05 + std::sqrt(0.03 * 0.03 - 0.015 * 0.015)}, {0.05, 0.08}}, 1e-15},
        // a start a rounding below the centre of the upper half
        {"an arcc+ start 1e-12 below its centre", 1.0, {{1, 1}, {1, 2}, {1, 1}},
         {{"line", "1"}, {"arcc+", "2 1.000000000001"}, {"line", "1.5"}}, {{1, 1}, {2, 2}}, 1e-11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kalnoz::reset_contour_state();
        write_contour(contour_text(0, c.R_in, 0.0, c.parts, c.commands));
        const int nx = 4 + 2;
        ::testing::internal::CaptureStdout();
        const Throat t = run_contour(nx);
        EXPECT_EQ(captured_stdout(), "") << "no arc turned into a line";
        EXPECT_EQ(t.rcg, 0.0);
        const Boundary b = read_boundary(nx);
        ASSERT_EQ(b.wall.size(), static_cast<std::size_t>(nx - 1));
        for (const auto& w : b.wall) {
            EXPECT_TRUE(std::isfinite(w.y) && w.y > 0.0) << "x = " << w.x << ", y = " << w.y;
        }
        for (const auto& p : c.wall) {
            bool found = false;
            for (const auto& w : b.wall)
                if (std::abs(w.x - p.x) < 1e-15) {
                    found = true;
                    EXPECT_NEAR(w.y, p.y, c.tol) << "x = " << p.x;
                }
            EXPECT_TRUE(found) << "no column at x = " << p.x;
        }
    }
}

TEST_F(GeometryTest, MissingContourFileEndsWithTheEndOfFileError) {
    int ig = 0;
    double Sg = 0.0, rcg = 0.0;
    EXPECT_EXIT(kalnoz::read_contour(1, 4, 5, ig, Sg, rcg), ::testing::ExitedWithCode(24),
                "severe \\(24\\): end-of-file during read, unit 40, file ./kalnoz-input/contorno.txt");
}
