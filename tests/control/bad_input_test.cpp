// Bad input from the user's files: each case is a whole run of the program on
// a copy of the example with one value spoilt. A bad value ends the run with
// one line naming it, before any iteration; ramp bounds at the ends of the
// 32-bit range run normally.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/backup.hpp"
#include "control/run.hpp"
#include "run_case.hpp"

namespace kalnoz_test {
namespace {

// The refusal of record `rec` of the example's data file, which holds `shown`
// and gives no value for the parameter `name`.
std::string no_value(int rec, const std::string& shown, const std::string& name) {
    return "read_input: ./kalnoz-input/kalnoz.dat: record " + std::to_string(rec) + " holds \"" + shown +
           "\", which gives no value for " + name +
           "; a record of the data file holds its parameter's value first, then any comment";
}

const std::string no_data_file_name =
    "\", which gives no name of the data file; the file begins with the name of the data file in ./kalnoz-input/";

// Puts a FIFO in place of the input file `file` of the case, fed once with the
// file's bytes by a process of its own that ends when they are written (or
// after two minutes, when no run opened the FIFO).
void feed_through_fifo(const ExampleCase& c, const std::string& file) {
    const fs::path p = c.dir.path / "kalnoz-input" / file;
    const std::string bytes = read_bytes(p);
    fs::remove(p);
    ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
    const pid_t feeder = ::fork();
    ASSERT_GE(feeder, 0);
    if (feeder == 0) {
        // the writer is left to the system at once, so that nobody waits for it
        if (::fork() != 0) ::_exit(0);
        ::alarm(120);
        const int fd = ::open(p.c_str(), O_WRONLY);
        for (std::size_t done = 0; fd >= 0 && done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    int st = 0;
    ::waitpid(feeder, &st, 0);
}

// A continued run of the example from a restart file of ones (write_restart,
// stored at iteration 5) that runs 2 iterations when the file is taken.
void continue_from_ones(ExampleCase& c) {
    c.set(R_reload, "1");
    c.set(R_tolerance, "-1");
    c.set(R_itmax, "2");
    write_restart(c, 5);
}

// Replaces record `rec` of the case's restart file, whose records end with
// CR LF, by `text` (which may hold several records, each but the last ended by
// CR LF); a record past the last one is added.
void set_restart_record(const ExampleCase& c, int rec, const std::string& text) {
    const fs::path p = c.output("kalnoz-backup-nozzle-euler");
    std::string bytes = read_bytes(p);
    std::size_t b = 0;
    for (int k = 1; k < rec; ++k) b = bytes.find('\n', b) + 1;
    if (b == bytes.size()) {
        bytes += text + "\r\n";
    } else {
        const std::size_t e = bytes.find("\r\n", b);
        bytes.replace(b, e - b, text);
    }
    write_bytes(p, bytes);
}

// The fourteen values of a volume record of write_restart, all 1.
std::string ones(int n = 14) {
    std::string r;
    for (int k = 0; k < n; ++k) r += "  1.000000000000000E+00";
    return r;
}

const std::string restart_file = "load_backup: Backup file ./kalnoz-output/kalnoz-backup-nozzle-euler";

// Each row must end before any iteration with one line naming the value, not
// with a heap overflow or a crash on bad grid counts, an integer overflow, a
// run that never stops or gives not-a-number figures, an allocation that would
// take the machine's memory, or a file created outside the case folder.
TEST(BadInput, EndsTheRunWithOneLineBeforeAnyIteration) {
    const std::string data_nan = "severe (64): input conversion error, unit 10, file ./kalnoz-input/kalnoz.dat";
    const std::string name_rule =
        "read_input: the data-file name of ./kalnoz-input/kalnoz-input.dat may not hold '/', '\\' or a control "
        "character; found ";
    const BadInput cases[] = {
        // grid counts
        {"nx = 0", [](ExampleCase& c) { c.set(R_nx, "0"); }, 1,
         "read_input: nx = 0 real volumes along csi; the grid needs at least 1"},
        {"nx = -2", [](ExampleCase& c) { c.set(R_nx, "-2"); }, 1,
         "read_input: nx = -2 real volumes along csi; the grid needs at least 1"},
        {"ny = 0", [](ExampleCase& c) { c.set(R_ny, "0"); }, 1,
         "read_input: ny = 0 real volumes along eta; the grid needs at least 1"},
        {"ny = -1", [](ExampleCase& c) { c.set(R_ny, "-1"); }, 1,
         "read_input: ny = -1 real volumes along eta; the grid needs at least 1"},
        {"nx a null value", [](ExampleCase& c) { set_record(c, "kalnoz.dat", R_nx, ",   nx"); }, 1,
         no_value(2, ",   nx", "nx")},
        {"ny ended by a slash", [](ExampleCase& c) { set_record(c, "kalnoz.dat", R_ny, "/ ny"); }, 1,
         no_value(3, "/ ny", "ny")},
        {"nx = -2147483648 given as a number", [](ExampleCase& c) { c.set(R_nx, "-2147483648"); }, 1,
         "read_input: nx has no value (a null value in the data file) or -2147483648; the grid needs at least 1 "
         "real volume along csi"},
        {"fewer real volumes than the contour's 30", [](ExampleCase& c) { c.set(R_nx, "20"); }, 1,
         "read_contour: nx = 20 real volumes are fewer than the 30 volumes of the contour's parts; nx must be a "
         "whole multiple of 30"},
        {"contour volumes adding up past 32 bits",
         [](ExampleCase& c) {
             set_record(c, "contorno.txt", 13, "0.040000000000     2147483647    :: câmara");
             set_record(c, "contorno.txt", 14, "0.010000000000     2147483647    :: arredondamento");
         },
         1,
         "read_contour: nx = 60 real volumes are fewer than the 4294967318 volumes of the contour's parts; nx must "
         "be a whole multiple of 4294967318"},
        // integer ranges
        {"itb1 = -2147483648",
         [](ExampleCase& c) {
             c.set(R_itb1, "-2147483648");
             c.set(R_tolerance, "-1");
             c.set(R_itmax, "2");
         },
         0, "", true},
        {"it1 = -2147483648",
         [](ExampleCase& c) {
             c.set(R_it1, "-2147483648");
             c.set(R_tolerance, "-1");
             c.set(R_itmax, "2");
         },
         0, "", true},
        {"itmax + it_start past 2^31",
         [](ExampleCase& c) {
             c.set(R_reload, "1");
             c.set(R_itmax, "2147483647");
             write_restart(c, 5);
         },
         1,
         "main: itmax + it_start = 2147483647 + 6 from the restart file lies outside the 32-bit iteration numbers "
         "(-2147483648 to 2147483647)"},
        {"restart at iteration 2147483647",
         [](ExampleCase& c) {
             c.set(R_reload, "1");
             write_restart(c, INT_MAX);
         },
         1,
         "load_backup: Backup file ./kalnoz-output/kalnoz-backup-nozzle-euler holds iteration 2147483647, the last "
         "32-bit iteration number; the run cannot continue after it"},
        // restart files that no run can have written
        {"restart with norm1 = 0",
         [](ExampleCase& c) {
             c.set(R_reload, "1");
             write_restart(c, 5, 0.0);
         },
         1,
         "load_backup: Backup file ./kalnoz-output/kalnoz-backup-nozzle-euler holds the reference norm norm1 = "
         "0.000000000000000E+000; it must be a finite number above 0"},
        {"restart with a negative norm1",
         [](ExampleCase& c) {
             c.set(R_reload, "1");
             write_restart(c, 5, -2.5);
         },
         1,
         "load_backup: Backup file ./kalnoz-output/kalnoz-backup-nozzle-euler holds the reference norm norm1 = "
         "-2.50000000000000; it must be a finite number above 0"},
        {"restart with norm1 = NaN",
         [](ExampleCase& c) {
             c.set(R_reload, "1");
             write_restart(c, 5, NAN);
         },
         1,
         "load_backup: Backup file ./kalnoz-output/kalnoz-backup-nozzle-euler holds the reference norm norm1 = "
         "NaN; it must be a finite number above 0"},
        {"restart with norm1 = Infinity",
         [](ExampleCase& c) {
             c.set(R_reload, "1");
             write_restart(c, 5, INFINITY);
         },
         1,
         "load_backup: Backup file ./kalnoz-output/kalnoz-backup-nozzle-euler holds the reference norm norm1 = "
         "Infinity; it must be a finite number above 0"},
        // The counts of the data file, not the ones with the fictitious volumes.
        {"restart file of another grid",
         [](ExampleCase& c) {
             c.set(R_reload, "1");
             c.set(R_nx, "90");
             write_restart(c, 5);
         },
         1,
         "load_backup: Backup file ./kalnoz-output/kalnoz-backup-nozzle-euler is for nx = 60, ny = 20, not for "
         "this run's nx = 90, ny = 20"},
        // The copy of the plot template after the last iteration needs gnu/.
        {"no folder gnu", [](ExampleCase& c) { fs::remove_all(c.dir.path / "gnu"); }, 1,
         "check_plot_template_folder: the folder ./gnu, which holds the plot template "
         "./gnu/kalnoz_SIM_ID_main_fields_boundaries.gnu, does not exist; the case folder needs it (an empty one "
         "serves: the template is then created empty and draws nothing)"},
        {"restart at a negative iteration",
         [](ExampleCase& c) {
             c.set(R_reload, "1");
             write_restart(c, -5);
         },
         1,
         "load_backup: Backup file ./kalnoz-output/kalnoz-backup-nozzle-euler holds iteration -5; a stored "
         "iteration is 0 or more"},
        // memory: 130 arrays of 2e9 doubles, the post-processing's two included
        {"a grid of 2 TB",
         [](ExampleCase& c) {
             c.set(R_nx, "10000");
             c.set(R_ny, "200000");
         },
         1, "allocate_arrays: nx = 10000, ny = 200000 and solver = 0 need 2080451844432 bytes of arrays; "},
        // not-a-number and infinities in the user's files
        {"tolerance = NaN", [](ExampleCase& c) { c.set(R_tolerance, "NaN"); }, 64, data_nan},
        {"pr = NaN", [](ExampleCase& c) { c.set(R_pr, "NaN"); }, 64, data_nan},
        {"go = Infinity", [](ExampleCase& c) { c.set(R_go, "Infinity"); }, 64, data_nan},
        {"dt1 = -inf", [](ExampleCase& c) { c.set(R_dt1, "-inf"); }, 64, data_nan},
        {"inlet radius NaN", [](ExampleCase& c) { set_record(c, "contorno.txt", 2, "NaN   :: inlet radius"); }, 64,
         "severe (64): input conversion error, unit 40, file ./kalnoz-input/contorno.txt"},
        {"end radius Infinity", [](ExampleCase& c) { set_record(c, "contorno.txt", 21, "Infinity"); }, 64,
         "severe (64): input conversion error, unit 40, file ./kalnoz-input/contorno.txt"},
        {"tap position NaN", [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 5, "3     NaN"); }, 64,
         "severe (64): input conversion error, unit 7, file ./kalnoz-input/pontos_experimentais.txt"},
        // null values in the data file, which leave a parameter at 0: blank
        // records count, and a record is shown without the CRs of line ends
        {"beta2 a slash after two blank records",
         [](ExampleCase& c) { set_record(c, "kalnoz.dat", R_beta2, "\n  \t\n/   beta2"); }, 1,
         no_value(16, "/   beta2", "beta2")},
        {"itmax a comma before its value", [](ExampleCase& c) { set_record(c, "kalnoz.dat", R_itmax, ", 5000"); },
         1, no_value(24, ", 5000", "itmax")},
        {"tolerance a repeat of null values",
         [](ExampleCase& c) { set_record(c, "kalnoz.dat", R_tolerance, "2*  tolerance"); }, 1,
         no_value(25, "2*  tolerance", "tolerance")},
        {"ccTw a slash on a record ended by CR CR LF",
         [](ExampleCase& c) { set_record(c, "kalnoz.dat", R_ccTw, "/ ccTw\r\r"); }, 1, no_value(19, "/ ccTw", "ccTw")},
        {"a null data-file name", [](ExampleCase& c) { set_record(c, "kalnoz-input.dat", 1, ","); }, 1,
         "read_input: ./kalnoz-input/kalnoz-input.dat: record 1 holds \"," + no_data_file_name},
        {"a slash for the data-file name after a blank record",
         [](ExampleCase& c) { set_record(c, "kalnoz-input.dat", 1, "\n/ kalnoz.dat"); }, 1,
         "read_input: ./kalnoz-input/kalnoz-input.dat: record 2 holds \"/ kalnoz.dat" + no_data_file_name},
        // what still runs: 0 given as a number (for tolerance the endless
        // run, here stopped by the interval of the restart writes), and input
        // files that are pipes fed once, read record by record
        {"tolerance 0 given as a number",
         [](ExampleCase& c) {
             c.set(R_tolerance, "0");
             c.set(R_wbkp, "0");
         },
         1, "init: wbkp = 0: the interval of the restart writes must not be 0"},
        {"data file a FIFO fed once",
         [](ExampleCase& c) {
             c.set(R_tolerance, "-1");
             c.set(R_itmax, "2");
             feed_through_fifo(c, "kalnoz.dat");
         },
         0, "", true},
        {"kalnoz-input.dat a FIFO fed once",
         [](ExampleCase& c) {
             c.set(R_tolerance, "-1");
             c.set(R_itmax, "2");
             feed_through_fifo(c, "kalnoz-input.dat");
         },
         0, "", true},
        // restart files that no run writes: a value that is not a finite
        // number, a record past the last volume's
        {"restart with tcpu = NaN",
         [](ExampleCase& c) {
             continue_from_ones(c);
             set_restart_record(c, 2, "5 1.0 NaN");
         },
         1, restart_file + " holds the CPU time tcpu = NaN in record 2; it must be a finite number"},
        {"restart with tcpu = -Infinity after a blank record",
         [](ExampleCase& c) {
             continue_from_ones(c);
             set_restart_record(c, 2, "\r\n5 1.0 -Infinity");
         },
         1, restart_file + " holds the CPU time tcpu = -Infinity in record 3; it must be a finite number"},
        {"restart with p_in = NaN",
         [](ExampleCase& c) {
             continue_from_ones(c);
             set_restart_record(c, 5, "NaN");
         },
         1, restart_file + " holds p_in = NaN for row j = 3 in record 5; it must be a finite number"},
        {"restart with T = NaN",
         [](ExampleCase& c) {
             continue_from_ones(c);
             set_restart_record(c, 2 + 22 + 65, ones(2) + " NaN" + ones(11));
         },
         1, restart_file + " holds T = NaN for volume i = 3, j = 2 in record 89; it must be a finite number"},
        {"restart with Vcn = Infinity in the last volume",
         [](ExampleCase& c) {
             continue_from_ones(c);
             set_restart_record(c, 1388, ones(13) + " Infinity");
         },
         1, restart_file + " holds Vcn = Infinity for volume i = 62, j = 22 in record 1388; it must be a finite number"},
        {"restart with a volume record repeated",
         [](ExampleCase& c) {
             continue_from_ones(c);
             set_restart_record(c, 100, ones() + "\r\n" + ones());
         },
         1,
         restart_file + " holds more records than its grid of nx = 60, ny = 20 has: record 1389 follows the "
         "record of its last volume, with which a restart file ends"},
        {"restart with a value after blank records past its end",
         [](ExampleCase& c) {
             continue_from_ones(c);
             set_restart_record(c, 1389, "\r\n \t\r\n0");
         },
         1,
         restart_file + " holds more records than its grid of nx = 60, ny = 20 has: record 1391 follows the "
         "record of its last volume, with which a restart file ends"},
        // what still runs: a run's own restart file, with blank records inside
        // and after it
        {"restart file of a run, blank records inside and after it",
         [](ExampleCase& c) {
             c.set(R_tolerance, "-1");
             c.set(R_itmax, "2");
             c.set(R_wbkp, "1");
             ASSERT_EQ(c.run().status, 0);
             c.set(R_reload, "1");
             const fs::path p = c.output("kalnoz-backup-nozzle-euler");
             std::string bytes = read_bytes(p);
             ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
             bytes.insert(bytes.find("\r\n") + 2, "   \r\n");
             write_bytes(p, bytes + "\r\n \t \r\n\r\r\n");
         },
         0, "", true},
        // the data file's name
        {"data file in the parent folder",
         [](ExampleCase& c) { set_record(c, "kalnoz-input.dat", 1, "'../escaped.dat'"); }, 1,
         name_rule + "'/' at position 3"},
        {"backslash in the data file's name",
         [](ExampleCase& c) { set_record(c, "kalnoz-input.dat", 1, "'a\\b.dat'"); }, 1,
         name_rule + "'\\' at position 2"},
        {"tab in the data file's name", [](ExampleCase& c) { set_record(c, "kalnoz-input.dat", 1, "'a\tb.dat'"); }, 1,
         name_rule + "the control character 9 at position 2"},
    };
    for (const auto& c : cases) expect_refused(c);
}

// A null value ("/" or "," before any value) leaves its parameter as it was,
// 0 for every number: in each of the 38 records of the data file it ends the
// run with one line naming the record and the parameter, and the run writes
// nothing but that line.
TEST(BadInput, NullValueInAnyRecordOfTheDataFileIsRefusedByName) {
    const char* const names[] = {"sim_id", "nx",     "ny",     "kg",     "a1",    "coord",    "Rg",     "gamma",
                                 "po",     "T0",     "pr",     "go",     "beta1", "beta2",    "itb1",   "itb2",
                                 "modvis", "modtur", "ccTw",   "it1",    "it2",   "dt1",      "dt2",    "itmax",
                                 "tolerance", "imax", "nitm_u", "nitm_p", "reload", "wbkp",  "wlf",    "sem_a",
                                 "sem_g",  "w_g",    "w_cam",  "ver_tela", "num",  "solver"};
    static_assert(std::size(names) == R_solver);
    for (int rec = R_sim_id; rec <= R_solver; ++rec) {
        const std::string shown = std::string(rec % 2 ? "/" : ",") + "   " + names[rec - 1];
        SCOPED_TRACE(shown);
        ExampleCase e;
        set_record(e, "kalnoz.dat", rec, shown);
        const RunResult r = e.run();
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, " " + no_value(rec, shown, names[rec - 1]) + "\r\n");
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(fs::is_empty(e.dir.path / "kalnoz-output"));
    }
}

// Why the runs of the permission rows below cannot be made, or nothing when
// they can. A run is made by the tests' own user, or by nobody (uid and gid
// 65534) when the tests run as root, whom permission bits do not stop; that
// user must read a file of a temporary folder and be refused one without
// read permission.
std::string why_permission_rows_cannot_run() {
    const TempDir d;
    const bool root = ::geteuid() == 0;
    const std::string who = root ? "nobody (uid 65534)" : "the tests' user";
    const std::string readable = (d.path / "readable").string();
    const std::string shut = (d.path / "shut").string();
    write_bytes(readable, "x");
    write_bytes(shut, "x");
    fs::permissions(shut, fs::perms::none);
    if (root)
        for (const std::string& p : {d.path.string(), readable, shut})
            if (::lchown(p.c_str(), 65534, 65534) != 0)
                return "the tests run as root and cannot give their files to nobody (uid 65534)";
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        if (::open(readable.c_str(), O_RDONLY) < 0) ::_exit(3);
        if (::open(shut.c_str(), O_RDONLY) >= 0) ::_exit(4);
        ::_exit(0);
    }
    int st = 0;
    if (pid < 0 || ::waitpid(pid, &st, 0) != pid || !WIFEXITED(st)) return "no child process could be made";
    switch (WEXITSTATUS(st)) {
        case 0: return "";
        case 2: return "the tests run as root and cannot become nobody (uid 65534): setuid failed";
        case 3: return who + " cannot read a file of a temporary folder";
        default: return "permission bits do not stop " + who + ": a file without read permission was opened";
    }
}

// The names, kinds and sizes of what lies below a folder, links not followed.
std::string tree(const fs::path& dir) {
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const fs::file_status s = entry.symlink_status();
        std::string line =
            entry.path().lexically_relative(dir).string() + " " + std::to_string(static_cast<int>(s.type()));
        if (fs::is_regular_file(s)) line += " " + std::to_string(fs::file_size(entry.path()));
        if (fs::is_symlink(s)) line += " -> " + fs::read_symlink(entry.path()).string();
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string t = dir.filename().string() + "\n";
    for (const auto& l : lines) t += l + "\n";
    return t;
}

// The open of the plot template after the last iteration reads the template,
// through links too, or creates it empty when it is missing. A case where
// that open would fail ends before the first iteration with one line naming
// the path, and leaves nothing of the run in kalnoz-output but its listing;
// every case where it succeeds runs. The runs are made by a user whom
// permission bits stop: the tests' own, or nobody, who then owns the whole case
// folder, when the tests run as root.
TEST(BadInput, PlotTemplateThatCannotBeReadOrCreatedEndsTheRunBeforeAnyIteration) {
    const std::string why = why_permission_rows_cannot_run();
    if (!why.empty()) GTEST_SKIP() << why;
    const std::string check = "check_plot_template_folder: ";
    const std::string tmpl_path = "./gnu/kalnoz_SIM_ID_main_fields_boundaries.gnu";
    const std::string cannot_create =
        check + "the plot template " + tmpl_path + " was not found and the folder ./gnu cannot be written, so the "
        "template could not be created empty after the last iteration; put the template in ./gnu or make ./gnu "
        "writable";
    const std::string cannot_search =
        check + "the folder ./gnu cannot be searched, so whether it holds the plot template " + tmpl_path +
        " cannot be told and the template could not be opened after the last iteration; make ./gnu searchable (x)";
    const std::string cannot_read = check + "the plot template " + tmpl_path +
                                    " cannot be read, so it could not be copied after the last iteration; make the "
                                    "template readable";
    const std::string a_folder = check + "the plot template " + tmpl_path +
                                 " is a folder, not a file, so it could not be copied after the last iteration; put "
                                 "the template file in its place";
    const std::string link_cannot_create =
        check + "the plot template " + tmpl_path + " is a link to ./gnu/../shared/t.gnu, which was not found and "
        "cannot be created there, so the template could not be created empty after the last iteration; put the "
        "template at ./gnu/../shared/t.gnu or make its folder writable";
    const std::string missing_notice =
        " the plot template " + tmpl_path + " was not found: it is created empty and its copy draws nothing\r\n";

    using Arrange = void (*)(const fs::path& tmpl);
    const Arrange keep = [](const fs::path&) {};
    const Arrange remove = [](const fs::path& tmpl) { fs::remove(tmpl); };
    // a link to shared/t.gnu, which is missing, with shared/ read-only or not
    const Arrange link_into_read_only = [](const fs::path& tmpl) {
        fs::remove(tmpl);
        fs::create_directory(tmpl.parent_path() / ".." / "shared");
        fs::permissions(tmpl.parent_path() / ".." / "shared", static_cast<fs::perms>(0555));
        fs::create_symlink("../shared/t.gnu", tmpl);
    };
    const Arrange link_into_writable = [](const fs::path& tmpl) {
        fs::remove(tmpl);
        fs::create_directory(tmpl.parent_path() / ".." / "shared");
        fs::create_symlink("../shared/t.gnu", tmpl);
    };
    struct Case {
        const char* what;
        Arrange arrange;                // the template and a link's target, before they get their owner
        unsigned gnu_mode;              // of gnu/ during the run
        std::string refusal;            // the run's one line; empty for a run that goes on
        const char* created = nullptr;  // the file a run creates empty for a missing template
    };
    const Case cases[] = {
        {"template missing, gnu/ read-only", remove, 0555, cannot_create},
        {"template missing, gnu/ writable but not searchable", remove, 0666, cannot_search},
        {"template in a gnu/ that cannot be searched", keep, 0666, cannot_search},
        {"template without any permission", [](const fs::path& t) { fs::permissions(t, fs::perms::none); }, 0755,
         cannot_read},
        {"write-only template", [](const fs::path& t) { fs::permissions(t, fs::perms::owner_write); }, 0755,
         cannot_read},
        {"folder of the template's name",
         [](const fs::path& t) {
             fs::remove(t);
             fs::create_directory(t);
         },
         0755, a_folder},
        {"template a link to itself",
         [](const fs::path& t) {
             fs::remove(t);
             fs::create_symlink(t.filename(), t);
         },
         0755, cannot_read},
        {"template a link to a missing file in a read-only folder", link_into_read_only, 0755, link_cannot_create},
        // runs that go on
        {"template in a read-only gnu/", keep, 0555, ""},
        {"read-only template in a read-only gnu/",
         [](const fs::path& t) { fs::permissions(t, static_cast<fs::perms>(0444)); }, 0555, ""},
        {"template in a gnu/ that can only be searched", keep, 0111, ""},
        {"template missing, gnu/ writable", remove, 0755, "", "gnu/kalnoz_SIM_ID_main_fields_boundaries.gnu"},
        {"template a link to a missing file in a writable folder, gnu/ read-only", link_into_writable, 0555, "",
         "shared/t.gnu"},
    };
    // one row; a failed assertion ends the row, not the table
    const auto run_row = [&](const Case& c) {
        SCOPED_TRACE(c.what);
        ExampleCase e;
        e.set(R_tolerance, "-1");
        e.set(R_itmax, "10");
        const fs::path gnu = e.dir.path / "gnu";
        const fs::path tmpl = gnu / "kalnoz_SIM_ID_main_fields_boundaries.gnu";
        const std::string tmpl_bytes = read_bytes(tmpl);
        c.arrange(tmpl);
        write_restart(e, 5);  // an earlier run's, which a refused run must leave alone
        const fs::path restart = e.output("kalnoz-backup-nozzle-euler");
        const std::string restart_before = read_bytes(restart);
        // the template, its folder and a link's target folder, which a
        // refused run leaves as they were
        const auto template_folders = [&] {
            const fs::path shared = e.dir.path / "shared";
            return tree(gnu) + (fs::exists(shared) ? tree(shared) : "");
        };
        const std::string folders_before = template_folders();
        if (::geteuid() == 0) {
            ASSERT_EQ(::lchown(e.dir.path.c_str(), 65534, 65534), 0);
            for (const auto& entry : fs::recursive_directory_iterator(e.dir.path))
                ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0) << entry.path();
        }
        fs::permissions(gnu, static_cast<fs::perms>(c.gnu_mode));
        Launch how;
        how.as_nobody = true;
        const RunResult r = e.finish(e.start(how));
        // for the reading of the case folder and its removal
        fs::permissions(gnu, fs::perms::owner_all);
        if (fs::exists(e.dir.path / "shared")) fs::permissions(e.dir.path / "shared", fs::perms::owner_all);
        ASSERT_EQ(r.status, c.refusal.empty() ? 0 : 1) << r.out << r.err;
        EXPECT_EQ(r.err, "");
        if (!c.refusal.empty()) {
            EXPECT_EQ(r.out, " " + c.refusal + "\r\n");
            std::vector<std::string> written;
            for (const auto& entry : fs::directory_iterator(e.dir.path / "kalnoz-output"))
                written.push_back(entry.path().filename().string());
            std::sort(written.begin(), written.end());
            EXPECT_EQ(written, (std::vector<std::string>{"kalnoz-backup-nozzle-euler", "kalnoz-nozzle-euler.lst"}));
            EXPECT_EQ(read_bytes(restart), restart_before);
            EXPECT_TRUE(e.progress().empty());
            EXPECT_EQ(template_folders(), folders_before);
        } else if (c.created != nullptr) {
            EXPECT_EQ(occurrences(r.out, missing_notice), 1) << r.out;
            EXPECT_EQ(read_bytes(e.dir.path / c.created), "");
            ASSERT_TRUE(fs::exists(e.output("kalnoz_nozzle-euler_main_fields_boundaries.gnu")));
            EXPECT_EQ(read_bytes(e.output("kalnoz_nozzle-euler_main_fields_boundaries.gnu")), "");
        } else {
            EXPECT_EQ(r.out.find("plot template"), std::string::npos) << r.out;
            EXPECT_EQ(read_bytes(tmpl), tmpl_bytes);
            // the copy: one record a line of the template, the identifier in
            // place of SIM_ID
            std::vector<std::string> expected;
            std::istringstream lines(tmpl_bytes);
            for (std::string l; std::getline(lines, l);) {
                for (std::size_t k; (k = l.find("SIM_ID")) != std::string::npos;) l.replace(k, 6, "nozzle-euler");
                expected.push_back(" " + l);
            }
            ASSERT_GT(expected.size(), 10u);
            EXPECT_EQ(file_records(e.output("kalnoz_nozzle-euler_main_fields_boundaries.gnu")), expected);
        }
    };
    for (const auto& c : cases) run_row(c);
}

