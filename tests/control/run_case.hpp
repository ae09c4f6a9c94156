// Whole runs of the kalnoz executable on a copy of the example case, with
// parameters changed record by record, and readers of the files they leave.
#pragma once

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_dir.hpp"

namespace kalnoz_test {

// Record numbers of the data file's parameters.
enum Rec {
    R_sim_id = 1, R_nx, R_ny, R_kg, R_a1, R_coord, R_Rg, R_gamma, R_po, R_T0, R_pr, R_go, R_beta1, R_beta2,
    R_itb1, R_itb2, R_modvis, R_modtur, R_ccTw, R_it1, R_it2, R_dt1, R_dt2, R_itmax, R_tolerance, R_imax,
    R_nitm_u, R_nitm_p, R_reload, R_wbkp, R_wlf, R_sem_a, R_sem_g, R_w_g, R_w_cam, R_ver_tela, R_num, R_solver
};

struct RunResult {
    int status = -1;
    std::string out, err;
};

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

}  // namespace kalnoz_test
