// The grid generator: boundary points from the contour reader, interior
// corner points by one of three distributions across the nozzle.
#include "geometry/grid.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "common/failures.hpp"
#include "common/free_input.hpp"
#include "common/free_output.hpp"
#include "common/texts.hpp"
#include "common/units.hpp"

namespace kalnoz {

namespace {

constexpr int lu_boundary = 10;
constexpr int lu_ratio = 1;
const char* const boundary_file = "./kalnoz-input/gridboundary.dat";
const char* const ratio_file = "./kalnoz-input/razao_pg_base.txt";

// x^n for n >= 0 by repeated squaring (the product order fixes the rounding).
double ipow(double x, int n) {
    double p = 1.0;
    unsigned u = static_cast<unsigned>(n);
    while (u != 0) {
        if (u & 1u) p *= x;
        u >>= 1;
        if (u != 0) x *= x;
    }
    return p;
}

// The stretched kinds need every column to rise from the axis to the wall.
void require_positive_heights(int kg, int nx, int ny, const Field& Y) {
    for (int i = 1; i <= nx - 1; ++i) {
        const double h = Y(npij(nx, i, ny - 1)) - Y(npij(nx, i, 1));
        if (!(h > 0.0))
            stop_run("set_grid: column " + int_text(i) + " has its wall point not above its axis point; kg = " +
                     int_text(kg) + " needs a positive height in every column");
    }
}

void require_positive_a1(int kg, double a1) {
    if (!(a1 > 0.0)) stop_run("set_grid: kg = " + int_text(kg) + " needs a first step a1 > 0 at the wall");
}

// A first step a1 at the wall as high as the column leaves nothing for the
// intervals below it: the progression's ratio turns negative, the power law's
// exponent 0 or negative (rows on or below the axis).
void require_a1_below_heights(int kg, int nx, int ny, double a1, const Field& Y) {
    for (int i = 1; i <= nx - 1; ++i) {
        const double h = Y(npij(nx, i, ny - 1)) - Y(npij(nx, i, 1));
        if (!(h > a1))
            stop_run("set_grid: column " + int_text(i) + " is " + number_text(h) +
                     " m high, not above a1 = " + number_text(a1) + " m; kg = " + int_text(kg) +
                     " needs every column higher than its first step a1");
    }
}

// The first cell of column i, counted from the wall (1 for the cell next to
// it), whose height is not above 0 m or not a number; 0 when every cell of the
// column has a height.
int flat_cell(int nx, int ny, int i, const Field& Y) {
    for (int j = ny - 2; j >= 1; --j) {
        const double d = Y(npij(nx, i, j + 1)) - Y(npij(nx, i, j));
        if (!(d > 0.0)) return ny - 1 - j;
    }
    return 0;
}

// "column i, h m high, a cell d m high (cell k of its N, counted from the wall)"; a
// height that is not a number (a ratio of 1 spread over the grid: 0/0) is no defined height.
std::string flat_cell_text(int nx, int ny, int i, int k, const Field& Y) {
    const int j = ny - 1 - k;
    const double h = Y(npij(nx, i, ny - 1)) - Y(npij(nx, i, 1));
    const double d = Y(npij(nx, i, j + 1)) - Y(npij(nx, i, j));
    return "column " + int_text(i) + ", " + number_text(h) + " m high, " +
           (std::isnan(d) ? std::string("a cell of no defined height") : "a cell " + number_text(d) + " m high") +
           " (cell " + int_text(k) + " of its " + int_text(ny - 2) + ", counted from the wall)";
}

// Every cell that the first step a1 gives must have a height: an a1 that
// rounds to nothing beside a column's ordinates leaves cells of none.
void require_cell_heights(int kg, int nx, int ny, double a1, int i, const Field& Y) {
    const int k = flat_cell(nx, ny, i, Y);
    if (k != 0)
        stop_run("set_grid: kg = " + int_text(kg) + " with a1 = " + number_text(a1) + " m gives " +
                 flat_cell_text(nx, ny, i, k, Y) + ": the step there rounds to nothing beside the column's "
                 "ordinates; kg = " + int_text(kg) + " needs an a1 that gives every cell a height above 0");
}

}  // namespace

void set_grid(int kg, int nx, int ny, double a1, Field& X, Field& Y) {
    open_unit(lu_boundary, boundary_file);
    read_free(lu_boundary);  // "south boundary"
    for (int i = 1; i <= nx - 1; ++i) {
        const int np = npij(nx, i, 1);
        read_free(lu_boundary, X(np), Y(np));
    }
    read_free(lu_boundary);  // "north boundary"
    for (int i = 1; i <= nx - 1; ++i) {
        const int np = npij(nx, i, ny - 1);
        read_free(lu_boundary, X(np), Y(np));
    }
    close_unit(lu_boundary);

    switch (kg) {
        case 1:
            set_grid_uniform(nx, ny, X, Y);
            break;
        case 2:
            set_grid_pg(a1, nx, ny, X, Y);
            break;
        case 3:
            set_grid_power_law(a1, nx, ny, X, Y);
            break;
        default:
            stop_run("set_grid: Type of grid unknown");
    }
}

void set_grid_uniform(int nx, int ny, Field& X, Field& Y) {
    const double N = ny - 2;
    for (int i = 1; i <= nx - 1; ++i) {
        const int A = npij(nx, i, 1);
        const int W = npij(nx, i, ny - 1);
        const double dX = (X(W) - X(A)) / N;
        const double dY = (Y(W) - Y(A)) / N;
        for (int j = 2; j <= ny - 2; ++j) {
            X(npij(nx, i, j)) = X(npij(nx, i, j - 1)) + dX;
            Y(npij(nx, i, j)) = Y(npij(nx, i, j - 1)) + dY;
        }
    }
}

void set_grid_power_law(double a1, int nx, int ny, Field& X, Field& Y) {
    // The exponent divides by ln N: a single interval has no power law.
    if (ny - 2 < 2)
        stop_run("set_grid: kg = 3 needs ny >= 2 real volumes (its exponent divides by ln ny); this grid has ny = " +
                 int_text(ny - 2));
    require_positive_a1(3, a1);
    require_positive_heights(3, nx, ny, Y);
    require_a1_below_heights(3, nx, ny, a1, Y);
    const double N = ny - 2;
    for (int i = 1; i <= nx - 1; ++i) {
        const int A = npij(nx, i, 1);
        const int W = npij(nx, i, ny - 1);
        const double h = Y(W) - Y(A);
        const double dX = (X(W) - X(A)) / N;
        // The exponent that makes the interval next to the wall equal to a1.
        const double e = std::log(h / a1) / std::log(N);
        for (int j = 2; j <= ny - 2; ++j) {
            X(npij(nx, i, j)) = X(npij(nx, i, j - 1)) + dX;
            Y(npij(nx, i, j)) = Y(A) + h * (1.0 - std::pow(static_cast<double>(ny - 1 - j) / N, e));
        }
        require_cell_heights(3, nx, ny, a1, i, Y);
    }
}

void set_grid_pg(double a1, int nx, int ny, Field& X, Field& Y) {
    const int N = ny - 2;
    const bool base = ny == 52;
    const bool refined = !base && nx >= 59 && ny >= 53;
    if (!base && !refined)
        stop_run("set_grid: kg = 2 needs ny = 50 real volumes (base grid), or nx >= 57 and ny >= 51 real "
                 "volumes (refined grid); this grid has nx = " + int_text(nx - 2) + ", ny = " + int_text(ny - 2));
    if (base) require_positive_a1(2, a1);
    require_positive_heights(2, nx, ny, Y);
    if (base) require_a1_below_heights(2, nx, ny, a1, Y);

    // A refined grid reads the ratios to the end of the file, to be sure that
    // they are those of a base run of its own columns.
    if (refined)
        require_regular_file("set_grid", ratio_file,
                             "a refined grid reads the ratios of a base run from it and then looks to its end, so "
                             "it must be a file that holds them");

    // A base grid writes its ratios once every column has passed its checks,
    // so that a refused run leaves the ratios of an earlier one as they were.
    std::vector<double> base_ratios;
    if (refined) open_unit(lu_ratio, ratio_file);
    std::size_t record = 0;  // records of the ratio file read so far
    for (int i = 1; i <= nx - 1; ++i) {
        const int A = npij(nx, i, 1);
        const int W = npij(nx, i, ny - 1);
        const double h = Y(W) - Y(A);
        double q = 0.0, s = 0.0, q_b = 0.0;
        if (base) {
            GetPGRatio(50, h / a1, q);
            base_ratios.push_back(q);
            s = a1;
        } else {
            // The base column's ratio spread over N intervals instead of 50,
            // the first step chosen so that they still add up to h.
            record += values_ahead(lu_ratio, 1).records.size();  // blank records before the ratio's own
            read_free(lu_ratio, q_b);
            if (!(q_b > 0.0))
                stop_run("set_grid: ratio " + int_text(i) + " of ./kalnoz-input/razao_pg_base.txt is not positive");
            const double e = static_cast<double>(50.0f / static_cast<float>(N));
            q = std::pow(q_b, e);
            s = h * (q - 1.0) / (ipow(q, N) - 1.0);
        }
        for (int j = ny - 2; j >= 2; --j) {
            const int m = ny - 2 - j;
            X(npij(nx, i, j)) = X(npij(nx, i, j + 1));
            Y(npij(nx, i, j)) = Y(npij(nx, i, j + 1)) - s * ipow(q, m);
        }
        if (base) {
            require_cell_heights(2, nx, ny, a1, i, Y);
        } else if (const int k = flat_cell(nx, ny, i, Y); k != 0) {
            // A base run's ratio gives every cell of a base column a height,
            // and so of the refined one on any finer grid that it serves.
            stop_run("set_grid: ratio " + int_text(i) + " of ./kalnoz-input/razao_pg_base.txt (record " +
                     int_text(static_cast<long long>(record)) + ") is " + number_text(q_b) + ", which gives " +
                     flat_cell_text(nx, ny, i, k, Y) + " on this grid of ny = " + int_text(ny - 2) +
                     "; the ratios must be those that a base run (kg = 2, ny = 50) of the same contour and nx "
                     "writes, which give every cell a height above 0");
        }
    }
    if (refined) {
        // A base run writes one ratio per column and nothing after them: a
        // ratio more is one of another grid, or a ratio split over two records.
        const ReadAhead after = values_ahead(lu_ratio, 1);
        double v = 0.0;
        if (!after.past_end && !after.records.empty() && !after.values[0].empty() &&
            free_real_text(after.values[0], v))
            stop_run("set_grid: ./kalnoz-input/razao_pg_base.txt holds a ratio more than the " + int_text(nx - 1) +
                     " columns of this grid (nx = " + int_text(nx - 2) + "): record " +
                     int_text(static_cast<long long>(record + after.records.size())) + " holds \"" +
                     after.values[0] + "\"; a base run (kg = 2, ny = 50) of the same contour and nx writes one "
                     "ratio per column, one to a record, and nothing after them");
    } else {
        open_unit(lu_ratio, ratio_file);
        for (const double q : base_ratios) write_free(lu_ratio, q);
    }
    close_unit(lu_ratio);
}

void GetPGRatio(int N, double v, double& q) {
    // q = 1 always solves f = 0; the start picks the other root.
    q = N > v ? 0.5 : 2.0;
    for (int pass = 1;; ++pass) {
        const double f = (ipow(q, N) - 1.0) + (1.0 - q) * v;
        const double fp = N * ipow(q, N - 1) - v;
        const double q_new = q - f / fp;
        if (std::abs(q_new - q) < 1e-15) {
            q = q_new;
            return;
        }
        if (pass == 10001) stop_run("GetPGRatio: Maximum number of iteractions was exceeded.");
        q = q_new;
    }
}

}  // namespace kalnoz
