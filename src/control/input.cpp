// Start-up of a run: calendar stamp, parameter input, listing file, arrays.
#include "control/input.hpp"

#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>

#include "common/failures.hpp"
#include "common/fmt_output.hpp"
#include "common/free_input.hpp"
#include "common/free_output.hpp"
#include "common/texts.hpp"
#include "common/units.hpp"
#include "control/allocation.hpp"
#include "physics/properties.hpp"

namespace kalnoz {

namespace {

constexpr int lu_in = 10;  // unit of the two input files

// The identifier becomes part of file names and of quoted texts in plot
// scripts, so path separators, quotes and control characters are refused
// before any output file is opened. Blanks inside it are harmless.
void check_sim_id(const std::string& sim_id) {
    const std::string id = trim(adjustl(sim_id));
    for (std::size_t k = 0; k < id.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(id[k]);
        const std::string pos = int_text(static_cast<long long>(k + 1));
        if (c < 32 || c == 127) {
            stop_run("init: sim_id may not hold '/', '\\', a quote or a control character;"
                     " found the control character " + int_text(c) + " at position " + pos);
        }
        if (c == '/' || c == '\\' || c == '\'' || c == '"') {
            stop_run("init: sim_id may not hold '/', '\\', a quote or a control character;"
                     " found '" + std::string(1, static_cast<char>(c)) + "' at position " + pos);
        }
    }
}

// The data file lies in ./kalnoz-input/: a name that leads elsewhere (a path
// separator) or holds a control character is refused before it is opened, so
// that no file is created outside the case folder.
void check_data_file_name(const std::string& data_file) {
    const std::string name = trim(data_file);
    for (std::size_t k = 0; k < name.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(name[k]);
        const bool control = c < 32 || c == 127;
        if (!control && c != '/' && c != '\\') continue;
        const std::string found = control ? "the control character " + int_text(c)
                                          : "'" + std::string(1, static_cast<char>(c)) + "'";
        stop_run("read_input: the data-file name of ./kalnoz-input/kalnoz-input.dat may not hold '/', '\\' or a "
                 "control character; found " + found + " at position " + int_text(static_cast<long long>(k + 1)));
    }
}

// A read that gave its one item no value: a null value ("," or "/" before any
// value, or a repeat of null values "r*") leaves the item as it was, which the
// run would take for 0 (or for an empty text). `at` is the file's record
// where the read ended, blank records before it counted.
void refuse_null_value(const std::string& file, int at, const FreeTaken& taken, const std::string& gives_no,
                       const std::string& rule) {
    if (taken.given != 0) return;
    stop_run("read_input: " + file + ": record " + int_text(at) + " holds \"" + shown_record(taken.last_record) +
             "\", which gives no " + gives_no + "; " + rule);
}

// A grid count holds this mark until its record is read (the text
// -2147483648 gives it too); a null value, which would leave it there, is
// refused at its record.
constexpr int count_not_given = INT_MIN;

// The data file gives the real volumes of the grid; every array, the contour
// and the metrics need at least one along each direction.
void check_grid_count(int count, const char* name, const char* direction) {
    if (count == count_not_given)
        stop_run(std::string("read_input: ") + name + " has no value (a null value in the data file) or " +
                 int_text(count) + "; the grid needs at least 1 real volume along " + direction);
    if (count < 1)
        stop_run(std::string("read_input: ") + name + " = " + int_text(count) + " real volumes along " +
                 direction + "; the grid needs at least 1");
}

// Options for which the run has no meaning: no solver work arrays outside
// 0..7, and the intervals of the restart writes, progress lines and graphics
// sampling are divisors.
void check_run_options(const Params& prm) {
    if (prm.solver < 0 || prm.solver > 7) {
        stop_run("init: solver = " + int_text(prm.solver) + " is not a solver option (0 to 7)");
    }
    if (prm.wbkp == 0) stop_run("init: wbkp = 0: the interval of the restart writes must not be 0");
    if (prm.wlf == 0) stop_run("init: wlf = 0: the interval of the progress lines must not be 0");
    if (prm.w_g == 0) stop_run("init: w_g = 0: the sampling step of the graphics data must not be 0");
}

// A physical quantity that must be positive, named with its unit.
void require_above_zero(double value, const char* name, const char* what, const char* unit) {
    if (!(value > 0.0))
        stop_run(std::string("init: ") + name + " = " + real_text(value) + ": " + what + " must be above 0 " + unit);
}

// The constant of the UDS/CDS mixing scheme weights the central value against
// the upwind one; outside 0..1 the face value leaves the interval of the two
// node values (above 1 it leans downwind and the march diverges).
void require_blend(double value, const char* name, const char* which) {
    if (!(value >= 0.0 && value <= 1.0))
        stop_run(std::string("init: ") + name + " = " + real_text(value) + ": the " + which +
                 " constant of the UDS/CDS mixing scheme must lie between 0 (upwind) and 1 (central)");
}

// Values that no physical run can have. The flow solution takes the ratio
// cp/(cp - Rg) of its specific heats, so 0 < Rg < cp; the isentropic
// relations need gamma > 1; pr = 0 is the vacuum. coord, modvis and ccTw
// select the geometry, the equations and the wall, and only 0 and 1 name one
// (the radii are 1 unless coord = 1, while the viscous hoop terms take coord as
// a factor; the wall temperature is set only for ccTw = 1).
void check_physical_values(const Params& q) {
    if (!(q.Rg > 0.0 && q.Rg < specific_heat_cp))
        stop_run("init: Rg = " + real_text(q.Rg) + ": the gas constant must be above 0 and below cp = " +
                 number_text(specific_heat_cp) + " J/(kg.K), the specific heat of the flow solution");
    if (!(q.gamma > 1.0))
        stop_run("init: gamma = " + real_text(q.gamma) + ": the ratio of specific heats must be above 1");
    require_above_zero(q.po, "po", "the stagnation pressure in the chamber", "Pa");
    require_above_zero(q.T0, "T0", "the stagnation temperature in the chamber", "K");
    if (!(q.pr >= 0.0))
        stop_run("init: pr = " + real_text(q.pr) +
                 ": the atmospheric pressure at sea level must not be negative (0 is the vacuum)");
    require_above_zero(q.go, "go", "the gravitational acceleration at sea level", "m/s2");
    require_blend(q.beta1, "beta1", "initial");
    require_blend(q.beta2, "beta2", "final");
    if (q.coord != 0 && q.coord != 1)
        stop_run("init: coord = " + int_text(q.coord) + " is not a coordinate system (0 planar, 1 axisymmetric)");
    if (q.modvis != 0 && q.modvis != 1)
        stop_run("init: modvis = " + int_text(q.modvis) + " is not a viscosity model (0 Euler, 1 Navier-Stokes)");
    if (q.ccTw != 0 && q.ccTw != 1)
        stop_run("init: ccTw = " + int_text(q.ccTw) +
                 " is not a wall temperature condition (0 adiabatic, 1 prescribed)");
    require_above_zero(q.dt1, "dt1", "the initial time step", "s");
    require_above_zero(q.dt2, "dt2", "the final time step", "s");
}

// The iterative solvers make nitm inner iterations in each of imax passes; with
// none an equation is never solved. The band options solve the pressure
// correction (6, 7) and u, v and T (7) directly and read no count.
void check_solver_counts(const Params& q) {
    const std::string needs = "; solver = " + int_text(q.solver) + " needs at least 1";
    const bool iterative_pl = q.solver <= 5;
    const bool iterative_uvT = q.solver <= 6;
    if (iterative_pl && q.imax < 1)
        stop_run("init: imax = " + int_text(q.imax) + " passes of the pressure-correction solver per iteration" +
                 needs);
    if (iterative_uvT && q.nitm_u < 1)
        stop_run("init: nitm_u = " + int_text(q.nitm_u) + " inner iterations of the solver for u, v and T" + needs);
    if (iterative_pl && q.nitm_p < 1)
        stop_run("init: nitm_p = " + int_text(q.nitm_p) +
                 " inner iterations of the solver for the pressure correction" + needs);
}

// Sum and product of 32-bit integers with wrap-around, as the run's 32-bit
// counters behave; allocate_arrays detects a product that did not fit.
int add32(int a, int b) { return static_cast<int>(static_cast<std::int64_t>(a) + b); }
int mul32(int a, int b) { return static_cast<int>(static_cast<std::int64_t>(a) * b); }

}  // namespace

// The flow solution's gas is cp with Rg, whose ratio of specific heats is
// cp/(cp - Rg); the one-dimensional references take gamma. When the two differ
// by more than 0.1 % the run compares two gases: it says so once, on the
// screen and in the listing, and goes on.
void warn_gas_pair(const Params& q) {
    const double gcp = flow_gamma(q.Rg);
    if (std::abs(q.gamma - gcp) <= 1.0e-3 * gcp) return;
    const std::string first = "init: warning: gamma = " + real_text(q.gamma) +
                              ", but the flow solution takes cp/(cp - Rg) = " + real_text(gcp) + " (cp = " +
                              number_text(specific_heat_cp) + " J/(kg.K), Rg = " + real_text(q.Rg) + ")";
    const std::string second =
        "init: the one-dimensional references take gamma, so the ratios to them (discharge coefficient, Fd*) "
        "compare two gases; the run goes on";
    for (const int unit : {CONSOLE_OUT, lu}) {
        write_script(unit, first);
        write_script(unit, second);
    }
}

void get_date_time(std::string& date, std::string& time) {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    date = fixed_text("(" + int_text(t.tm_mday) + "/" + int_text(t.tm_mon + 1) + "/" +
                          int_text(t.tm_year + 1900) + ")",
                      20);
    time = fixed_text(int_text(t.tm_hour) + ":" + int_text(t.tm_min) + ":" + int_text(t.tm_sec), 20);
}

void read_input(Run& run) {
    Params& q = run.prm;
    RunState& st = run.st;

    // Both files are read record by record, never looked ahead in, so that
    // either may be a pipe that is fed once.
    FreeTaken taken;
    const std::string name_file = "./kalnoz-input/kalnoz-input.dat";
    open_unit(lu_in, name_file);
    read_free_taken(taken, lu_in, InItem::text(st.data_file, 100));
    close_unit(lu_in);
    refuse_null_value(name_file, taken.records, taken, "name of the data file",
                      "the file begins with the name of the data file in ./kalnoz-input/");
    check_data_file_name(st.data_file);

    // One value per record; whatever follows it on the record is a comment.
    // The user's values must be finite numbers, and every record must give one.
    const std::string data_file = trim("./kalnoz-input/" + st.data_file);
    open_unit(lu_in, data_file);
    refuse_non_finite(lu_in);
    int at = 0;  // records read so far, blank ones included
    const auto read_parameter = [&](InItem item, const char* name) {
        read_free_items(lu_in, {item}, &taken);
        at += taken.records;
        refuse_null_value(data_file, at, taken, std::string("value for ") + name,
                          "a record of the data file holds its parameter's value first, then any comment");
    };
    read_parameter(InItem::text(q.sim_id, 100), "sim_id");
    q.nx = count_not_given;
    q.ny = count_not_given;
    read_parameter(q.nx, "nx");
    read_parameter(q.ny, "ny");
    read_parameter(q.kg, "kg");
    read_parameter(q.a1, "a1");
    read_parameter(q.coord, "coord");
    read_parameter(q.Rg, "Rg");
    read_parameter(q.gamma, "gamma");
    read_parameter(q.po, "po");
    read_parameter(q.T0, "T0");
    read_parameter(q.pr, "pr");
    read_parameter(q.go, "go");
    st.go_record = at;
    read_parameter(q.beta1, "beta1");
    read_parameter(q.beta2, "beta2");
    read_parameter(q.itb1, "itb1");
    read_parameter(q.itb2, "itb2");
    read_parameter(q.modvis, "modvis");
    read_parameter(q.modtur, "modtur");
    read_parameter(q.ccTw, "ccTw");
    read_parameter(q.it1, "it1");
    read_parameter(q.it2, "it2");
    read_parameter(q.dt1, "dt1");
    read_parameter(q.dt2, "dt2");
    read_parameter(q.itmax, "itmax");
    read_parameter(q.tolerance, "tolerance");
    read_parameter(q.imax, "imax");
    read_parameter(q.nitm_u, "nitm_u");
    read_parameter(q.nitm_p, "nitm_p");
    read_parameter(q.reload, "reload");
    read_parameter(q.wbkp, "wbkp");
    read_parameter(q.wlf, "wlf");
    read_parameter(q.sem_a, "sem_a");
    read_parameter(q.sem_g, "sem_g");
    read_parameter(q.w_g, "w_g");
    read_parameter(q.w_cam, "w_cam");
    read_parameter(q.ver_tela, "ver_tela");
    read_parameter(q.num, "num");
    read_parameter(q.solver, "solver");
    close_unit(lu_in);
    check_grid_count(q.nx, "nx", "csi");
    check_grid_count(q.ny, "ny", "eta");

    // The data file counts real volumes; one fictitious volume is added on each side.
    q.beta = q.beta1;
    q.nx = add32(q.nx, 2);
    q.ny = add32(q.ny, 2);
    q.nxy = mul32(q.nx, q.ny);
}

void write_parameters(const Run& run, int unit) {
    const Params& q = run.prm;
    const RunState& st = run.st;
    auto int_line = [unit](int v, const char* text) { write_fmt(unit, "(I14,' ....: ',A)", v, text); };
    auto real_line = [unit](double v, const char* text) { write_fmt(unit, "(ES14.7,' ....: ',A)", v, text); };
    auto option_line = [unit](const char* text) { write_fmt(unit, "(TR14,' ....: ',A)", text); };

    write_free(unit);
    write_free(unit, "Date: ", st.date);
    write_free(unit, "Time: ", st.time);
    write_free(unit);
    write_free(unit, "          PARAMETERS         ");
    write_free(unit);

    write_fmt(unit, "(A14,' ....: ',A)", trim(adjustl(q.sim_id)),
              " Simulation identification  (up to 100 characters)");
    int_line(q.nx, " nx     - Number of real+ficititious volumes in the csi direction");
    int_line(q.ny, " ny     - Number of real+ficititious volumes in the eta direction");
    int_line(q.kg, " kg     - Kind of grid (1 = uniform, 2 = Geometric Progression, 3=power law)");
    real_line(q.a1, " a1     - Initial step for the geometric progression grid (m)");
    int_line(q.coord, " coord  - Coordinate system ( 1=cylindrical, else cartesian)");
    real_line(q.Rg, " Rg     - Perfect gas constant (J/(kg.K))");
    real_line(q.gamma, " gamma  -  Cpo / Cvo in the chamber (Specific heat ratio)");
    real_line(q.po, " po     - Stagnation pressure in the chamber (Pa)");
    real_line(q.T0, " T0     - Stagnation temperature in the chamber (K)");
    real_line(q.pr, " pr     - atmospheric pressure at the sea level (Pa)");
    real_line(q.go, " go     - gravitational acceleration at the sea level (m/s2)");
    real_line(q.beta, " beta   - Constant of the UDS/CDS mixing scheme");
    real_line(q.beta1, " beta1  - Initial constant of the UDS/CDS mixing scheme");
    real_line(q.beta2, " beta2  - Final constant of the UDS/CDS mixing scheme");
    int_line(q.itb1, " itb1   - beta = beta1 for   it <= itb1");
    int_line(q.itb2, " itb2   - beta = beta2 for itb2 <= it");
    int_line(q.modvis, " modvis - Viscosity model ( 0 = Euler,  1 = Navier-Stokes)");
    int_line(q.modtur, " modtur - turbulence model option (0=laminar, 1=Baldwin-Lomax)");
    int_line(q.ccTw, " ccTw   - Temp. bc (0 = adiabatic,  1 = prescribed temperature)");
    int_line(q.it1, " dt = dt1  for it  <= it1");
    int_line(q.it2, " dt = dt2  for it2 <= it");
    real_line(q.dt1, " Initial time step (s)");
    real_line(q.dt2, " Final time step (s)");
    int_line(q.itmax, " itmax  - Maximum number of iteractions of the time evolution");
    real_line(q.tolerance,
              " tolerance - Parada com base no valor do resíduo, se negativo, a parada é feita com base no imax");
    int_line(q.imax, " imax   - Maximum number of iteractions for the pressure correction");
    int_line(q.nitm_u, " nitm_u - Maximum number of iteractions for the TDMA method for u, v and T");
    int_line(q.nitm_p, " nitm_p - Maximum number of iteractions for the TDMA method for p");
    int_line(q.reload, " reload - Upload backup data and continue computation (0 = no, 1 = yes)");
    int_line(q.wbkp, " wbkp   - Frequency of saving backup data");
    int_line(q.wlf, " wlf    - Frequency of printing in the listing file");
    int_line(q.sem_a, " sem_a  - 1 = do not open result files, 0 = open");
    int_line(q.sem_g, " sem_g  - 0 = visualize the plot, 1 = do not visualize");
    int_line(q.w_g, " w_g    - Frequency of writing data for graphics");
    int_line(q.w_cam, " w_cam  - 1 = write the fields, 0 = do not");
    int_line(q.ver_tela, " ver_tela- 1 = Ver valores na tela, 0 = nao ver");
    int_line(q.num, " num    - Se em computação paralela, mostra o número de núcleos utilizados");
    int_line(q.solver, " solver - 0 = MSI,");

    option_line("          1 = TDMA ciclo em x e em y, ");
    option_line("          2 = TDMA ciclo em x, ");
    option_line("          3 = MSI no ciclo da massa e TDMAX        nos outros, ");
    option_line("          4 = MSI no ciclo da massa e Gauss-Seidel nos outros, ");
    option_line("          5 = MSI no ciclo da massa e JACOBI       nos outros, ");
    option_line("          6 = LAPACK-BANDA no ciclo da massa e JACOBI nos outros, ");
    option_line("          7 = LAPACK-BANDA em todos ");

    write_free(unit);
}

void init(Run& run) {
    get_date_time(run.st.date, run.st.time);
    read_input(run);
    check_sim_id(run.prm.sim_id);

    // A resumed run appends to its listing below a banner; otherwise the
    // listing is written anew.
    const std::string name = out_prefix(run.prm.sim_id) + ".lst";
    if (file_exists(name) && run.prm.reload == 1) {
        open_unit(lu, name, true);
        write_free(lu);
        write_free(lu, " " + std::string(84, '=') + " ");
        write_free(lu);
        write_free(lu, "           RELOADED. CONTINUING THE CALCULATIONS...");
        write_free(lu);
    } else {
        open_unit(lu, name);
    }
    write_free(lu);
    write_free(lu, "LISTING FILE OF KALNOZ");
    write_free(lu);

    write_parameters(run, lu);
    check_run_options(run.prm);
    check_physical_values(run.prm);
    check_solver_counts(run.prm);

    check_memory(run.prm);
    allocate_arrays(run);
    run.st.tcpu = 0.0;
    run.st.tcpuo = 0.0;
    run.st.it_start = 1;
    zero_arrays(run);
}

}  // namespace kalnoz
