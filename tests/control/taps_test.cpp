// The run's outside inputs and programs at its two ends: the taps file is
// checked at start-up by the reading rules of the performance summary, and a
// gnuplot that cannot be started is told once on the screen while the run
// goes on.
#include <cstdlib>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "run_case.hpp"

namespace kalnoz_test {
namespace {

const std::string taps = "./kalnoz-input/pontos_experimentais.txt";
// The example's wall, from its first to its last wall corner point.
const std::string off_the_wall =
    "off the nozzle wall, which runs from x = 0.000000000000000E+000 m at the inlet to 0.239930337041000 m at the exit";

// Each row went through the whole loop before: a tap off the wall was written
// with a pressure of 0 Pa and the run ended normally, the others ended the
// run after it, losing the rest of the post-processing.
TEST(TapsFile, BadTapEndsTheRunBeforeAnyIteration) {
    const BadInput cases[] = {
        {"tap before the inlet", [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 3, "1     -5"); }, 1,
         "check_taps: " + taps + " puts experimental point 1 at x = -5.00000000000000 m, " + off_the_wall},
        {"tap beyond the exit", [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 10, "8     99"); }, 1,
         "check_taps: " + taps + " puts experimental point 8 at x = 99.0000000000000 m, " + off_the_wall},
        {"tap at infinity", [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 7, "5     Infinity"); },
         64, "severe (64): input conversion error, unit 7, file " + taps},
        {"21 taps announced", [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 1, "21"); }, 1,
         "read_taps: " + taps + " announces 21 experimental points; their number must lie in 1..20"},
        // Tap 2 was listed at x = 0 with the inlet pressure, and the run ended normally.
        {"a tap announced without its record",
         [](ExampleCase& c) {
             set_record(c, "pontos_experimentais.txt", 1, "3");
             set_record(c, "pontos_experimentais.txt", 4, "3     0.090");
         },
         1,
         "read_taps: " + taps + " announces 3 experimental points, but no record gives point 2 before the record of "
         "point 3, which ends the list"},
        // The read ran past the end of the file after the loop.
        {"records that never reach the count",
         [](ExampleCase& c) {
             write_bytes(c.dir.path / "kalnoz-input" / "pontos_experimentais.txt", "1\r\nk x\r\n20 0.1\r\n");
         },
         1,
         "read_taps: " + taps + " announces 1 experimental point, but its records hold only point 20 and end before "
         "the record of point 1, which ends the list"},
    };
    for (const auto& c : cases) expect_refused(c);
}

TEST(TapsFile, MissingFileEndsTheRunBeforeAnyIteration) {
    ExampleCase c;
    fs::remove(c.dir.path / "kalnoz-input" / "pontos_experimentais.txt");
    const RunResult r = c.run();
    EXPECT_EQ(r.status, 24);
    EXPECT_EQ(r.err, "severe (24): end-of-file during read, unit 7, file " + taps + "\r\n");
    EXPECT_FALSE(fs::exists(c.output("kalnoz-nozzle-euler-residual.dat")));
}

// PATH set for the scope of a test and put back as it was.
class PathFor {
  public:
    explicit PathFor(const fs::path& dir) {
        const char* old = std::getenv("PATH");
        had_ = old != nullptr;
        if (had_) old_ = old;
        ::setenv("PATH", dir.c_str(), 1);
    }
    ~PathFor() {
        if (had_) {
            ::setenv("PATH", old_.c_str(), 1);
        } else {
            ::unsetenv("PATH");
        }
    }

  private:
    bool had_ = false;
    std::string old_;
};

std::set<std::string> output_names(const ExampleCase& c) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(c.dir.path / "kalnoz-output")) names.insert(e.path().filename());
    return names;
}

// Without any gnuplot the run tells it once, writes every script, draws no
// image and ends normally; the do-nothing gnuplot of the tests, which runs,
// gets no notice and leaves the same scripts.
TEST(Plots, RunWithoutGnuplotSaysSoOnceAndLeavesEveryScript) {
    ExampleCase none(true), stand_in;
    for (ExampleCase* c : {&none, &stand_in}) {
        c->set(R_tolerance, "-1");
        c->set(R_itmax, "100");
    }
    ASSERT_FALSE(fs::exists(none.dir.path / "gnuplot"));
    // One empty folder on the PATH: the machine's own gnuplot is out of reach.
    const fs::path no_programs = none.dir.path / "no-programs";
    fs::create_directories(no_programs);
    RunResult r, s;
    {
        const PathFor path(no_programs);
        r = none.run();
        s = stand_in.run();
    }
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    ASSERT_EQ(s.status, 0) << s.out << s.err;

    const std::string notice =
        " gnuplot was not found (neither ./gnuplot/gnuplot nor gnuplot on the PATH): no image is drawn; the plot "
        "scripts are in kalnoz-output/\r\n";
    const std::size_t at = r.out.find(notice);
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(notice, at + 1), std::string::npos) << r.out;
    // Apart from the notice the two screens are the same.
    EXPECT_EQ(std::string(r.out).erase(at, notice.size()), s.out);
    EXPECT_EQ(s.out.find("gnuplot"), std::string::npos) << s.out;

    const std::set<std::string> names = output_names(none);
    EXPECT_EQ(names, output_names(stand_in));
    for (const std::string& name : names) {
        EXPECT_FALSE(name.ends_with(".png")) << "an image was drawn: " << name;
        if (name.ends_with(".gnu")) {
            EXPECT_EQ(read_bytes(none.output(name)), read_bytes(stand_in.output(name))) << name;
        }
    }
    for (const char* script : {"-grid.gnu", "-boundary.gnu", "-main-fields-color.gnu", "-residual.gnu",
                               "-thrust.gnu"})
        EXPECT_TRUE(names.count("kalnoz-nozzle-euler" + std::string(script))) << script;
}

// A template missing from gnu/ is created empty by the copy's open, as
// before, and its copy draws nothing: the run says so once and ends normally.
TEST(Plots, MissingTemplateIsSaidOnceAndCreatedEmpty) {
    ExampleCase c;
    c.set(R_tolerance, "-1");
    c.set(R_itmax, "10");
    const fs::path tmpl = c.dir.path / "gnu" / "kalnoz_SIM_ID_main_fields_boundaries.gnu";
    fs::remove(tmpl);
    const RunResult r = c.run();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string notice =
        " the plot template ./gnu/kalnoz_SIM_ID_main_fields_boundaries.gnu was not found: it is created empty and "
        "its copy draws nothing\r\n";
    EXPECT_EQ(occurrences(r.out, notice), 1) << r.out;
    EXPECT_EQ(occurrences(r.out, "plot template"), 1) << r.out;
    EXPECT_EQ(read_bytes(tmpl), "");
    EXPECT_EQ(read_bytes(c.output("kalnoz_nozzle-euler_main_fields_boundaries.gnu")), "");

    // With its template the run says nothing of it.
    ExampleCase d;
    d.set(R_tolerance, "-1");
    d.set(R_itmax, "10");
    const RunResult s = d.run();
    ASSERT_EQ(s.status, 0) << s.out << s.err;
    EXPECT_EQ(s.out.find("plot template"), std::string::npos) << s.out;
}

}  // namespace
}  // namespace kalnoz_test
