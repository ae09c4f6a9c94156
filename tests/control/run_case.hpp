// Whole runs of the kalnoz executable on a copy of the example case, with
// parameters changed record by record, and readers of the files they leave.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_dir.hpp"
#include "control/backup.hpp"
#include "common/arrays.hpp"

namespace kalnoz_test {

// Record numbers of the data file's parameters.
enum Rec {
    R_sim_id = 1, R_nx, R_ny, R_kg, R_a1, R_coord, R_Rg, R_gamma, R_po, R_T0, R_pr, R_go, R_beta1, R_beta2,
    R_itb1, R_itb2, R_modvis, R_modtur, R_ccTw, R_it1, R_it2, R_dt1, R_dt2, R_itmax, R_tolerance, R_imax,
    R_nitm_u, R_nitm_p, R_reload, R_wbkp, R_wlf, R_sem_a, R_sem_g, R_w_g, R_w_cam, R_ver_tela, R_num, R_solver
};

struct RunResult {
    int status = -1;  // exit status, -1 when the run ended on a signal
    int signal = 0;   // the signal that ended it
    std::string out, err;
};

// How a run is started beyond its data: standard output closed, a limit on the
// size of every file it writes (a full disk for the file that passes it, as
// `ulimit -f` sets it), made by the user nobody (uid and gid 65534) when the
// tests run as root, whom permission bits do not stop.
struct Launch {
    bool close_stdout = false;
    long file_size_limit = 0;  // bytes; 0 for none
    bool as_nobody = false;    // no effect for an ordinary user
};

// Whether the bytes of a listing that is still being written hold the whole
// progress line (7 + 5·24 characters and CR LF) of iteration `it`.
inline bool has_progress_line(const std::string& bytes, int it) {
    for (std::size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        if (end - start == 7 + 5 * 24 && std::atoi(bytes.substr(start, 7).c_str()) == it) return true;
    return false;
}

// How many times `word` stands in `text`.
inline int occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t k = text.find(word); k != std::string::npos; k = text.find(word, k + 1)) ++n;
    return n;
}

// One progress line of the listing file.
struct Progress {
    int it;
    double norm_ratio, fmi, fme_fmi, Fd_ratio, dFd;
};

class ExampleCase {
  public:
    TempDir dir;
    fs::path data_file;
    std::string sim_id;  // the identifier the example's data file gives

    // A copy of an example (examples/nozzle, the axisymmetric one, unless
    // `example` names another); `real_plots` false puts a gnuplot that draws
    // nothing in ./gnuplot/, so that runs which do not look at the images stay quick.
    explicit ExampleCase(bool real_plots = false, const std::string& example = "nozzle",
                         const std::string& id = "nozzle-euler")
        : sim_id(id) {
        fs::copy(fs::path(KALNOZ_SOURCE_DIR) / "examples" / example, dir.path, fs::copy_options::recursive);
        fs::create_directories(dir.path / "kalnoz-output");
        data_file = dir.path / "kalnoz-input" / "kalnoz.dat";
        if (!real_plots) {
            fs::create_directories(dir.path / "gnuplot");
            write_bytes(dir.path / "gnuplot" / "gnuplot", "#!/bin/sh\nexit 0\n");
            fs::permissions(dir.path / "gnuplot" / "gnuplot", fs::perms::owner_all);
        }
    }

    // Replaces the value of record `rec`, keeping its comment.
    void set(int rec, const std::string& value) {
        std::ifstream in(data_file);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        ASSERT_LE(rec, static_cast<int>(lines.size()));
        std::string& l = lines[rec - 1];
        const std::size_t end = l.find_first_of(" \t");
        l = value + "  " + (end == std::string::npos ? std::string() : l.substr(end));
        std::ofstream out(data_file, std::ios::trunc);
        for (const auto& x : lines) out << x << "\n";
    }

    RunResult run(const std::string& input = "") const {
        const fs::path in = dir.path / "stdin.txt";
        write_bytes(in, input);
        const std::string cmd = "cd '" + dir.path.string() + "' && '" + KALNOZ_BIN + "' < stdin.txt > stdout.txt 2> stderr.txt";
        const int rc = std::system(cmd.c_str());
        RunResult r;
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = read_bytes(dir.path / "stdout.txt");
        r.err = read_bytes(dir.path / "stderr.txt");
        return r;
    }

    // Starts the program in the case folder as `how` says, with an empty
    // standard input, standard output to stdout.txt and errors to stderr.txt.
    pid_t start(const Launch& how = {}) const {
        write_bytes(dir.path / "stdin.txt", "");
        const std::string folder = dir.path.string();
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        const int in = ::open("stdin.txt", O_RDONLY);
        const int out = ::open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        for (int fd : {in, out, err})
            if (fd > 2) ::close(fd);
        if (how.close_stdout) ::close(1);
        if (how.file_size_limit > 0) {
            // SIGXFSZ keeps its default action, which ends the process unless
            // the program ignores it and reports the failed write
            ::signal(SIGXFSZ, SIG_DFL);
            const rlimit lim{static_cast<rlim_t>(how.file_size_limit), static_cast<rlim_t>(how.file_size_limit)};
            if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(127);
        }
        if (how.as_nobody && ::geteuid() == 0) {
            // the program is opened while still root, so that nobody needs no
            // search right on the folders above the build
            const int exe = ::open(KALNOZ_BIN, O_RDONLY | O_CLOEXEC);
            if (exe < 0 || ::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(127);
            char* const argv[] = {const_cast<char*>(KALNOZ_BIN), nullptr};
            ::fexecve(exe, argv, environ);
            ::_exit(127);
        }
        ::execl(KALNOZ_BIN, KALNOZ_BIN, static_cast<char*>(nullptr));
        ::_exit(127);
    }

    // Waits for a run that `start` began and gives its status and console.
    RunResult finish(pid_t pid) const {
        int st = 0;
        while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
        }
        RunResult r;
        if (WIFEXITED(st)) r.status = WEXITSTATUS(st);
        if (WIFSIGNALED(st)) r.signal = WTERMSIG(st);
        r.out = read_bytes(dir.path / "stdout.txt");
        r.err = read_bytes(dir.path / "stderr.txt");
        return r;
    }

