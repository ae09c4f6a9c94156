// The nozzle contour reader: parts of the wall, their curves, the boundary
// points of the grid and the throat.
#include "geometry/contour.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/arrays.hpp"
#include "common/failures.hpp"
#include "common/fmt_output.hpp"
#include "common/free_input.hpp"
#include "common/free_output.hpp"
#include "common/section.hpp"
#include "common/texts.hpp"
#include "common/units.hpp"

namespace kalnoz {

namespace {

constexpr int lu_contour = 40;
constexpr int lu_boundary = 10;
constexpr int lu_geometry = 61;
constexpr int lu_mirror = 13;

const char* const contour_file = "./kalnoz-input/contorno.txt";
const char* const boundary_file = "./kalnoz-input/gridboundary.dat";
const char* const geometry_file = "./kalnoz-input/geometria_completa.txt";
const char* const mirror_file = "./kalnoz-input/contorno_espelho_metrico.txt";

constexpr double inch = 0.0254;  // m
constexpr std::size_t command_length = 128;

ContourState state;

// The curve a command selects; keywords compare exactly, trailing blanks aside.
enum class Curve { none, line, arcr, arc_upper, arc_lower, exp };

Curve curve_of(const std::string& command) {
    const std::string k = trim(command);
    if (k == "line" || k == "Line") return Curve::line;
    if (k == "arcr" || k == "Arcr") return Curve::arcr;
    if (k == "arcc+" || k == "Arcc+") return Curve::arc_upper;
    if (k == "arcc-" || k == "Arcc-") return Curve::arc_lower;
    if (k == "exp") return Curve::exp;
    return Curve::none;
}

// The first value of a record as a free-format text read takes it: up to a
// blank, tab, comma or slash, or a quoted text with doubled delimiters; then
// without its leading and trailing blanks.
std::string first_token(const std::string& line) {
    std::size_t k = line.find_first_not_of(record_blanks);
    std::string tok;
    if (k == std::string::npos) return tok;
    const char c = line[k];
    if (c == '\'' || c == '"') {
        for (++k; k < line.size(); ++k) {
            if (line[k] == c) {
                if (k + 1 < line.size() && line[k + 1] == c) {
                    tok += c;
                    ++k;
                } else {
                    break;
                }
            } else {
                tok += line[k];
            }
        }
    } else {
        while (k < line.size() && record_blanks.find(line[k]) == std::string_view::npos && line[k] != ',' &&
               line[k] != '/')
            tok += line[k++];
    }
    return trim(adjustl(tok));
}

// The commands after the "--" record, read as the part reads take them: a
// command record (its first value, blank records aside), then the values its
// keyword calls for, on as many records as they take. `command` is the text a
// command record without a value leaves standing. The count stops at the end
// of the file, or at a record in a command's place that holds no command,
// whose text `stray` keeps.
struct CommandCount {
    int commands = 0;
    bool stray_found = false;
    std::string stray;
};

CommandCount count_commands(int unit, std::string command) {
    CommandCount c;
    std::string line;
    for (;;) {
        const ReadAhead at = values_ahead(unit, 1);
        if (at.past_end || at.records.empty()) return c;  // no command left
        read_free(unit, InItem::text(command, command_length));
        const Curve curve = curve_of(command);
        if (curve == Curve::none) {
            c.stray_found = true;
            c.stray = trim(adjustl(command));
            return c;
        }
        const ReadAhead values = values_ahead(unit, curve == Curve::line || curve == Curve::exp ? 1 : 2);
        if (values.past_end || values.records.empty()) return c;
        for (std::size_t k = 0; k < values.records.size(); ++k) read_line(unit, line);
        ++c.commands;
    }
}

// The first part record, record 13, must give a length and a volume count;
// one that gives text is most likely a tenth comment record.
void refuse_comment_as_first_part(int unit) {
    const ReadAhead first = values_ahead(unit, 2);
    if (first.records.empty()) return;  // the read reports the end of the file or its failure
    double L = 0.0;
    int N = 0;
    const bool reads = (first.values[0].empty() || free_real_text(first.values[0], L)) &&
                       (first.values[1].empty() || free_int_text(first.values[1], N));
    if (reads) return;
    const std::size_t k = first_held(first);
    stop_run("read_contour: record " + int_text(13 + static_cast<int>(k)) + " holds \"" +
             without_blanks(first.records[k]) +
             "\", which does not read as the first part's length and number of volumes; records 4 to 12 are the "
             "nine comment records, and the part records follow them");
}

// Records 4 to 12 of the metric mirror: the comment block of a contour file.
void write_mirror_comment(int record) {
    const std::string colons = " " + std::string(67, ':');
    switch (record) {
        case 4:
        case 12:
            write_fmt(lu_mirror, "(A)", colons);
            break;
        case 5:
            write_fmt(lu_mirror, "(A,A)",
                      " :: Põe-se o comprimento de cada parte da tubeira e a quantidade resp",
                      "ectiva de volumes de controle que ela ocupa");
            break;
        case 6:
            write_fmt(lu_mirror, "(A)", " :: Após isto o contorno propriamente dito, comandos:");
            break;
        case 7:
            write_fmt(lu_mirror, "(A)", " :: 1) Line : Interpolação Linear, Argumentos: Yfinal");
            break;
        case 8:
            write_fmt(lu_mirror, "(A,A)",
                      " :: 2) arcr : Interpolação Circular, Argumentos: Yfinal, raio de arredon",
                      "damento (+ concavidade para baixo) (- concavidade para cima)");
            break;
        case 9:
            write_fmt(lu_mirror, "(A)",
                      " :: 3) arcc+ : Interpolação Circular, Argumentos: Centro em x e em y , Concavidade para baixo");
            break;
        case 10:
            write_fmt(lu_mirror, "(A)",
                      " :: 4) arcc- : Interpolação Circular, Argumentos: Centro em x e em y , Concavidade para cima");
            break;
        case 11:
            write_fmt(lu_mirror, "(A)",
                      " :: 5) exp   : Interpolação Exponencial (y=k*exp(cx)), Argumentos: c e k ");
            break;
        default:
            break;
    }
}

// Lengths shown in inches, as the user gave them.
double in_inches(double v) { return v * 1000.0 / 25.4; }

// A length of the contour file in its own unit: `v` as read, or `metres`
// converted back for a length the reader worked out.
std::string length_text(double v, bool inches) { return number_text(v) + (inches ? " in" : " m"); }
std::string shown_length(double metres, bool inches) {
    return length_text(inches ? in_inches(metres) : metres, inches);
}
std::string point_text(double x, double y, bool inches) {
    return "(" + number_text(inches ? in_inches(x) : x) + ", " + number_text(inches ? in_inches(y) : y) +
           (inches ? ") in" : ") m");
}

// Coordinates rounded in the file, centres worked out by hand to a dozen
// digits and abscissae summed part by part miss a point by far less than a
// billionth of the coordinates involved; that much is forgiven.
double rounding_slack(std::initializer_list<double> coordinates) {
    double largest = std::abs(*coordinates.begin());
    for (double c : coordinates)
        if (largest < std::abs(c)) largest = std::abs(c);
    return 1e-9 * largest;
}

// The wall of a completed part must be a curve y(x) above the axis from the
// part's start (x1, y1) to its end (x2, y2): an arc whose circle reaches the
// end and whose branch passes through both end points, a radius above 0 at the
// end and, for an arc concave upwards, at its lowest point, and finite
// coefficients. `keyword` is the command as the user wrote it (an arc too
// short for its chord has become a line by now).
void check_part(int p, const std::string& keyword, const std::string& command, bool inches, double x1, double y1,
                double x2, double y2, double r, double c1, double c2) {
    const auto part = [&] { return "read_contour: part " + int_text(p) + " (" + keyword + ")"; };
    const Curve curve = curve_of(command);
    const bool arc = curve == Curve::arcr || curve == Curve::arc_upper || curve == Curve::arc_lower;
    // An arc's end may miss its circle's vertical tangent by the rounding slack.
    const double slack = rounding_slack({x2, c1, c2, r});
    const auto half = [](bool upper) {
        return std::string(upper ? "upper" : "lower") + " half of the circle, so ";
    };

    if (curve == Curve::arc_upper || curve == Curve::arc_lower) {
        if (std::abs(x2 - c1) - std::abs(r) > slack)
            stop_run(part() + ": its circle of centre " + point_text(c1, c2, inches) + " through the start point " +
                     point_text(x1, y1, inches) + " has the radius " + shown_length(std::abs(r), inches) +
                     " and does not reach the part's end at x = " + shown_length(x2, inches) +
                     "; the end must lie no farther from the centre along x than the radius");
        const bool upper = curve == Curve::arc_upper;
        if (upper ? y1 < c2 - slack : y1 > c2 + slack)
            stop_run(part() + ": its start point " + point_text(x1, y1, inches) + " lies " +
                     (upper ? "below" : "above") + " the centre " + point_text(c1, c2, inches) + "; " + keyword +
                     " is the " + half(upper) + "the start point must lie " + (upper ? "at or above" : "at or below") +
                     " the centre");
    }

    if (!(y2 > 0.0))
        stop_run(part() + " ends at a wall radius of " + shown_length(y2, inches) +
                 "; the wall must stay above the axis (radius above 0)");

    if (!(std::isfinite(c1) && std::isfinite(c2) && std::isfinite(y2) && (!arc || std::isfinite(r)))) {
        const char* names[2] = {"arc(cx) = ", "arc(cy) = "};
        if (curve == Curve::line) names[0] = "a = ", names[1] = "b = ";
        if (curve == Curve::exp) names[0] = "c = ", names[1] = "k = ";
        stop_run(part() + ": its curve from " + point_text(x1, y1, inches) + " to " + point_text(x2, y2, inches) +
                 " lies outside double precision (" + names[0] + number_text(c1) + ", " + names[1] +
                 number_text(c2) + "); the curve needs finite coefficients");
    }

    if (curve == Curve::arcr) {
        const bool upper = r > 0.0;
        const bool start_off = upper ? y1 < c2 - slack : y1 > c2 + slack;
        const bool end_off = upper ? y2 < c2 - slack : y2 > c2 + slack;
        if (start_off || end_off)
            stop_run(part() + ": its " +
                     (start_off ? "start point " + point_text(x1, y1, inches)
                                : "end point " + point_text(x2, y2, inches)) +
                     " lies " + (upper ? "below" : "above") + " the centre " + point_text(c1, c2, inches) +
                     " of its arc of radius " + shown_length(r, inches) + "; an arc with r " + (upper ? ">" : "<") +
                     " 0 is the " + half(upper) + "both end points must lie " +
                     (upper ? "at or above" : "at or below") + " the centre");
    }

    if (arc && r < 0.0 && c1 > x1 && c1 < x2 && !(c2 + r > 0.0))
        stop_run(part() + " dips to a wall radius of " + shown_length(c2 + r, inches) + " at x = " +
                 shown_length(c1, inches) + "; the wall must stay above the axis (radius above 0)");
}

// Every wall point of part p, once its curve has passed check_part, is finite
// and above the axis; this keeps any rounding the checks did not foresee out
// of the boundary-point file.
void check_wall_point(int p, const std::string& keyword, bool inches, double x, double y) {
    if (!(y > 0.0 && std::isfinite(y)))
        stop_run("read_contour: part " + int_text(p) + " (" + keyword + "): the wall radius at x = " +
                 shown_length(x, inches) + " is " + shown_length(y, inches) +
                 "; the wall must stay above the axis (radius above 0)");
}

// The lowest point of a completed part's curve between its ends: an arc
// concave upwards whose centre lies within the part bottoms out below its
// centre; any other curve is lowest at one of its ends (the start of equal ones).
void part_lowest(const std::string& command, double x1, double y1, double x2, double y2, double r, double c1,
                 double c2, double& x, double& y) {
    const Curve curve = curve_of(command);
    const bool arc = curve == Curve::arcr || curve == Curve::arc_upper || curve == Curve::arc_lower;
    if (arc && r < 0.0 && c1 > x1 && c1 < x2) {
        x = c1;
        y = c2 + r;
    } else if (y2 < y1) {
        x = x2;
        y = y2;
    } else {
        x = x1;
        y = y1;
    }
}

// The part whose span holds the abscissa x (the first of two that meet there).
int part_at(const ContourState& s, double x) {
    for (std::size_t p = 0; p < s.parts.size(); ++p)
        if (x <= s.parts[p].x2) return static_cast<int>(p) + 1;
    return static_cast<int>(s.parts.size());
}

// The lowest of parts first..last of the contour (the first of equal ones).
int lowest_part(const ContourState& s, int first, int last) {
    int low = 0;
    for (int p = first; p <= last; ++p)
        if (low == 0 || s.parts[p - 1].low_y < s.parts[low - 1].low_y) low = p;
    return low;
}

// Where the reader took the throat, for the messages of its checks.
std::string throat_text(const ContourState& s) {
    return "the throat at the start of part " + int_text(s.throat_part) + " (radius " +
           shown_length(s.throat_y, s.inches) + " at x = " + shown_length(s.throat_x, s.inches) +
           ", the first part from the second on that does not narrow)";
}

// A wall radius below the throat's, with as many digits (15 to 17) as it
// takes to tell the two apart.
std::string radius_below_throat(const ContourState& s, double y) {
    const auto text = [&s](double v, int digits) {
        char t[40];
        std::snprintf(t, sizeof t, "%.*g", digits, s.inches ? in_inches(v) : v);
        return std::string(t);
    };
    int digits = 15;
    while (digits < 17 && y != s.throat_y && text(y, digits) == text(s.throat_y, digits)) ++digits;
    return digits == 15 ? shown_length(y, s.inches) : text(y, digits) + (s.inches ? " in" : " m");
}

// How to mend a contour whose lowest point lies on part `low` and not at the
// throat: the throat must start a part at that point.
std::string mend_text(const ContourState& s, int low) {
    const ContourState::Part& q = s.parts[static_cast<std::size_t>(low - 1)];
    const std::string at = shown_length(q.low_x, s.inches);
    // An arc's centre typed at the part's end lies on it but for the rounding
    // of the lengths' sum: such a part already ends at its lowest point.
    // The gap is the rounding slack of the part's abscissae: 1e-9 * |x2|, x2
    // being the larger of the two.
    const double end_gap = rounding_slack({q.x1, q.x2});
    if (q.low_x > q.x1 + end_gap && q.low_x < q.x2 - end_gap) {
        // The throat is the first part from the second on that does not
        // narrow: one before the lowest point would stay the throat.
        const std::string before =
            s.throat_part >= 2 && s.throat_part < low
                ? ", and let every part from the second up to that point narrow, since the throat is taken at the "
                  "first part from the second on that does not (now part " + int_text(s.throat_part) + ")"
                : "";
        return "end part " + int_text(low) + " at its lowest point, x = " + at +
               ", so that the throat starts a part there" + before;
    }
    if (q.low_x >= q.x2 - end_gap && low < static_cast<int>(s.parts.size()))
        return "the throat must start part " + int_text(low + 1) + ", at the wall's lowest point, x = " + at +
               "; a part before it that keeps its radius is taken as the throat";
    return "the throat must be the narrowest section of the nozzle";
}

}  // namespace

ContourState& contour_state() { return state; }

void reset_contour_state() { state = ContourState{}; }

void line_coefficients(double x1, double y1, double x2, double y2, double& a, double& b) {
    a = (y1 - y2) / (x1 - x2);
    b = y1 - a * x1;
}

void arc_centre(double x1, double y1, double x2, double y2, double r, double& cx, double& cy) {
    const double d = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    const double D = r * r - (d / 2.0) * (d / 2.0);
    if (D < 0.0) return;
    const double h = std::sqrt(D);
    const double xm = (x1 + x2) / 2.0;
    const double ym = (y1 + y2) / 2.0;
    if (r > 0.0) {
        cx = xm + (y2 - y1) * h / d;
        cy = ym - (x2 - x1) * h / d;
    } else if (r < 0.0) {
        cx = xm - (y2 - y1) * h / d;
        cy = ym + (x2 - x1) * h / d;
    }
}

void contour_command(int sistema, std::string& command, double x1, double y1, double x2, double& y2,
                     double& r, double& c1, double& c2) {
    if (sistema == 1) {
        y2 *= inch;
        r *= inch;
        c1 *= inch;
        c2 *= inch;
    }

    const Curve curve = curve_of(command);
    switch (curve) {
        case Curve::line:
            line_coefficients(x1, y1, x2, y2, c1, c2);
            break;
        case Curve::arcr: {
            // A radius shorter than half the chord cannot join the end points.
            const double d = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
            const double D = r * r - (d / 2.0) * (d / 2.0);
            if (D >= 0.0) {
                arc_centre(x1, y1, x2, y2, r, c1, c2);
            } else {
                write_free(CONSOLE_OUT, "ERRO - ARCO DE ARREDONDAMENTO INVALIDO !!!! - PASSANDO PARA RETA ...");
                command = fixed_text("line", command_length);
                line_coefficients(x1, y1, x2, y2, c1, c2);
            }
            break;
        }
        case Curve::arc_upper:
        case Curve::arc_lower: {
            // The circle of centre (c1, c2) through the start point gives the
            // end radius; an end a rounding past its vertical tangent is taken there.
            double R = std::sqrt((x1 - c1) * (x1 - c1) + (y1 - c2) * (y1 - c2));
            if (curve == Curve::arc_lower) R = -R;
            r = R;
            y2 = c2 + R * std::sin(std::acos(std::clamp((x2 - c1) / R, -1.0, 1.0)));
            break;
        }
        case Curve::exp: {
            const double k = std::exp((x1 * std::log(y2) - x2 * std::log(y1)) / (x1 - x2));
            const double c = (std::log(y2) - std::log(k)) / x2;
            c1 = c;
            c2 = k;
            break;
        }
        case Curve::none:
            break;
    }

    // The part's block of the geometry listing: the keyword after any change
    // to a line, then its quantities in the user's units.
    const Curve shown = curve_of(command);
    write_fmt(lu_geometry, "(/,A,A)", "comando = ", trim(adjustl(command)));
    if (sistema != 1) {
        write_free(lu_geometry, "x1 = ", x1);
        write_free(lu_geometry, "x2 = ", x2);
        write_free(lu_geometry, "y1 = ", y1);
        write_free(lu_geometry, "y2 = ", y2);
        write_free(lu_geometry, "r = ", r);
        if (shown == Curve::line) {
            write_free(lu_geometry, "a = ", c1);
            write_free(lu_geometry, "b = ", c2);
        } else if (shown == Curve::exp) {
            write_free(lu_geometry, "c = ", c1);
            write_free(lu_geometry, "k = ", c2);
        } else if (shown != Curve::none) {
            write_free(lu_geometry, "arc(cx) = ", c1);
            write_free(lu_geometry, "arc(cy) = ", c2);
        }
    } else {
        write_free(lu_geometry, "x1 = ", in_inches(x1));
        write_free(lu_geometry, "x2 = ", in_inches(x2));
        write_free(lu_geometry, "y1 = ", in_inches(y1));
        write_free(lu_geometry, "y2 = ", in_inches(y2));
        if (shown == Curve::line) {
            // The slope is a ratio of lengths: the same in inches as in metres.
            write_free(lu_geometry, "a = ", c1);
            write_free(lu_geometry, "b = ", in_inches(c2));
        } else {
            write_free(lu_geometry, "r = ", in_inches(r));
            if (shown == Curve::exp) {
                // c is per unit length: per inch it is c times the inch in metres.
                write_free(lu_geometry, "c = ", c1 * 25.4 / 1000.0);
                write_free(lu_geometry, "k = ", in_inches(c2));
            } else if (shown != Curve::none) {
                write_free(lu_geometry, "arc(cx) = ", in_inches(c1));
                write_free(lu_geometry, "arc(cy) = ", in_inches(c2));
            }
        }
    }
}

void contour_y(const std::string& command, double x, double c1, double c2, double r, double& y) {
    switch (curve_of(command)) {
        case Curve::line:
            y = c1 * x + c2;
            break;
        case Curve::arcr:
        case Curve::arc_upper:
        case Curve::arc_lower:
            // A column a rounding past the circle's vertical tangent lies on the tangent.
            y = c2 + r * std::sin(std::acos(std::clamp((x - c1) / r, -1.0, 1.0)));
            break;
        case Curve::exp:
            y = c2 * std::exp(c1 * x);
            break;
        case Curve::none:
            break;
    }
}

void read_contour(int coord, int nx, [[maybe_unused]] int ny, int& ig, double& Sg, double& rcg) {
    // The contour is read twice, and the boundary points are read back from
    // their file: a pipe or a device would wait for ever or read nothing back.
    require_regular_file("read_contour", contour_file,
                         "the contour is read twice, first to count its parts and commands, then to read them, so "
                         "it must be a file that can be opened again");
    require_regular_file("read_contour", boundary_file,
                         "the axis and wall points are written there and read back by the grid generator, so it "
                         "must be a file that keeps what is written to it");

    // Units, inlet radius, throat rounding radius and the nine comment records.
    // Every number of the contour must be finite.
    open_unit(lu_contour, contour_file);
    refuse_non_finite(lu_contour);
    int sistema = 0;
    read_free(lu_contour, sistema);
    const bool inches = sistema == 1;
    if (inches) {
        open_unit(lu_mirror, mirror_file);
        write_free(lu_mirror, 0, " :: Sistema de Unidades (0 = metros) (1 = polegadas)");
    }
    double R_in = 0.0;
    read_free(lu_contour, R_in);
    if (inches) write_fmt(lu_mirror, "(1P,E15.5E3,A)", R_in * inch, " :: Raio de entrada da tubeira");
    read_free(lu_contour, rcg);
    if (inches) write_fmt(lu_mirror, "(1P,E15.5E3,A)", rcg * inch, " :: Raio de arredondamento da garganta");
    // The inlet is an open section; the throat rounding radius is a length (0
    // for a sharp throat) whose ratio to the throat radius the discharge
    // coefficient takes.
    if (!(R_in > 0.0))
        stop_run("read_contour: the inlet radius of record 2 is " + length_text(R_in, inches) +
                 "; it must be above 0");
    if (rcg < 0.0)
        stop_run("read_contour: the throat rounding radius rcg of record 3 is " + length_text(rcg, inches) +
                 "; it must be 0 or more");
    for (int rec = 4; rec <= 12; ++rec) {
        read_free(lu_contour);
        if (inches) write_mirror_comment(rec);
    }

    // Count the parts: the "--" record closes the list of part records. The
    // commands that follow must match the parts one for one: a file one
    // comment record short shows one command more, its first part record
    // skipped as the ninth comment; one with a tenth comment that reads as a
    // part, or a part record too many, shows one command fewer.
    int n = -1;
    int dash_record = 12;  // record number of the "--" record
    {
        std::string line;
        int reads = 0;
        while (!read_line(lu_contour, line)) {
            ++dash_record;
            if (blank_record(line)) continue;
            ++reads;
            if (first_token(line) == "--") {
                n = reads - 1;
                break;
            }
        }
    }
    if (n < 0)
        stop_run("read_contour: no record after record 12 of ./kalnoz-input/contorno.txt is \"--\"; the part "
                 "records must be followed by a \"--\" record");
    const CommandCount counted = count_commands(lu_contour, state.command);
    const int commands = counted.commands;
    const auto reopen = [] {
        close_unit(lu_contour);
        open_unit(lu_contour, contour_file);
        refuse_non_finite(lu_contour);
        for (int rec = 1; rec <= 12; ++rec) read_free(lu_contour);
    };
    const auto refuse_count = [&] {
        stop_run("read_contour: the contour holds " + int_text(commands) + (commands == 1 ? " command" : " commands") +
                 " after its \"--\" record (record " + int_text(dash_record) + ") but " + int_text(n) +
                 (n == 1 ? " part record" : " part records") +
                 " before it; every part has one command, and records 4 to 12 must be the nine comment records, so "
                 "that the first part record is record 13");
    };
    if (commands > n) refuse_count();
    if (commands < n) {
        // A record in the place of a command that holds none is named as the
        // part read would name it; a tenth comment record that is text, as
        // the first part record.
        if (counted.stray_found)
            stop_run("read_contour: part " + int_text(commands + 1) + ": \"" + counted.stray +
                     "\" is not a contour command (line, Line, arcr, Arcr, arcc+, Arcc+, arcc-, Arcc-, exp)");
        reopen();
        refuse_comment_as_first_part(lu_contour);
        refuse_count();
    }
    if (n > 99)
        stop_run("read_contour: the \"--\" record (record " + int_text(dash_record) + ") follows " + int_text(n) +
                 " part records; a contour holds at most 99 parts");
    if (n < 2)
        stop_run("read_contour: the contour has " + int_text(n) +
                 (n == 1 ? " part" : " parts") + "; a nozzle needs at least two");
    reopen();
    refuse_comment_as_first_part(lu_contour);

    // The part table: length and base volumes of each part.
    Field L(n), dx(n);
    IntArray Np(n);
    IntArray before(n);  // base volumes of the parts before part p: N_1 + ... + N_(p-1)
    double L_tot = 0.0;
    std::int64_t N_sum = 0;  // the parts' counts may add up past 32 bits
    for (int p = 1; p <= n; ++p) {
        read_free(lu_contour, L(p), Np(p));
        if (inches) write_free(lu_mirror, L(p) * 25.4 / 1000.0, Np(p));
        if (Np(p) < 1)
            stop_run("read_contour: part " + int_text(p) + " has " + int_text(Np(p)) +
                     " volumes; every part needs at least one");
        if (!(L(p) > 0.0))
            stop_run("read_contour: part " + int_text(p) + " has a length of " + length_text(L(p), inches) +
                     "; every part needs a length above 0");
        L_tot += L(p);
        N_sum += Np(p);
    }
    // The "--" record, blank records before it skipped as the part count skips them.
    for (std::string line;;) {
        if (read_line(lu_contour, line)) {
            read_free(lu_contour);  // reports the end of the file or the failed read
            break;
        }
        if (!blank_record(line)) break;
    }
    if (inches) write_fmt(lu_mirror, "(A)", "--");

    // Refinement: every base volume becomes J >= 1 volumes, so the grid needs
    // at least as many real volumes along csi as the parts hold together.
    if (N_sum > nx - 2)
        stop_run("read_contour: nx = " + int_text(nx - 2) + " real volumes are fewer than the " + int_text(N_sum) +
                 " volumes of the contour's parts; nx must be a whole multiple of " + int_text(N_sum));
    if ((nx - 2) % N_sum != 0)
        stop_run("read_contour: nx = " + int_text(nx - 2) + " real volumes are not a whole multiple of the " +
                 int_text(N_sum) + " volumes of the contour's parts; nx must be a whole multiple of " +
                 int_text(N_sum));
    const int N_tot = static_cast<int>(N_sum);
    for (int p = 1, sum = 0; p <= n; ++p) {
        before(p) = sum;
        sum += Np(p);
    }
    const int J = static_cast<int>(static_cast<double>(nx - 2) / static_cast<double>(N_tot));
    for (int p = 1; p <= n; ++p) dx(p) = L(p) / static_cast<double>(J * Np(p));

    if (inches) {
        L_tot *= inch;
        R_in *= inch;
        rcg *= inch;
        for (int p = 1; p <= n; ++p) {
            L(p) *= inch;
            dx(p) *= inch;
        }
    }
    if (!std::isfinite(L_tot))
        stop_run("read_contour: the lengths of the contour's parts add up past the range of double precision; "
                 "the nozzle needs a finite length");

    // Axis points. The exit column sits at exactly L_tot, not at the sum of
    // the steps; with nx - 2 a whole multiple of N_tot it is column nx - 1.
    const int ncol = J * N_tot + 1;
    Field x(nx);
    x(1) = 0.0;
    for (int p = 1; p <= n; ++p) {
        for (int s = J * before(p) + 1; s <= J * (before(p) + Np(p)); ++s) {
            if (s < ncol - 1) x(s + 1) = x(s) + dx(p);
        }
    }
    x(ncol) = L_tot;
    open_unit(lu_boundary, boundary_file);
    write_free(lu_boundary, "south boundary");
    for (int i = 1; i <= ncol; ++i) write_free(lu_boundary, x(i), 0.0);

    open_unit(lu_geometry, geometry_file);
    write_free(lu_geometry, "sistema = ", sistema);
    write_free(lu_boundary, "north boundary");

    // Wall points, part by part; the first column of a part lies on its own curve.
    std::string& command = state.command;
    double& r = state.r;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = R_in, c1 = 0.0, c2 = 0.0, y = 0.0;
    std::string keyword;  // the current part's command as written
    state.parts.assign(static_cast<std::size_t>(n), ContourState::Part{});
    state.throat_part = 0;
    state.throat_x = state.throat_y = 0.0;
    state.inches = inches;
    for (int p = 1; p <= n; ++p) {
        read_free(lu_contour, InItem::text(command, command_length));
        x1 = x2;  // 0 for the first part
        y1 = y2;  // R_in for the first part
        x2 = x1 + L(p);
        if (!(x2 > x1))
            stop_run("read_contour: part " + int_text(p) + " has a length of " + shown_length(L(p), inches) +
                     ", too short to move its end past its start at x = " + shown_length(x1, inches) +
                     " in double precision; every part needs a length that does");
        if (inches) write_fmt(lu_mirror, "(A)", command);

        switch (curve_of(command)) {
            case Curve::line:
            case Curve::exp:
                read_free(lu_contour, y2);
                if (inches) write_free(lu_mirror, y2 * inch);
                break;
            case Curve::arcr:
                read_free(lu_contour, y2, r);
                if (inches) write_free(lu_mirror, y2 * inch, r * inch);
                break;
            case Curve::arc_upper:
            case Curve::arc_lower:
                read_free(lu_contour, c1, c2);
                if (inches) write_free(lu_mirror, c1 * inch, c2 * inch);
                break;
            case Curve::none:
                stop_run("read_contour: part " + int_text(p) + ": \"" + trim(adjustl(command)) +
                         "\" is not a contour command (line, Line, arcr, Arcr, arcc+, Arcc+, arcc-, Arcc-, exp)");
        }

        keyword = trim(adjustl(command));
        contour_command(sistema, command, x1, y1, x2, y2, r, c1, c2);
        check_part(p, keyword, command, inches, x1, y1, x2, y2, r, c1, c2);
        ContourState::Part& part = state.parts[static_cast<std::size_t>(p - 1)];
        part.keyword = keyword;
        part.x1 = x1;
        part.x2 = x2;
        part_lowest(command, x1, y1, x2, y2, r, c1, c2, part.low_x, part.low_y);

        // The throat: the first part from the second on that does not narrow.
        if (p >= 2 && y1 <= y2 && state.throat == 0) {
            Sg = throat_area(coord, y1);
            ig = J * before(p) + 1;
            state.throat = 1;
            state.throat_part = p;
            state.throat_x = x1;
            state.throat_y = y1;
        }

        for (int l = J * before(p) + 1; l <= J * (before(p) + Np(p)); ++l) {
            contour_y(command, x(l), c1, c2, r, y);
            check_wall_point(p, keyword, inches, x(l), y);
            write_free(lu_boundary, x(l), y);
        }
    }

    // The exit point on the last part's curve, then the closing axis record.
    contour_y(command, x(ncol), c1, c2, r, y);
    check_wall_point(n, keyword, inches, x(ncol), y);
    write_free(lu_boundary, L_tot, y);
    write_free(lu_boundary, L_tot, 0.0);

    close_unit(lu_contour);
    close_unit(lu_boundary);
    close_unit(lu_geometry);
    if (inches) close_unit(lu_mirror);

    if (state.throat == 0)
        stop_run("read_contour: no throat: no part from the second on has a start radius "
                 "not greater than its end radius");
}

void check_throat_is_narrowest(int coord, double Sg) {
    const ContourState& s = state;
    const int n = static_cast<int>(s.parts.size());
    if (s.throat_part < 2 || s.throat_part > n) return;
    // Every part, before the throat and past it, at its own lowest point, so
    // that a contour passes or fails alike on every grid. Smaller dips leave
    // the discharge coefficient within 0.1 %.
    const int low = lowest_part(s, 1, n);
    const ContourState::Part& q = s.parts[static_cast<std::size_t>(low - 1)];
    if (!(section_area(coord, q.low_y) / Sg < 1.0 - 1e-3)) return;
    stop_run("check_throat_is_narrowest: part " + int_text(low) + " (" + q.keyword + ") falls to a wall radius of " +
             radius_below_throat(s, q.low_y) + " at x = " + shown_length(q.low_x, s.inches) +
             ", a section more than 0.1 % below that of " + throat_text(s) +
             "; the discharge coefficient and the one-dimensional references would describe a section that is not "
             "the throat: " + mend_text(s, low));
}

void check_sections_past_throat(int nx, int ny, int coord, int ig, double Sg, const Field& X, const Field& Y,
                                const Field& rcorner, const Field& rn) {
    const ContourState& s = state;
    if (s.throat_part < 2) return;
    // The sections of the supersonic branch as the one-dimensional start forms
    // their area ratios: the centres past the throat column, whose state
    // starts the march, then the exit face, whose state gives the reference
    // thrusts. A ratio that the start takes as sonic passes. (An interior
    // face's start value is replaced by the first iteration's face velocities.)
    int worst = 0;
    bool worst_face = false;
    double worst_ratio = 1.0;
    for (int i = 2; i <= nx - 1; ++i) {
        if (!supersonic_column(i, ig)) continue;
        const double ratio = centre_section(nx, ny, coord, i, rn, Y) / Sg;
        if (ratio < worst_ratio && !sonic_area_ratio(ratio)) {
            worst = i;
            worst_ratio = ratio;
        }
    }
    const int e = exit_face(nx);
    const double exit_ratio = face_section(nx, ny, coord, e, rcorner, Y) / Sg;
    if (supersonic_column(e, ig) && exit_ratio < worst_ratio && !sonic_area_ratio(exit_ratio)) {
        worst = e;
        worst_face = true;
        worst_ratio = exit_ratio;
    }
    if (worst == 0) return;
    const int w = npij(nx, worst, ny - 1);
    const double x = worst_face ? X(w) : 0.5 * (X(w - 1) + X(w));
    const double y = worst_face ? Y(w) : 0.5 * (Y(w - 1) + Y(w));
    const int p = part_at(s, x);
    stop_run("check_sections_past_throat: past " + throat_text(s) + ", the wall of part " + int_text(p) + " (" +
             s.parts[static_cast<std::size_t>(p - 1)].keyword + ") comes to a radius of " +
             radius_below_throat(s, y) + " at x = " + shown_length(x, s.inches) +
             ", where its section falls below the throat's by " + number_text(1.0 - worst_ratio) +
             " of it and the supersonic one-dimensional start has no Mach number: " +
             mend_text(s, lowest_part(s, 1, static_cast<int>(s.parts.size()))));
}

}  // namespace kalnoz
