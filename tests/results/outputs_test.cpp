/*
 * Checks the helpers shared by the result writers: trimming of the identifier, the choice of
 * sampled points, and the start of an editor and of gnuplot. The first two are tested by their
 * return values alone. The outside programs are replaced by small scripts that log their
 * arguments, found through a changed PATH or under the working folder, and the tests then read the
 * logs and the captured screen output.
 */
#include "results/outputs.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "fixture.hpp"

namespace kalnoz {
namespace {

using testing::make_program;
using testing::read_file;
using testing::StdoutCapture;

TEST(Identifier, LeadingAndTrailingBlanksGoInnerBlanksStay) {
    EXPECT_EQ(sim_identifier("   nozzle run 2    "), "nozzle run 2");
    EXPECT_EQ(out_prefix("   nozzle run 2    "), "./kalnoz-output/kalnoz-nozzle run 2");
    EXPECT_EQ(out_prefix(std::string(100, ' ')), "./kalnoz-output/kalnoz-");
}

// A point k is kept if it is 1, n or a multiple of the step. With n = 11 and step 3, the multiples
// are 3, 6 and 9, and 1 and 11 come in as ends. The sign of the step does not matter, and a step
// beyond n leaves just the ends.
TEST(Sampling, EndsAlwaysAndMultiplesOfTheStep) {
    struct Case {
        int n, w_g;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {10, 3, {1, 3, 6, 9, 10}},
        {11, 3, {1, 3, 6, 9, 11}},
        {11, -3, {1, 3, 6, 9, 11}},
        {5, 1, {1, 2, 3, 4, 5}},
        {5, 9, {1, 5}},
        {2, 0, {1, 2}},  // the ends are decided before any division
    };
    for (const Case& c : cases) {
        std::vector<int> kept;
        for (int k = 1; k <= c.n; ++k) {
            if (sampled(k, c.n, c.w_g)) kept.push_back(k);
        }
        EXPECT_EQ(kept, c.kept) << "n " << c.n << " w_g " << c.w_g;
    }
}

class OutsidePrograms : public testing::ResultsDir {
  protected:
    // The base class goes first because the bin folder is made relative to the folder that it sets
    // up.
    void SetUp() override {
        ResultsDir::SetUp();
        // A stand-in editor first on PATH, logging its arguments one per line.
        testing::fs::create_directory("bin");
        make_program("bin/emacs", "printf '%s\\n' \"$@\" >> emacs.log");
        const char* old = std::getenv("PATH");
        // Copied into a string because a later setenv may invalidate the pointer from getenv; a
        // PATH that is not set is held as an empty string.
        old_path_ = old ? old : "";
        ::setenv("PATH", ((dir_.path / "bin").string() + ":" + old_path_).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", old_path_.c_str(), 1);
        ResultsDir::TearDown();
    }
    std::string old_path_;
};

TEST_F(OutsidePrograms, EditorOpensTheFileOnlyWhenSemAIsZero) {
    for (int sem_a : {1, 2, -1}) view_in_editor(sem_a, "./kalnoz-output/kalnoz-run 1.lst");
    EXPECT_FALSE(testing::fs::exists("emacs.log"));
    // The log is read right after this call, so the editor has to be finished when it returns. The
    // path stays one line of the log despite its blank, which shows that it was passed as one
    // argument.
    view_in_editor(0, "./kalnoz-output/kalnoz-run 1.lst");
    EXPECT_EQ(read_file("emacs.log"), "-nw\n./kalnoz-output/kalnoz-run 1.lst\n");
}

TEST_F(OutsidePrograms, GnuplotUnderTheWorkingFolderIsPreferredAndGetsTheScriptAsOneWord) {
    run_gnuplot("./kalnoz-output/kalnoz-run 1-grid.gnu   ");
    EXPECT_EQ(gnuplot_runs(), std::vector<std::string>{"./kalnoz-output/kalnoz-run 1-grid.gnu"});
}

// A gnuplot that cannot be started is told once on the screen, by the program
// tried, and the run goes on; one that runs, even to a failure, is not.
TEST_F(OutsidePrograms, GnuplotThatCannotBeStartedIsToldOnceOnTheScreen) {
    struct Case {
        const char* what;
        const char* local;    // ./gnuplot/gnuplot, executable; none when null
        const char* on_path;  // body of a gnuplot script on the PATH; none when null
        std::string screen;
    };
    const Case cases[] = {
        {"no gnuplot anywhere", nullptr, nullptr, testing::records({std::string(" ") + gnuplot_not_found})},
        {"./gnuplot/gnuplot with a missing interpreter", "#!/no/such/interpreter\n", nullptr,
         testing::records({std::string(" ") + local_gnuplot_not_started})},
        {"./gnuplot/gnuplot that fails", "#!/bin/sh\nexit 1\n", nullptr, ""},
        {"gnuplot on the PATH only", nullptr, "printf '%s\\n' \"$@\" >> path-gnuplot.log", ""},
    };
    const std::string bin = (dir_.path / "bin").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The message is given once per state, so without this the first case would silence the
        // second.
        reset_outputs_state();
        testing::fs::remove_all("gnuplot");
        testing::fs::remove("bin/gnuplot");
        if (c.local != nullptr) {
            testing::fs::create_directory("gnuplot");
            testing::write_file("gnuplot/gnuplot", c.local);
            // The execute permission lets the start get as far as the interpreter line, which is
            // what the second and third cases differ in.
            testing::fs::permissions("gnuplot/gnuplot", testing::fs::perms::owner_all);
        }
        if (c.on_path != nullptr) make_program("bin/gnuplot", c.on_path);
        ::setenv("PATH", bin.c_str(), 1);  // no other gnuplot, whatever the machine has
        StdoutCapture screen("screen.txt");
        run_gnuplot("./kalnoz-output/kalnoz-run1-grid.gnu");
        // The second run shows that the message is not repeated: the screen must hold it once for
        // two failed starts.
        run_gnuplot("./kalnoz-output/kalnoz-run1-boundary.gnu");
        EXPECT_EQ(screen.stop(), c.screen);
        ::setenv("PATH", old_path_.c_str(), 1);
    }
    // Just the last case writes this log, so its two lines show that the gnuplot on the PATH got
    // both scripts, in order.
    EXPECT_EQ(read_file("path-gnuplot.log"),
              "./kalnoz-output/kalnoz-run1-grid.gnu\n./kalnoz-output/kalnoz-run1-boundary.gnu\n");
    // Leaves the message unspent for tests that run later in the same process.
    reset_outputs_state();
}

}  // namespace
}  // namespace kalnoz