    // Starts a run and kills it with `sig` once its listing shows the progress
    // line of iteration `it` (or after a minute, which fails the test).
    RunResult run_and_kill_at(int it, int sig, const std::string& listing) const {
        const pid_t pid = start();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        int st = 0;
        while (!has_progress_line(read_bytes(output(listing)), it)) {
            if (::waitpid(pid, &st, WNOHANG) == pid) {
                ADD_FAILURE() << "the run ended before it was killed";
                RunResult r;
                r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
                return r;
            }
            if (std::chrono::steady_clock::now() > limit) {
                ADD_FAILURE() << "no progress line of iteration " << it << " within a minute";
                break;
            }
            ::usleep(2000);
        }
        ::kill(pid, sig);
        return finish(pid);
    }

    fs::path output(const std::string& name) const { return dir.path / "kalnoz-output" / name; }

    // The progress lines of the listing file, in order.
    std::vector<Progress> progress(const std::string& id = "") const {
        std::vector<Progress> p;
        for (const auto& rec : file_records(output("kalnoz-" + (id.empty() ? sim_id : id) + ".lst"))) {
            if (rec.size() != 7 + 5 * 24) continue;
            std::istringstream s(rec);
            Progress x{};
            if (s >> x.it >> x.norm_ratio >> x.fmi >> x.fme_fmi >> x.Fd_ratio >> x.dFd) p.push_back(x);
        }
        return p;
    }

    // The value of the last "MAIN RESULTS" record whose text contains `key`
    // (a continued run appends its results to the listing).
    double main_result(const std::string& key, const std::string& id = "") const {
        double value = NAN;
        bool found = false;
        for (const auto& rec : file_records(output("kalnoz-" + (id.empty() ? sim_id : id) + ".lst")))
            if (rec.find(" .....: ") == 23 && rec.find(key) != std::string::npos) {
                value = std::stod(rec.substr(0, 23));
                found = true;
            }
        if (!found) ADD_FAILURE() << "no main result " << key;
        return value;
    }
};

// Replaces record `rec` (1-based) of an input file of the case.
inline void set_record(const ExampleCase& c, const std::string& file, int rec, const std::string& text) {
    const fs::path p = c.dir.path / "kalnoz-input" / file;
    std::string bytes = read_bytes(p);
    std::size_t b = 0;
    for (int k = 1; k < rec; ++k) b = bytes.find('\n', b) + 1;
    const std::size_t e = bytes.find('\n', b);
    bytes.replace(b, e - b, text);
    write_bytes(p, bytes);
}

// A restart file of the example grid (62 x 22 volumes) stored at iteration `it`
// with the reference norm `norm1`.
inline void write_restart(const ExampleCase& c, int it, double norm1 = 1.0) {
    InDir in(c.dir.path);
    const int nx = 62, ny = 22;
    const kalnoz::Field f(nx * ny, 1.0), row(ny, 1.0);
    kalnoz::save_backup(nx, ny, it, norm1, 0.0, f, row, f, f, f, f, f, f, f, f, f, f, f, f, f, "nozzle-euler");
}

// One row of a table of bad input: how the example is spoilt, the exit status
// and the one line the run must end on.
struct BadInput {
    const char* what;
    void (*spoil)(ExampleCase& c);
    int status;
    std::string line;       // the screen's one line (status 1) or the error stream's (a failed read)
    bool iterates = false;  // the run iterates before it ends (a row that must run normally)
};

// Runs the spoilt example and checks its end: one line on the screen and
// nothing on the error stream for the program's own stops (status 1), the
// failure line for a failed read; a run refused before the loop leaves the
// restart file as it was and writes no residual file.
inline void expect_refused(const BadInput& c) {
    SCOPED_TRACE(c.what);
    ExampleCase e;
    c.spoil(e);
    const fs::path restart = e.output("kalnoz-backup-nozzle-euler");
    const std::string restart_before = fs::exists(restart) ? read_bytes(restart) : "";
    const RunResult r = e.run();
    ASSERT_EQ(r.status, c.status) << r.out << r.err;
    if (c.status == 1) {
        EXPECT_EQ(r.out.rfind(" " + c.line, 0), 0u) << r.out;
        EXPECT_EQ(r.out.find("\r\n"), r.out.size() - 2) << r.out;
        EXPECT_EQ(r.err, "");
    } else if (c.status == 64) {
        EXPECT_EQ(r.err, c.line + "\r\n");
    } else {
        EXPECT_EQ(r.err, "");
    }
    if (!c.iterates) {
        EXPECT_EQ(fs::exists(restart) ? read_bytes(restart) : "", restart_before);
        EXPECT_FALSE(fs::exists(e.output("kalnoz-nozzle-euler-residual.dat")));
    }
    EXPECT_FALSE(fs::exists(e.dir.path / "escaped.dat"));
}

}  // namespace kalnoz_test
