#include "results/post_processing.hpp"

#include "common/array_list.hpp"
#include "common/units.hpp"
#include "results/boundary_fields.hpp"
#include "results/boundary_nodes.hpp"
#include "results/derived_fields.hpp"
#include "results/fictitious_nodes.hpp"
#include "results/field_tables.hpp"
#include "results/grid_file.hpp"
#include "results/grid_plot.hpp"
#include "results/line_plots.hpp"
#include "results/maps.hpp"
#include "results/outputs.hpp"
#include "results/performance.hpp"
#include "results/plot_template.hpp"
#include "results/reports.hpp"
#include "results/residual_plot.hpp"
#include "results/thrust_along.hpp"

namespace kalnoz {

namespace {

// The work arrays with their extents: one value per volume or per column.
constexpr ArrayEntry<PostWork> post_work_list[] = {
    field_entry(&PostWork::psi, ext::nxy), field_entry(&PostWork::M, ext::nxy),
    field_entry(&PostWork::ro1d, ext::nx), field_entry(&PostWork::zeros, ext::nx)};

}  // namespace

void allocate_post_work(int nx, int ny, PostWork& w) { allocate_list(post_work_list, grid_sizes(nx, ny), w); }

long long post_work_bytes(int nx, int ny) { return list_bytes(post_work_list, grid_sizes(nx, ny)); }

void post_processing(int nx, int ny, int coord, int sem_a, int sem_g, int w_g, int w_cam, [[maybe_unused]] int ccTw,
                     int ig, int lu, int modtur, const std::string& sim_id, const Field& X, const Field& Y,
                     const Field& rp, const Field& re, const Field& xe, const Field& ye, const Field& xk,
                     const Field& yk, const Field& Jp, double Sg, double rcg, double gamma, double pr, double go,
                     double po, double Rg, double tcpuo, double t1, double t2, double tcpu, double Fpv1D, double Fd1D,
                     double fm1D, double fme, const Field& cp, const Field& vlp, const Field& vtp, const Field& kp,
                     const Field& gcp, [[maybe_unused]] const Field& Tw, const Field& u1d, const Field& p1d,
                     const Field& T1d, const Field& M1d, [[maybe_unused]] const Field& u_in,
                     [[maybe_unused]] const Field& v_in, [[maybe_unused]] const Field& p_in,
                     [[maybe_unused]] const Field& T_in, const Field& roe, const Field& Uce, const Field& Vcn,
                     const Field& de, const Field& dn, const Field& pl, const Field& bp, Field& xp, Field& yp, Field& u,
                     Field& v, Field& p, Field& T, Field& ro) {
    // 1. Work arrays of this call.
    PostWork work;
    allocate_post_work(nx, ny, work);
    Field &psi = work.psi, &M = work.M, &ro1d = work.ro1d, &zeros = work.zeros;

    // 2, 3. Grid and nozzle reports.
    double Rcag = 0.0;
    write_grid_parameters(nx, ny, lu, X, Y);
    write_nozzle_parameters(nx, ny, coord, lu, ig, rcg, X, Y, Rcag);

    // 4 to 7. Boundary nodes and grid, with their plots.
    write_grid_boundaries(nx, ny, w_g, sim_id, X, Y);
    plot_grid_boundaries(sem_g, sim_id);
    write_grid(nx, ny, w_g, sim_id, X, Y);
    plot_grid(sem_g, sim_id);

    // 8. Stream function from the face mass flows, before the fictitious
    // nodes change.
    get_stream_function(nx, ny, re, roe, Uce, psi);

    // 9 to 11. Boundary-face values into the fictitious nodes; every later
    // step sees them.
    set_boundary_nodes(nx, ny, X, Y, xp, yp, u, v, p, T);
    write_boundary_fields(nx, ny, sim_id, xp, yp, u, v, p, T);
    plot_boundary_fields_template(sim_id);

    // 12 to 14. Mach number and density from the boundary-filled fields, the
    // main-fields table and its maps.
    get_mach_and_density(nx, ny, Rg, gcp, u, v, p, T, M, ro);
    write_main_fields_table(nx, ny, sim_id, xp, yp, p, ro, T, u, v, M, psi, vtp);
    plot_main_fields(sem_g, sim_id);

    // 15. Field tables on request.
    if (w_cam == 1) {
        write_field_tables(nx, ny, lu, modtur, xp, yp, M, u, v, p, T, ro, cp, gcp, vlp, vtp, kp, Uce, Vcn, pl, bp,
                           psi, X, Y, Jp, xe, ye, xk, yk, de, dn);
    }

    // 16 to 18. Performance, CPU time, residual history.
    write_performance(nx, ny, coord, lu, sim_id, X, Y, xp, yp, re, ye, Sg, Rcag, gamma, pr, go, po, Fpv1D, Fd1D, fm1D,
                      fme, p, roe, u, Uce);
    write_cpu_time(lu, tcpuo, t1, t2, tcpu);
    plot_residual(sem_g, sim_id, "'Residual of the linear systems'");

    // 19 to 21. The editor views; the listing is complete and closed before
    // the editor shows it.
    const std::string prefix = out_prefix(sim_id);
    view_in_editor(sem_a, prefix + "-residual.dat");
    close_unit(lu);
    view_in_editor(sem_a, prefix + ".lst");
    view_in_editor(sem_a, prefix + ".Quelvarin_3p0");

    // 22. Line plots along the nozzle against the one-dimensional solution.
    plot_field_along_x(nx, ny, w_g, sem_g, xp, u1d, u, sim_id, "u-velocity", "' u velocity (m/s) '", "' x (m) '",
                       "'u (m/s)'", "right bottom");
    plot_field_along_x(nx, ny, w_g, sem_g, xp, zeros, v, sim_id, "v-velocity", "' v velocity (m/s) '", "' x (m) '",
                       "' v (m/s) '", "right bottom");
    plot_field_along_x(nx, ny, w_g, sem_g, xp, p1d, p, sim_id, "pressure", "' Pressure (Pa) '", "' x (m)'",
                       "' p (Pa)'", "right top");
    plot_field_along_x(nx, ny, w_g, sem_g, xp, T1d, T, sim_id, "temperature", "'Temperature (K)'", "' x (m)'",
                       "'T (K)'", "right top");
    get_ro1d(nx, Rg, p1d, T1d, ro1d);
    plot_field_along_x(nx, ny, w_g, sem_g, xp, ro1d, ro, sim_id, "specific-mass", "'Specific mass (kg/m3)'",
                       "'x (m)'", "'ro (kg/m3)'", "right top");
    plot_field_along_x(nx, ny, w_g, sem_g, xp, M1d, M, sim_id, "mach", "'Mach number'", "'x (m)'", "'M'",
                       "right bottom");

    // 23. Thrust built up along the divergent part.
    write_thrust_along_x(nx, ny, ig, w_g, sem_g, sim_id, xp, rp, re, ye, u, p, ro, pr);

    // 24. The work arrays go with the return.
}

}  // namespace kalnoz
