// The grid generator: boundary points from the contour reader, interior
// corner points by one of three distributions across the nozzle.
#include "geometry/grid.hpp"

#include <cmath>
#include <string>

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

    open_unit(lu_ratio, ratio_file);
    for (int i = 1; i <= nx - 1; ++i) {
        const int A = npij(nx, i, 1);
        const int W = npij(nx, i, ny - 1);
        const double h = Y(W) - Y(A);
        double q = 0.0, s = 0.0;
        if (base) {
            GetPGRatio(50, h / a1, q);
            write_free(lu_ratio, q);
            s = a1;
        } else {
            // The base column's ratio spread over N intervals instead of 50,
            // the first step chosen so that they still add up to h.
            double q_b = 0.0;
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