// The ramps of dt and beta interpolate linearly between bounds anywhere in
// the 32-bit range.
TEST(Ramp, BoundsAtTheEndsOfThe32BitRangeGiveTheLinearValue) {
    // The value expected is v1 + (v2 - v1) * (it - i1) / (i2 - i1), with v1 = 1 and v2 = 3.
    struct Case {
        int it, i1, i2;
        double expected;  // v1 = 1, v2 = 3
    };
    // The first row is an ordinary ramp: 50 / 500 of the way gives 1.2. In the next four either it
    // - i1 or i2 - i1 can pass 2147483647, as 1 - INT_MIN = 2147483649 does, so the differences
    // are written out as doubles. The last row, like the one before it, sits on a bound and must
    // give that bound's value.
    const Case cases[] = {
        {150, 100, 600, 1.0 + 2.0 * 50.0 / 500.0},
        {1, INT_MIN, 600, 1.0 + 2.0 * 2147483649.0 / 2147484248.0},
        {1, INT_MIN, INT_MAX, 1.0 + 2.0 * 2147483649.0 / 4294967295.0},
        {INT_MAX - 1, -5, INT_MAX, 1.0 + 2.0 * 2147483651.0 / 2147483652.0},
        {INT_MIN, INT_MIN, INT_MAX, 1.0},
        {INT_MAX, INT_MIN, INT_MAX, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.it) + " in " + std::to_string(c.i1) + ".." + std::to_string(c.i2));
        // Allows a few units in the last place, since ramp may round in another order than the
        // expressions in the table.
        EXPECT_DOUBLE_EQ(kalnoz::ramp(c.it, c.i1, c.i2, 1.0, 3.0), c.expected);
    }
}

}  // namespace
}  // namespace kalnoz_test
