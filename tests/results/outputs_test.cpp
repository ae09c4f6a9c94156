#include "results/outputs.hpp"

#include <cstdlib>

#include "fixture.hpp"

namespace kalnoz {
namespace {

using testing::make_program;
using testing::read_file;

TEST(Identifier, LeadingAndTrailingBlanksGoInnerBlanksStay) {
    EXPECT_EQ(sim_identifier("   nozzle run 2    "), "nozzle run 2");
    EXPECT_EQ(out_prefix("   nozzle run 2    "), "./kalnoz-output/kalnoz-nozzle run 2");
    EXPECT_EQ(out_prefix(std::string(100, ' ')), "./kalnoz-output/kalnoz-");
}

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
    void SetUp() override {
        ResultsDir::SetUp();
        // A stand-in editor first on PATH, logging its arguments one per line.
        testing::fs::create_directory("bin");
        make_program("bin/emacs", "printf '%s\\n' \"$@\" >> emacs.log");
        const char* old = std::getenv("PATH");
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
    view_in_editor(0, "./kalnoz-output/kalnoz-run 1.lst");
    EXPECT_EQ(read_file("emacs.log"), "-nw\n./kalnoz-output/kalnoz-run 1.lst\n");
}

TEST_F(OutsidePrograms, GnuplotUnderTheWorkingFolderIsPreferredAndGetsTheScriptAsOneWord) {
    run_gnuplot("./kalnoz-output/kalnoz-run 1-grid.gnu   ");
    EXPECT_EQ(gnuplot_runs(), std::vector<std::string>{"./kalnoz-output/kalnoz-run 1-grid.gnu"});
}

TEST_F(OutsidePrograms, MissingGnuplotLeavesTheRunGoingOn) {
    testing::fs::remove_all("gnuplot");
    ::setenv("PATH", (dir_.path / "bin").string().c_str(), 1);  // no gnuplot anywhere
    run_gnuplot("./kalnoz-output/kalnoz-run1-grid.gnu");
    SUCCEED();
}

}  // namespace
}  // namespace kalnoz
