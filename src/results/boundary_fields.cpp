#include "results/boundary_fields.hpp"

#include "common/fmt_output.hpp"
#include "common/units.hpp"
#include "results/outputs.hpp"

namespace kalnoz {

void write_boundary_fields(int nx, int ny, const std::string& sim_id, const Field& xp, const Field& yp,
                           const Field& u, const Field& v, const Field& p, const Field& T) {
    const int unit = 10;
    const std::string id = sim_identifier(sim_id);
    // Each side runs from its first node (k = 1) to its last: west and east
    // along j at i = 1 and i = nx, south and north along i at j = 1 and j = ny.
    struct Side {
        const char* name;
        int count;
    };
    const Side sides[] = {{"main_fields_west_boundary.dat", ny},
                          {"main_fields_east_boundary.dat", ny},
                          {"main_fields_south_boundary.dat", nx},
                          {"main_fields_north_boundary.dat", nx}};
    for (int s = 0; s < 4; ++s) {
        open_unit(unit, "./kalnoz-output/kalnoz_" + id + "_" + sides[s].name);
        write_fmt(unit, "(8(1X,A23))", "# x", "y", "u", "v", "p", "T");
        for (int k = 1; k <= sides[s].count; ++k) {
            int np = 0;
            switch (s) {
                case 0: np = npij(nx, 1, k); break;
                case 1: np = npij(nx, nx, k); break;
                case 2: np = npij(nx, k, 1); break;
                default: np = npij(nx, k, ny); break;
            }
            write_fmt(unit, "(6(1X,ES23.16))", xp(np), yp(np), u(np), v(np), p(np), T(np));
        }
        close_unit(unit);
    }
}

}  // namespace kalnoz
