// What a run leaves behind when it is killed, when a write fails, when it
// diverges and when it starts without a screen: every file whole and its own,
// the restart file the last good state, and a failed run reported as one.
#include <csignal>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "run_case.hpp"

namespace kalnoz_test {
namespace {

const std::string listing = "kalnoz-nozzle-euler.lst";
const std::string residual = "kalnoz-nozzle-euler-residual.dat";
const std::string restart = "kalnoz-backup-nozzle-euler";
constexpr int nx = 62, ny = 22;  // the example's grid with its fictitious volumes

using Data = std::vector<std::pair<int, std::string>>;

enum class Restart {
    Unchanged,     // byte for byte the file of the earlier run
    Iteration,     // a whole file of finite values, of iteration `restart_it`
    LastComplete,  // the state of a whole iteration, as a run ending there writes it
};

struct FileCase {
    const char* name;
    Data before;  // an earlier run in the same folder whose files are rewritten (empty: none)
    Data data;    // the run under test
    Launch how;
    int kill_at;       // SIGKILL once the listing shows this iteration's progress line (0: not killed)
    int status;        // exit status of a run that is not killed
    const char* says;  // a text of the screen or the error stream ("" for none)
    Restart restart;
    int restart_it;
    bool results;  // the main results and the result files are written
};

void set_all(ExampleCase& c, const Data& data) {
    for (const auto& [rec, value] : data) c.set(rec, value);
}

int wlf_of(const Data& data) {
    for (const auto& [rec, value] : data)
        if (rec == R_wlf) return std::stoi(value);
    ADD_FAILURE() << "every case sets wlf";
    return 1;
}

// The iteration numbers of records that begin with one (progress lines of the
// listing, lines of the residual file).
std::vector<int> multiples(int step, std::size_t n) {
    std::vector<int> its;
    for (std::size_t k = 1; k <= n; ++k) its.push_back(step * static_cast<int>(k));
    return its;
}

// A whole restart file of this grid: its records, or none when it is not whole.
std::vector<std::string> whole_restart(const std::string& bytes) {
    const auto recs = records(bytes);
    EXPECT_EQ(recs.size(), static_cast<std::size_t>(2 + ny + nx * ny));
    if (recs.size() != static_cast<std::size_t>(2 + ny + nx * ny)) return {};
    EXPECT_EQ(recs[0], "          62          22");
    EXPECT_EQ(recs[1].size(), 60u);
    for (int j = 0; j < ny; ++j) EXPECT_EQ(recs[2 + j].size(), 22u) << "record " << 3 + j;
    for (std::size_t k = 2 + ny; k < recs.size(); ++k) EXPECT_EQ(recs[k].size(), 322u) << "record " << k + 1;
    return recs;
}

int stored_iteration(const std::vector<std::string>& recs) {
    return recs.empty() ? -1 : std::stoi(recs[1].substr(0, 12));
}

void PrintTo(const FileCase& fc, std::ostream* os) { *os << fc.name; }

class RunFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(RunFiles, LeaveWholeFilesOfTheirOwnRunAndTheLastGoodRestartState) {
    const FileCase& fc = GetParam();
    ExampleCase c;
    std::string earlier_restart;
    if (!fc.before.empty()) {
        set_all(c, fc.before);
        ASSERT_EQ(c.run().status, 0);
        earlier_restart = read_bytes(c.output(restart));
        ASSERT_FALSE(earlier_restart.empty());
    }
    set_all(c, fc.data);
    const RunResult r = fc.kill_at > 0 ? c.run_and_kill_at(fc.kill_at, SIGKILL, listing) : c.finish(c.start(fc.how));
    if (fc.kill_at > 0) {
        EXPECT_EQ(r.signal, SIGKILL);
    } else {
        EXPECT_EQ(r.status, fc.status) << r.out << r.err;
    }
    if (*fc.says) {
        EXPECT_NE((r.out + r.err).find(fc.says), std::string::npos) << r.out << r.err;
    }

    // The listing holds this run alone: one title, one column header, its own
    // progress lines, no screen lines, main results only after a normal end.
    const int wlf = wlf_of(fc.data);
    const auto lst = file_records(c.output(listing));
    int titles = 0, headers = 0, main_results = 0;
    for (const auto& rec : lst) {
        titles += rec == " LISTING FILE OF KALNOZ";
        headers += rec.find("norm / norm1") != std::string::npos;
        main_results += rec == " MAIN RESULTS";
        EXPECT_EQ(rec.find("Aguarde"), std::string::npos) << "a screen line in the listing";
    }
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(headers, 1);
    EXPECT_EQ(main_results, fc.results ? 1 : 0);
    std::vector<int> its;
    for (const auto& p : c.progress()) its.push_back(p.it);
    ASSERT_FALSE(its.empty());
    EXPECT_EQ(its, multiples(wlf, its.size()));

