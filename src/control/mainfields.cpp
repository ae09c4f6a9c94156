// Boundary-values file writer.
#include "control/mainfields.hpp"

#include <initializer_list>

#include "common/free_output.hpp"
#include "common/texts.hpp"
#include "common/units.hpp"

namespace kalnoz {

void write_main_fields(int nx, int ny, const Field& u, const Field& v, const Field& T, const Field& p,
                       const Field& ue, const Field& un, const Field& ve, const Field& vn,
                       const std::string& sim_id) {
    // Boundary values: the mean of the fictitious volume and its real
    // neighbour across the boundary face. The end entries are not boundary
    // faces of a real volume and are written as 0.
    Field T_south(nx), T_north(nx), T_west(ny), T_east(ny);
    Field p_south(nx), p_north(nx), p_west(ny), p_east(ny);
    if (nx >= 3) {
        for (int i = 2; i <= nx - 1; ++i) {
            const int s1 = npij(nx, i, 1), s2 = npij(nx, i, 2);
            const int n1 = npij(nx, i, ny), n2 = npij(nx, i, ny - 1);
            T_south(i) = 0.5 * (T(s1) + T(s2));
            T_north(i) = 0.5 * (T(n1) + T(n2));
            p_south(i) = 0.5 * (p(s1) + p(s2));
            p_north(i) = 0.5 * (p(n1) + p(n2));
        }
    }
    if (ny >= 3) {
        for (int j = 2; j <= ny - 1; ++j) {
            const int w1 = npij(nx, 1, j), w2 = npij(nx, 2, j);
            const int e1 = npij(nx, nx, j), e2 = npij(nx, nx - 1, j);
            T_west(j) = 0.5 * (T(w1) + T(w2));
            T_east(j) = 0.5 * (T(e1) + T(e2));
            p_west(j) = 0.5 * (p(w1) + p(w2));
            p_east(j) = 0.5 * (p(e1) + p(e2));
        }
    }

    constexpr int lu_mf = 15;
    open_unit(lu_mf, "./kalnoz-output/mainfields_" + trim(adjustl(sim_id)) + ".dat");
    for (const Field* f : std::initializer_list<const Field*>{&u, &v, &T, &p, &ue, &un, &ve, &vn, &T_south, &T_north, &T_west, &T_east,
                           &p_south, &p_north, &p_west, &p_east})
        write_free(lu_mf, *f);
    close_unit(lu_mf);
}

}  // namespace kalnoz
