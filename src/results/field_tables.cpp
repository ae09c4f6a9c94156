#include "results/field_tables.hpp"

#include <array>
#include <limits>
#include <span>
#include <utility>

#include "common/fmt_output.hpp"
#include "common/free_output.hpp"

namespace kalnoz {

namespace {

// The three skipped positions stand over the I3 row number, and I14 matches the width of ES14.6,
// so each column index lines up with its values.
constexpr const char* header_layout = "(A4,TR3,10(I14))";
constexpr const char* row_layout = "(A4,I3,10(ES14.6))";

// Header record of a block of m columns from i0: one integer item per column.
template <std::size_t... K>
void write_header_of(int unit, int i0, std::index_sequence<K...>) {
    // The pack expands to separate arguments: i0 = 11 with three columns passes 11, 12 and 13.
    write_fmt(unit, header_layout, "i = ", (i0 + static_cast<int>(K))...);
}

// Entry M of the array writes M + 1 column indices, which turns the run-time width into a
// compile-time pack.
template <std::size_t... M>
constexpr auto header_writers(std::index_sequence<M...>) {
    return std::array<void (*)(int, int), sizeof...(M)>{
        [](int unit, int i0) { write_header_of(unit, i0, std::make_index_sequence<M + 1>{}); }...};
}

void write_header(int unit, int i0, int m) {
    static constexpr auto writers = header_writers(std::make_index_sequence<10>{});
    // m must lie in 1..10; a full block of 10 uses entry 9.
    writers[static_cast<std::size_t>(m - 1)](unit, i0);
}

// Header and rows (wall side first) of the columns i0..i0+m-1.
void write_block(int nx, int ny, int unit, const Field& f, int i0, int m) {
    write_header(unit, i0, m);
    double row[10];
    // Going down from ny puts the north boundary at the top of the table and the south at the
    // bottom.
    for (int j = ny; j >= 1; --j) {
        for (int k = 0; k < m; ++k) row[k] = f(npij(nx, i0 + k, j));
        write_fmt(unit, row_layout, "j = ", j, std::span<const double>(row, static_cast<std::size_t>(m)));
    }
}

}  // namespace

// Prints the table of f in column blocks, then searches the whole node array, fictitious nodes
// included, for the extremes.
void print_field(int nx, int ny, int unit, const Field& xp, const Field& yp, const Field& f) {
    // With nx = 23 there are two full blocks, starting at columns 1 and 11, and the remainder
    // starts at 21 with 3 columns.
    const int nblocks = nx / 10;
    for (int b = 1; b <= nblocks; ++b) {
        write_block(nx, ny, unit, f, 10 * b - 9, 10);
        write_free(unit);
    }
    // The test keeps a zero width away from the header array when nx is a multiple of 10.
    if (nx % 10 != 0) write_block(nx, ny, unit, f, 10 * nblocks + 1, nx - 10 * nblocks);

    // Strict comparisons: the first extreme in np order wins and a
    // not-a-number entry is never taken.
    const int nxy = nx * ny;
    double fmin = std::numeric_limits<double>::infinity();
    double fmax = -std::numeric_limits<double>::infinity();
    // Node 1 stays selected if no entry passes the comparisons, so the indices used for printing
    // are valid even for a field of not-a-numbers.
    int npmin = 1;
    int npmax = 1;
    for (int np = 1; np <= nxy; ++np) {
        if (f(np) < fmin) {
            fmin = f(np);
            npmin = np;
        }
        if (f(np) > fmax) {
            fmax = f(np);
            npmax = np;
        }
    }

    write_free(unit);
    write_free(unit, "Minimum of the field");
    write_free(unit);
    // Value and position are both read through npmin, so they describe the same node.
    write_fmt(unit, "((ES14.6,A9,TR5),2(ES14.6,A5,TR5))", f(npmin), " = Minval", xp(npmin), " = xp", yp(npmin),
              " = yp");
    write_free(unit);
    write_free(unit, "Maximum of the field");
    write_free(unit);
    write_fmt(unit, "((ES14.6,A9,TR5),2(ES14.6,A5,TR5))", f(npmax), " = Maxval", xp(npmax), " = xp", yp(npmax),
              " = yp");
    write_free(unit);
}

void write_field_tables(int nx, int ny, int lu, int modtur, const Field& xp, const Field& yp, const Field& M,
                        const Field& u, const Field& v, const Field& p, const Field& T, const Field& ro,
                        const Field& cp, const Field& gcp, const Field& vlp, const Field& vtp, const Field& kp,
                        const Field& Uce, const Field& Vcn, const Field& pl, const Field& bp, const Field& psi,
                        const Field& X, const Field& Y, const Field& Jp, const Field& xe, const Field& ye,
                        const Field& xk, const Field& yk, const Field& de, const Field& dn) {
    write_fmt(lu,
              "(/,/,TR10,'*** FIELDS ***',/,/,TR10,'The fictitious nodes have the boundary values.',/,/,"
              "TR10,'Horizon (from left to right): boundary west to east.',/,/,"
              "TR10,'Vertical (from top to bottom): boundary north to south.')");
    // Holds pointers to the caller's fields, so building the list copies no field data.
    struct Table {
        const char* label;
        const Field* f;
        bool turbulence_only;
    };
    // The order here is the order of the tables in the output.
    const Table tables[] = {
        {"M: Mach number (dimensionless)", &M, false},
        {"u: nodal cartesian velocity u (m/s)", &u, false},
        {"v: nodal cartesian velocity v (m/s)", &v, false},
        {"p: pressure (Pa)", &p, false},
        {"T: Temperature (K)", &T, false},
        {"ro: nodal specific mass (kg/m3)", &ro, false},
        {"cp: specific heat at constant pressure (J/kg.K)", &cp, false},
        {"gcp: specific heat ratio (dimensionless)", &gcp, false},
        {"vlp: nodal laminar viscosity (Pa.s)", &vlp, false},
        {"vtp: nodal eddy viscosity (Pa.s)", &vtp, true},
        {"kp: nodal thermal conductivity (W/m.K)", &kp, false},
        {"Uce: contravariant velocity U at east face (m2/s)", &Uce, false},
        {"Vcn: contravariant velocity V at north face (m2/s)", &Vcn, false},
        {"pl: pressure variation (Pa)", &pl, false},
        {"bp: source of pl (kg/s)", &bp, false},
        {"psi: stream function (kg/s)", &psi, false},
        {"X: x coordinate at northeast corner (m)", &X, false},
        {"Y: y coordinate at northeast corner (m)", &Y, false},
        {"Jp: Jacobian at the center of volume (1/m2)", &Jp, false},
        {"xe: metric x eta at east face (m)", &xe, false},
        {"ye: metric y eta at east face (m)", &ye, false},
        {"xk: metric x ksi at north face (m)", &xk, false},
        {"yk: metric y ksi at north face (m)", &yk, false},
        {"de: coefficient d of SIMPLEC at east face (m3.s/kg)", &de, false},
        {"dn: coefficient d of SIMPLEC at north face (m3.s/kg)", &dn, false},
    };
    for (const Table& t : tables) {
        // The eddy viscosity is read only when modtur is 1.
        if (t.turbulence_only && modtur != 1) continue;
        write_fmt(lu, "(/,/,TR30,A)", t.label);
        // The same xp and yp serve every table, so an extreme of a face or corner quantity such as
        // Uce or X is reported at the node with its index, not at the face or corner itself.
        print_field(nx, ny, lu, xp, yp, *t.f);
    }
}

}  // namespace kalnoz