    // The residual file: its header once, then this run's lines.
    const auto res = file_records(c.output(residual));
    ASSERT_FALSE(res.empty());
    EXPECT_EQ(res[0], "#  it   norm / norm1");
    std::vector<int> res_its;
    for (std::size_t k = 1; k < res.size(); ++k) res_its.push_back(std::atoi(res[k].substr(0, 5).c_str()));
    EXPECT_EQ(res_its, multiples(wlf, res_its.size()));

    // The restart file.
    const std::string bytes = read_bytes(c.output(restart));
    switch (fc.restart) {
        case Restart::Unchanged: EXPECT_TRUE(bytes == earlier_restart) << "the earlier restart file was changed"; break;
        case Restart::Iteration:
            EXPECT_EQ(stored_iteration(whole_restart(bytes)), fc.restart_it);
            EXPECT_EQ(bytes.find("NaN"), std::string::npos);
            EXPECT_EQ(bytes.find("Infinity"), std::string::npos);
            break;
        case Restart::LastComplete: {
            // A run of the same data that ends at the stored iteration writes
            // the same state; only the elapsed time differs.
            const auto recs = whole_restart(bytes);
            const int k = stored_iteration(recs);
            ASSERT_GE(k, fc.kill_at);
            ExampleCase ref;
            set_all(ref, fc.data);
            ref.set(R_tolerance, "-1.0");
            ref.set(R_itmax, std::to_string(k));
            ASSERT_EQ(ref.run().status, 0);
            const auto want = whole_restart(read_bytes(ref.output(restart)));
            ASSERT_EQ(recs.size(), want.size());
            EXPECT_EQ(recs[1].substr(0, 36), want[1].substr(0, 36));  // iteration and norm1
            for (std::size_t n = 0; n < recs.size(); ++n) {
                if (n != 1) {
                    EXPECT_EQ(recs[n], want[n]) << "record " << n + 1 << " of iteration " << k;
                }
            }
            break;
        }
    }
    // Nothing is left of a restart write but the file itself (a write that a
    // kill cut short may leave its unfinished temporary file).
    if (fc.kill_at == 0) {
        for (const auto& entry : fs::directory_iterator(c.dir.path / "kalnoz-output"))
            EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }
    if (fc.results || fc.before.empty()) {
        EXPECT_EQ(fs::exists(c.output("mainfields_nozzle-euler.dat")), fc.results);
    }
}

const Data short_run = {{R_tolerance, "-1.0"}, {R_itmax, "60"}, {R_wlf, "3"}, {R_ver_tela, "0"}};
const Data diverging = {{R_dt2, "1.0e-4"}, {R_wbkp, "64"}, {R_wlf, "16"}, {R_ver_tela, "0"}};
Data with(Data d, const Data& more) {
    d.insert(d.end(), more.begin(), more.end());
    return d;
}

INSTANTIATE_TEST_SUITE_P(
    Run, RunFiles,
    ::testing::Values(
        // Killed while it runs until stopped, writing its restart file at every
        // iteration: the earlier run's longer listing and residual lines are gone.
        FileCase{"KilledRun", short_run,
                 {{R_tolerance, "0.0"}, {R_wlf, "5"}, {R_wbkp, "1"}, {R_ver_tela, "0"}}, {}, 25, 0, "",
                 Restart::LastComplete, 0, false},
        // The disk fills up during the restart write at iteration 10.
        FileCase{"FailedRestartWrite",
                 {{R_tolerance, "-1.0"}, {R_itmax, "5"}, {R_wlf, "5"}, {R_ver_tela, "0"}},
                 {{R_tolerance, "-1.0"}, {R_itmax, "20"}, {R_wlf, "5"}, {R_wbkp, "10"}, {R_ver_tela, "0"}},
                 Launch{false, 200000}, 0, 38,
                 "severe (38): error during write, unit 10, file ./kalnoz-output/kalnoz-backup-nozzle-euler",
                 Restart::Unchanged, 0, false},
        // The residual turns to not-a-number at iteration 192, a restart write.
        FileCase{"DivergingRun", {}, diverging, {}, 0, 1, " - ERRO - Numero nao definido", Restart::Iteration,
                 128, false},
        // ... and that is the last iteration.
        FileCase{"DivergingLastIteration", {}, with(diverging, {{R_tolerance, "-1.0"}, {R_itmax, "192"}}), {}, 0,
                 1, " - ERRO - Numero nao definido", Restart::Iteration, 128, false},
        // Standard output closed: the progress lines and the notice go nowhere,
        // not into the listing.
        FileCase{"ClosedStandardOutput", {},
                 {{R_tolerance, "-1.0"}, {R_itmax, "10"}, {R_wlf, "5"}, {R_ver_tela, "1"}}, Launch{true, 0}, 0, 0,
                 "", Restart::Iteration, 10, true}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalnoz_test
