// Restart file writer and reader.
#include "control/backup.hpp"

#include <climits>
#include <cmath>

#include "common/failures.hpp"
#include "common/fmt_output.hpp"
#include "common/free_input.hpp"
#include "common/free_output.hpp"
#include "common/texts.hpp"
#include "common/units.hpp"

namespace kalnoz {

namespace {
constexpr int lu_bkp = 10;

// A value of the restart file that no run writes (a run keeps a blown-up state
// out of it): the file and the record that holds it.
[[noreturn]] void refuse_not_finite(const std::string& name, const std::string& what, double value,
                                    const std::string& where, int at) {
    stop_run("load_backup: Backup file " + name + " holds " + what + " = " + real_text(value) + where +
             " in record " + int_text(at) + "; it must be a finite number");
}

}  // namespace

std::string backup_file_name(const std::string& sim_id) {
    return "./kalnoz-output/kalnoz-backup-" + trim(adjustl(sim_id));
}

void save_backup(int nx, int ny, int it, double norm1, double tcpu, const Field& p, const Field& p_in,
                 const Field& pl, const Field& T, const Field& ro, const Field& roe, const Field& ron,
                 const Field& u, const Field& v, const Field& ue, const Field& ve, const Field& un,
                 const Field& vn, const Field& Uce, const Field& Vcn, const std::string& sim_id) {
    // Written whole beside the earlier file and renamed over it: a failed or
    // interrupted write leaves the earlier state, never a mixture of two.
    open_unit_whole(lu_bkp, backup_file_name(sim_id));
    write_free(lu_bkp, nx, ny);
    write_free(lu_bkp, it, norm1, tcpu);
    for (int j = 1; j <= ny; ++j) write_fmt(lu_bkp, "(1P,E22.15)", p_in(j));
    for (int j = 1; j <= ny; ++j) {
        for (int i = 1; i <= nx; ++i) {
            const int np = npij(nx, i, j);
            write_fmt(lu_bkp, "(14(1P,E23.15))", p(np), pl(np), T(np), ro(np), roe(np), ron(np), u(np), v(np),
                      ue(np), ve(np), un(np), vn(np), Uce(np), Vcn(np));
        }
    }
    close_unit(lu_bkp);
}

void load_backup(int nx, int ny, int& it, double& norm1, double& tcpu, Field& p, Field& p_in, Field& pl,
                 Field& T, Field& ro, Field& roe, Field& ron, Field& u, Field& v, Field& ue, Field& ve,
                 Field& un, Field& vn, Field& Uce, Field& Vcn, const std::string& sim_id) {
    const std::string name = backup_file_name(sim_id);
    if (!file_exists(name)) {
        write_free(CONSOLE_OUT, "load_backup: Backup file does not exist.");
        return;
    }
    // The file is read through to its end, which a pipe opened for reading
    // and writing never reaches.
    require_regular_file("load_backup", name,
                         "a continued run reads the restart file to its end, which only a regular file is sure "
                         "to have");
    open_unit(lu_bkp, name);
    FreeTaken taken;
    int at = 0;  // records read so far, blank ones included
    int nx_file = 0, ny_file = 0;
    read_free_taken(taken, lu_bkp, nx_file, ny_file);
    at += taken.records;
    // The values are placed by the stored sizes: a file of another grid
    // would put them into the wrong volumes.
    if (nx_file != nx || ny_file != ny) {
        // Counts as the data file gives them: the real volumes, without the
        // fictitious ones that the file stores with them.
        stop_run("load_backup: Backup file " + name + " is for nx = " + int_text(nx_file - 2LL) + ", ny = " +
                 int_text(ny_file - 2LL) + ", not for this run's nx = " + int_text(nx - 2) + ", ny = " +
                 int_text(ny - 2));
    }
    read_free_taken(taken, lu_bkp, it, norm1, tcpu);
    at += taken.records;
    // A continued run divides every residual by the stored reference norm and
    // numbers its iterations from the stored one.
    if (!(std::isfinite(norm1) && norm1 > 0.0))
        stop_run("load_backup: Backup file " + name + " holds the reference norm norm1 = " +
                 real_text(norm1) + "; it must be a finite number above 0");
    if (it < 0)
        stop_run("load_backup: Backup file " + name + " holds iteration " + int_text(it) +
                 "; a stored iteration is 0 or more");
    if (!std::isfinite(tcpu)) refuse_not_finite(name, "the CPU time tcpu", tcpu, "", at);
    for (int j = 1; j <= ny_file; ++j) {
        read_free_taken(taken, lu_bkp, p_in(j));
        at += taken.records;
        if (!std::isfinite(p_in(j))) refuse_not_finite(name, "p_in", p_in(j), " for row j = " + int_text(j), at);
    }
    const Field* const stored[] = {&p, &pl, &T, &ro, &roe, &ron, &u, &v, &ue, &ve, &un, &vn, &Uce, &Vcn};
    const char* const stored_name[] = {"p", "pl", "T", "ro", "roe", "ron", "u", "v", "ue", "ve", "un", "vn", "Uce",
                                       "Vcn"};
    for (int j = 1; j <= ny_file; ++j) {
        for (int i = 1; i <= nx_file; ++i) {
            const int np = npij(nx_file, i, j);
            read_free_taken(taken, lu_bkp, p(np), pl(np), T(np), ro(np), roe(np), ron(np), u(np), v(np), ue(np),
                            ve(np), un(np), vn(np), Uce(np), Vcn(np));
            at += taken.records;
            for (int k = 0; k < 14; ++k) {
                const double value = (*stored[k])(np);
                if (!std::isfinite(value))
                    refuse_not_finite(name, stored_name[k], value,
                                      " for volume i = " + int_text(i) + ", j = " + int_text(j), at);
            }
        }
    }
    // A record past the last volume's: the file does not hold the grid's
    // volumes in order (a record repeated, or a volume too many).
    std::string record;
    while (!read_line(lu_bkp, record)) {
        ++at;
        if (!blanks_and_crs_only(record))
            stop_run("load_backup: Backup file " + name + " holds more records than its grid of nx = " +
                     int_text(nx - 2) + ", ny = " + int_text(ny - 2) + " has: record " + int_text(at) +
                     " follows the record of its last volume, with which a restart file ends");
    }
    close_unit(lu_bkp);
    // The run continues after the stored iteration, which must leave room for one more.
    if (it == INT_MAX)
        stop_run("load_backup: Backup file " + name + " holds iteration " + int_text(it) +
                 ", the last 32-bit iteration number; the run cannot continue after it");
    it = it + 1;
}

}  // namespace kalnoz
