#include "results/performance.hpp"

#include <algorithm>
#include <limits>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/failures.hpp"
#include "common/fmt_output.hpp"
#include "common/free_input.hpp"
#include "common/section.hpp"
#include "common/texts.hpp"
#include "common/units.hpp"
#include "control/input.hpp"
#include "results/fictitious_nodes.hpp"

namespace kalnoz {

namespace {

constexpr const char* block_q1d =
    "(/,TR1,'*** Analytic solution of the Q1D isentropic flow ***',/,/,"
    "1P,E25.15,' = fm1D:  mass flow rate (kg/s)',/,"
    "1P,E25.15,' = Fd1D:  dynamic thrust (N)',/,"
    "1P,E25.15,' = Fp1D:  dynamic thrust at sea level (p = 101325 Pa) (N)',/,"
    "1P,E25.15,' = Fpv1D: thrust of pressure in the vacuum (N)',/,"
    "1P,E25.15,' = F1D:   total thrust at sea level (N)',/,"
    "1P,E25.15,' = Fv1D:  total thrust in the vacuum (N)',/,"
    "1P,E25.15,' = Fo:    standard thrust (N)',/,"
    "1P,E25.15,' = CF1D:  thrust coefficient at sea level (dimensionless)',/,"
    "1P,E25.15,' = CFv1D: thrust coefficient in the vacuum (dimensionless)',/,"
    "1P,E25.15,' = ce1D:  characteristic velocity (m/s)',/,"
    "1P,E25.15,' = c1D:   velocity of efective ejection at the sea level (m/s)',/,"
    "1P,E25.15,' = cv1D:  velocity of efective ejection in the vacuum (m/s)',/,"
    "1P,E25.15,' = Is1D:  specific impulse at sea level (s)',/,"
    "1P,E25.15,' = Isv1D: specific impulse in the vacuum (s)')";

constexpr const char* block_kliegel_levine =
    "(/,TR1,'*** Analytic solution 2D ***',/,/,"
    "1P,E25.15,' = CdKL: discharge coefficient of Kliegel and Levine (dimensionless)')";

constexpr const char* block_2d =
    "(/,TR1,'*** Numeric solution 2D ***',/,/,"
    "1P,E25.15,' = fme: mass flow rate (kg/s)',/,"
    "1P,E25.15,' = Fd:  dynamic thrust (N)',/,"
    "1P,E25.15,' = Fp:  thrust of pressure at sea level (p = 101325 Pa) (N)',/,"
    "1P,E25.15,' = Fpv: thrust of pressure in the vacuum (N)',/,"
    "1P,E25.15,' = F:   total thrust at sea level (N)',/,"
    "1P,E25.15,' = Fv:  total thrust in the vacuum (N)',/,"
    "1P,E25.15,' = Fo:  standard thrust (N)',/,"
    "1P,E25.15,' = CF:  thrust coefficient at sea level (dimensionless)',/,"
    "1P,E25.15,' = CFv: thrust coefficient in the vacuum (dimensionless)',/,"
    "1P,E25.15,' = ce:  characteristic velocity (m/s)',/,"
    "1P,E25.15,' = c:   velocity of efective ejection at sea level (m/s)',/,"
    "1P,E25.15,' = cv:  velocity of efective ejection in the vacuum (m/s)',/,"
    "1P,E25.15,' = Is:  specific impulse at sea level (s)',/,"
    "1P,E25.15,' = Isv: specific impulse in the vacuum (s)')";

constexpr const char* block_efficiency =
    "(/,TR1,'*** Efficiency: numerical solution 2D / analytic Q1D (dimensionless) ***',/,/,"
    "1P,E25.15,' = discharge coefficient',/,"
    "1P,E25.15,' = dynamic thrust',/,"
    "1P,E25.15,' = pressure thrust at sea level (p = 101325 Pa)',/,"
    "1P,E25.15,' = pressure thrust in the vacuum',/,"
    "1P,E25.15,' = total thrust at sea level',/,"
    "1P,E25.15,' = total thrust in the vacuum',/,"
    "1P,E25.15,' = thrust coefficient at sea level',/,"
    "1P,E25.15,' = thrust coefficient in the vacuum',/,"
    "1P,E25.15,' = characterist velocity',/,"
    "1P,E25.15,' = velocity of efective ejection at sea level',/,"
    "1P,E25.15,' = velocity of efective ejection in the vacuum',/,"
    "1P,E25.15,' = specific impulse at sea level',/,"
    "1P,E25.15,' = specific impulse at vacuum')";

constexpr const char* extrapolation_ratios =
    "(TR2,1P,E25.15,' = mean h in X (m)',/,"
    "' 1',1P,E25.15,' = discharge coefficient',/,"
    "' 2',1P,E25.15,' = dynamic thrust',/,"
    "' 3',1P,E25.15,' = pressure thrust at sea level (p = 101325 Pa)',/,"
    "' 4',1P,E25.15,' = pressure thrust in the vacuum',/,"
    "' 5',1P,E25.15,' = total thrust at sea level',/,"
    "' 6',1P,E25.15,' = total thrust in the vacuum',/,"
    "' 7',1P,E25.15,' = thrust coefficient at sea level',/,"
    "' 8',1P,E25.15,' = thrust coefficient in the vacuum',/,"
    "' 9',1P,E25.15,' = characteristic velocity',/,"
    "'10',1P,E25.15,' = velocity of efective ejection at sea level',/,"
    "'11',1P,E25.15,' = velocity of efective ejection in the vacuum',/,"
    "'12',1P,E25.15,' = specific impulse at sea level',/,"
    "'13',1P,E25.15,' = specific impulse in the vacuum')";

constexpr const char* extrapolation_tap = "(I2,1P,E25.15,' = pressao no ponto experimental ',I2,' (Pa)')";

constexpr const char* taps_file = "./kalnoz-input/pontos_experimentais.txt";

// Whether the wall interval from node x = xa to node x = xb holds the tap at
// x, both ends included.
bool holds_tap(double xa, double xb, double x) { return xa <= x && x <= xb; }

// The performance of one solution from its mass flow rate and its dynamic and
// pressure thrusts, in the order of its listing block: total thrusts at sea
// level and in the vacuum, thrust coefficients against the standard thrust
// Fo, characteristic velocity, effective ejection velocities and specific
// impulses (go, the gravitational acceleration at sea level).
struct Performance {
    double fm, Fd, Fp, Fpv, F, Fv, Fo, CF, CFv, ce, c, cv, Is, Isv;
};

Performance performance(double fm, double Fd, double Fp, double Fpv, double Fo, double go) {
    Performance s{};
    s.fm = fm;
    s.Fd = Fd;
    s.Fp = Fp;
    s.Fpv = Fpv;
    s.F = Fd + Fp;
    s.Fv = Fd + Fpv;
    s.Fo = Fo;
    s.CF = s.F / Fo;
    s.CFv = s.Fv / Fo;
    s.ce = Fo / fm;
    s.c = s.F / fm;
    s.cv = s.Fv / fm;
    s.Is = s.c / go;
    s.Isv = s.cv / go;
    return s;
}

void write_block(int lu, const char* layout, const Performance& s) {
    write_fmt(lu, layout, s.fm, s.Fd, s.Fp, s.Fpv, s.F, s.Fv, s.Fo, s.CF, s.CFv, s.ce, s.c, s.cv, s.Is, s.Isv);
}

// Ends the run on a fault of the taps file; `fault` follows the file's name.
[[noreturn]] void refuse_taps(const std::string& fault) {
    stop_run(std::string("read_taps: ") + taps_file + fault);
}

constexpr const char* tap_record = "; a tap record holds its index and its x (m)";

// The run reads the file at start-up and again for the performance summary,
// and each read is looked at first and the unit put back where it was.
constexpr const char* read_twice =
    "the run reads it at start-up and again after the last iteration, and positions it to look ahead of each read";

// The fault's opening words for record `at`, which holds `record`.
std::string record_holds(int at, std::string_view record) {
    return ": record " + int_text(at) + " holds \"" + shown_record(record) + "\", ";
}

// A look-ahead that read no record and did not meet the end of the file,
// where the read after it worked: the unit could not be positioned.
[[noreturn]] void refuse_unpositioned() {
    refuse_taps(std::string(" could not be positioned to look ahead of a read; ") + read_twice);
}

// The taps file as read so far. Each read is looked at first, without moving
// the unit, for the records it takes.
struct TapList {
    int n = 0;                                 // the count of taps, whose record ends the list
    int rec = 0;                               // records read so far, blank ones included
    int heading_at = 0;                        // the heading's record
    ReadAhead heading;                         // the heading, as a tap's read would take it
    std::array<int, max_taps + 1> given_at{};  // the record that gives each tap, 0 for none yet
    std::string found;                         // the indices read so far, in their order
    int found_count = 0;
    // The tap reads whose x came from a record after the one of their index,
    // which held that one value, in the order of the file.
    struct SplitRead {
        int k;               // the tap read
        int index_at;        // the record of its index
        std::string index;   // what that record holds
        int x_at;            // the record its x came from
        std::string x_from;  // what that record holds
        std::string x;       // the text of the x read
    };
    std::vector<SplitRead> split;
};

std::string announced(int n) {
    return " announces " + int_text(n) + (n == 1 ? " experimental point" : " experimental points");
}

void read_count(int lt, TapList& list) {
    const ReadAhead count = values_ahead(lt, 1);
    read_free(lt, list.n);
    if (count.records.empty()) refuse_unpositioned();
    const std::size_t first = first_held(count);
    if (count.values[0].empty()) {
        refuse_taps(record_holds(static_cast<int>(first) + 1, count.records[first]) +
                    "which gives no count of experimental points; the file begins with their number, 1..20");
    }
    list.rec = static_cast<int>(count.records.size());
    if (list.n < 1 || list.n > max_taps) refuse_taps(announced(list.n) + "; their number must lie in 1..20");
}

void skip_heading(int lt, TapList& list) {
    list.heading_at = list.rec + 1;
    list.heading = values_ahead(lt, 2);
    read_free(lt);
    list.rec = list.heading_at;
}

// A list that fails while its heading record reads as the record of a tap it
// lacks has most likely lost its heading: the first tap record was skipped in
// its place.
void refuse_lost_heading(const TapList& list) {
    const ReadAhead& h = list.heading;
    int k = 0;
    double x = 0.0;
    // The read of a tap's x refuses not-a-number and the infinities.
    if (h.records.size() != 1 || !free_int_text(h.values[0], k) || !free_real_text(h.values[1], x) ||
        !std::isfinite(x))
        return;
    if (k < 1 || k > list.n || list.given_at[k] != 0) return;
    refuse_taps(record_holds(list.heading_at, h.records[0]) + "which is skipped as the heading but reads as the " +
                "record of point " + int_text(k) +
                ", given by no other record; put a heading record between the count and the tap records");
}

// A list that fails after a tap's index stood alone on its record, while the
// record its read took the x from begins with the index of a tap the list
// lacks, has most likely lost that tap's x: the read went on into the record
// of the next tap.
void refuse_split_read(const TapList& list) {
    for (const TapList::SplitRead& s : list.split) {
        int m = 0;
        if (!free_int_text(s.x, m) || m < 1 || m > list.n || list.given_at[m] != 0) continue;
        const std::string next =
            s.x_at == s.index_at + 1 ? "the next record, record " : "the next record that holds a value, record ";
        refuse_taps(": record " + int_text(s.index_at) + " holds \"" + s.index +
                    "\", one value, so the read of point " + int_text(s.k) + " took its x from " + next +
                    int_text(s.x_at) + ", which holds \"" + s.x_from + "\" and so is not read as the record of point " +
                    int_text(m) + tap_record);
    }
}

// Records that hold nothing but blanks up to the end of the file, before
// the record of tap n.
[[noreturn]] void refuse_unended_list(const TapList& list) {
    refuse_lost_heading(list);
    refuse_split_read(list);
    const std::string held = list.found_count == 0   ? "hold no point"
                             : list.found_count == 1 ? "hold only point " + list.found
                                                     : "hold only the points " + list.found;
    refuse_taps(announced(list.n) + ", but its records " + held + " and end before the record of point " +
                int_text(list.n) + ", which ends the list");
}

// Reads the next tap record into xexp; true when it is the record of tap n.
bool read_tap(int lt, TapList& list, TapTable& xexp) {
    const ReadAhead tap = values_ahead(lt, 2);
    int k = 0;
    double x = 0.0;
    if (tap.records.empty() && !tap.past_end) {
        // A record that could not be read: the read reports why.
        read_free(lt, k, x);
        refuse_unpositioned();
    }
    if (tap.past_end && std::all_of(tap.records.begin(), tap.records.end(), blanks_and_crs_only))
        refuse_unended_list(list);
    const std::size_t first = first_held(tap);
    const int at = list.rec + static_cast<int>(first) + 1;
    const std::string what = record_holds(at, tap.records[first]);
    if (tap.past_end) {
        if (tap.values[0].empty()) refuse_taps(what + "which gives no point index" + tap_record);
        refuse_taps(what + "one value" + tap_record);
    }
    read_free(lt, k, x);
    list.rec += static_cast<int>(tap.records.size());
    if (k < 1 || k > max_taps) {
        if (tap.values[0].empty()) refuse_taps(what + "which gives no point index" + tap_record);
        refuse_taps(what + "which gives the experimental point index " + int_text(k) +
                    "; an index must lie in 1..20");
    }
    // A null x leaves x = 0, the inlet's: named at the record where the read
    // ends, its last.
    if (tap.values[1].empty()) {
        refuse_taps(record_holds(list.rec, tap.records.back()) + "which gives no x for point " + int_text(k) +
                    tap_record);
    }
    if (list.given_at[k] != 0) {
        refuse_taps(": records " + int_text(list.given_at[k]) + " and " + int_text(at) +
                    " both give experimental point " + int_text(k) + "; keep one of them");
    }
    xexp[k] = x;
    list.given_at[k] = at;
    // The read ends on the record of its x.
    if (first + 1 < tap.records.size()) {
        list.split.push_back({k, at, shown_record(tap.records[first]), list.rec, shown_record(tap.records.back()), tap.values[1]});
    }
    list.found += (list.found_count++ == 0 ? "" : ", ") + int_text(k);
    return k == list.n;
}

// Every tap up to the count needs its record: one without would be listed at
// x = 0 with the inlet's pressure.
void refuse_missing_taps(const TapList& list) {
    for (int k = 1; k <= list.n; ++k) {
        if (list.given_at[k] != 0) continue;
        refuse_lost_heading(list);
        refuse_split_read(list);
        refuse_taps(announced(list.n) + ", but no record gives point " + int_text(k) + " before the record of point " +
                    int_text(list.n) + ", which ends the list");
    }
}

}  // namespace

void write_performance(int nx, int ny, int coord, int lu, const std::string& sim_id, const Field& X, const Field& Y,
                       const Field& xp, [[maybe_unused]] const Field& yp, const Field& re, const Field& ye,
                       double Sg, double Rcag, double gamma, double pr, double go, double po, double Fpv1D,
                       double Fd1D, double fm1D, double fme, const Field& p, const Field& roe, const Field& u,
                       const Field& Uce) {

    // Quasi-one-dimensional isentropic solution; the sea-level pressure acts
    // over the whole exit section: the circle of radius Ye, or the planar
    // exit of height Ye over 2*pi of depth.
    const double Ye = Y(npij(nx, nx - 1, ny - 1));
    const double Ae = section_area(coord, Ye);
    const double Fp1D = Fpv1D - Ae * pr;
    const double Fo = po * Sg;
    const Performance q1d = performance(fm1D, Fd1D, Fp1D, Fpv1D, Fo, go);
    write_block(lu, block_q1d, q1d);

    // Discharge coefficient of Kliegel and Levine for a throat of relative
    // curvature radius Rcag.
    const double R = Rcag + 1.0;
    const double CdKL = 1.0 - ((gamma + 1.0) / (R * R)) *
                                  (1.0 / 96.0 - (8.0 * gamma - 27.0) / (2304.0 * R) +
                                   ((754.0 * gamma - 757.0) * gamma + 3633.0) / (276480.0 * (R * R)));
    write_fmt(lu, block_kliegel_levine, CdKL);

    // Thrust of the 2-D solution over the exit faces: face values at the last
    // real column, p and u at the fictitious exit nodes, which hold face values.
    double sum_d = 0.0, sum_p = 0.0, sum_pv = 0.0;
    for (int j = 2; j <= ny - 1; ++j) {
        const int np = npij(nx, nx - 1, j);
        const int npe = npij(nx, nx, j);
        sum_d += roe(np) * re(np) * Uce(np) * u(npe);
        sum_p += (p(npe) - pr) * re(np) * ye(np);
        sum_pv += p(npe) * re(np) * ye(np);
    }
    const Performance s2d = performance(fme, 2.0 * pi * sum_d, 2.0 * pi * sum_p, 2.0 * pi * sum_pv, Fo, go);
    write_block(lu, block_2d, s2d);

    // Every figure but the standard thrust, which both solutions share.
    const std::array<double, 13> ratio = {
        s2d.fm / q1d.fm, s2d.Fd / q1d.Fd, s2d.Fp / q1d.Fp, s2d.Fpv / q1d.Fpv, s2d.F / q1d.F,
        s2d.Fv / q1d.Fv, s2d.CF / q1d.CF, s2d.CFv / q1d.CFv, s2d.ce / q1d.ce, s2d.c / q1d.c,
        s2d.cv / q1d.cv, s2d.Is / q1d.Is, s2d.Isv / q1d.Isv};
    write_fmt(lu, block_efficiency, std::span<const double>(ratio));

    // Input of the error-extrapolation tool: the mean spacing along the axis,
    // the ratios, then the wall pressure at the experimental taps.
    const int lx = 12;
    open_unit(lx, out_prefix(sim_id) + ".Quelvarin_3p0");
    const double h = (X(npij(nx, nx - 1, 1)) - X(npij(nx, 1, 1))) / (nx - 2);
    write_fmt(lx, extrapolation_ratios, h, std::span<const double>(ratio));

    // The taps, read again as at start-up, and their wall pressure.
    int n = 0;
    TapTable xexp{};
    read_taps(n, xexp);
    TapTable pexp{};

    // Wall pressure interpolated linearly along the wall nodes; a later
    // matching interval overwrites an earlier one, and a tap off the wall
    // keeps 0.
    for (int k = 1; k <= n; ++k) {
        for (int i = 1; i <= nx - 1; ++i) {
            const int na = npij(nx, i, ny);
            const int nb = npij(nx, i + 1, ny);
            if (holds_tap(xp(na), xp(nb), xexp[k])) {
                pexp[k] = p(na) + (p(nb) - p(na)) / (xp(nb) - xp(na)) * (xexp[k] - xp(na));
            }
        }
    }
    for (int k = 1; k <= n; ++k) write_fmt(lx, extrapolation_tap, k + 13, pexp[k], k);
    close_unit(lx);
}

void read_taps(int& n, TapTable& xexp) {
    xexp.fill(0.0);
    const int lt = 7;
    // Checked before the open, which would wait on a FIFO for its writer.
    require_regular_file("read_taps", taps_file, read_twice);
    open_unit(lt, taps_file);
    refuse_non_finite(lt);  // a tap's position must be a finite number
    TapList list;
    read_count(lt, list);
    skip_heading(lt, list);
    while (!read_tap(lt, list, xexp)) {
    }
    close_unit(lt);
    refuse_missing_taps(list);
    n = list.n;
}

void check_taps(int nx, int ny, const Field& X) {
    int n = 0;
    TapTable xexp{};
    read_taps(n, xexp);
    // The same intervals as the interpolation scans, so that a tap passes here
    // exactly when it gets a wall pressure there.
    for (int k = 1; k <= n; ++k) {
        bool placed = false;
        for (int i = 1; i <= nx - 1; ++i) {
            if (holds_tap(wall_node_x(nx, ny, X, i), wall_node_x(nx, ny, X, i + 1), xexp[k])) placed = true;
        }
        if (placed) continue;
        stop_run(std::string("check_taps: ") + taps_file + " puts experimental point " + int_text(k) + " at x = " +
                 real_text(xexp[k]) + " m, off the nozzle wall, which runs from x = " +
                 real_text(wall_node_x(nx, ny, X, 1)) + " m at the inlet to " +
                 real_text(wall_node_x(nx, ny, X, nx)) + " m at the exit");
    }
}

void check_specific_impulses(int nx, int ny, int coord, const Field& Y, double Sg, double pr, double go, double po,
                             double Fpv1D, double Fd1D, double fm1D, const std::string& data_file, int go_record) {
    // The one-dimensional block exactly as write_performance forms it.
    const double Ye = Y(npij(nx, nx - 1, ny - 1));
    const double Ae = section_area(coord, Ye);
    const double Fp1D = Fpv1D - Ae * pr;
    const double Fo = po * Sg;
    const Performance q1d = performance(fm1D, Fd1D, Fp1D, Fpv1D, Fo, go);
    if (!std::isfinite(q1d.c) || !std::isfinite(q1d.cv)) return;
    if (std::isfinite(q1d.Is) && std::isfinite(q1d.Isv)) return;
    const bool sea_level = !std::isfinite(q1d.Is);
    // Below this go the larger velocity of ejection over go passes the largest
    // double.
    const double least = std::max(std::fabs(q1d.c), std::fabs(q1d.cv)) / std::numeric_limits<double>::max();
    stop_run("check_specific_impulses: go = " + real_text(go) + " m/s2 of record " + int_text(go_record) + " of ./kalnoz-input/" +
             trim(data_file) + " gives the one-dimensional specific impulse " +
             (sea_level ? "Is1D = c1D / go = " + real_text(q1d.Is) : "Isv1D = cv1D / go = " + real_text(q1d.Isv)) +
             " s; go must be above " + real_text(least) + " m/s2 for the specific impulses to be finite numbers");
}

}  // namespace kalnoz
