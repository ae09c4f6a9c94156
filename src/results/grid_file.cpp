#include "results/grid_file.hpp"

#include "common/fmt_output.hpp"
#include "common/free_output.hpp"
#include "common/units.hpp"
#include "results/outputs.hpp"

namespace kalnoz {

void write_grid(int nx, int ny, int w_g, const std::string& sim_id, const Field& X, const Field& Y) {
    const int unit = 7;
    open_unit(unit, out_prefix(sim_id) + "-grid.dat");
    for (int j = 1; j <= ny - 1; ++j) {
        write_free(unit);
        for (int i = 1; i <= nx - 1; ++i) {
            // Both ends of a line are kept whatever the step: with nx - 1 = 10 and w_g = 4, the
            // points 1, 4, 8 and 10 are written.
            if (!sampled(i, nx - 1, w_g)) continue;
            const int np = npij(nx, i, j);
            write_fmt(unit, "(2(1P,E24.15))", X(np), Y(np));
        }
    }
    for (int i = 1; i <= nx - 1; ++i) {
        write_free(unit);
        for (int j = 1; j <= ny - 1; ++j) {
            if (!sampled(j, ny - 1, w_g)) continue;
            const int np = npij(nx, i, j);
            write_fmt(unit, "(2(1P,E24.15))", X(np), Y(np));
        }
    }
    close_unit(unit);
}

void write_main_fields_table(int nx, int ny, const std::string& sim_id, const Field& xp, const Field& yp,
                             const Field& p, const Field& ro, const Field& T, const Field& u, const Field& v,
                             const Field& M, const Field& psi, const Field& vtp) {
    const int unit = 10;
    open_unit(unit, out_prefix(sim_id) + "-main-fields.dat");
    for (int j = 1; j <= ny; ++j) {
        // Only the top row starts from 1; on row j = 1 just the two end nodes are flagged, so the
        // symmetry line stays out of the outline.
        const double row_flag = (j == ny) ? 1.0 : 0.0;
        for (int i = 1; i <= nx; ++i) {
            const double outline_flag = (i == 1 || i == nx) ? 1.0 : row_flag;
            const int np = npij(nx, i, j);
            // The map scripts pick columns by number, 3 to 10 for the fields and 11 for the flag,
            // so this order must match theirs.
            write_fmt(unit, "(11(1X,ES11.4))", xp(np), yp(np), p(np), ro(np), T(np), u(np), v(np), M(np), psi(np),
                      vtp(np), outline_flag);
        }
        write_free(unit);
    }
    close_unit(unit);
}

}  // namespace kalnoz
