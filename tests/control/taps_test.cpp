// The run's outside inputs and programs at its two ends: the taps file is
// checked at start-up by the reading rules of the performance summary, and a
// gnuplot that cannot be started is told once on the screen while the run
// goes on.
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "run_case.hpp"

namespace kalnoz_test {
namespace {

const std::string taps = "./kalnoz-input/pontos_experimentais.txt";
// The example's wall, from its first to its last wall corner point.
const std::string tap_record = "; a tap record holds its index and its x (m)";
const std::string off_the_wall =
    "off the nozzle wall, which runs from x = 0.000000000000000E+000 m at the inlet to 0.239930337041000 m at the exit";
// What a taps file that is not a regular file does not allow.
const std::string read_twice =
    ", not a regular file; the run reads it at start-up and again after the last iteration, and positions it to look "
    "ahead of each read";

fs::path taps_path(const ExampleCase& c) { return c.dir.path / "kalnoz-input" / "pontos_experimentais.txt"; }

// A taps file that the performance summary cannot read, or whose taps it
// cannot place on the wall, ends the run before its first iteration with one
// line naming the fault.
TEST(TapsFile, BadTapEndsTheRunBeforeAnyIteration) {
    const BadInput cases[] = {
        {"tap before the inlet", [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 3, "1     -5"); }, 1,
         "check_taps: " + taps + " puts experimental point 1 at x = -5.00000000000000 m, " + off_the_wall},
        {"tap beyond the exit", [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 10, "8     99"); }, 1,
         "check_taps: " + taps + " puts experimental point 8 at x = 99.0000000000000 m, " + off_the_wall},
        {"tap at infinity", [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 7, "5     Infinity"); },
         64, "severe (64): input conversion error, unit 7, file " + taps},
        {"a tap index beyond 20", [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 5, "21 0.090"); },
         1,
         "read_taps: " + taps + ": record 5 holds \"21 0.090\", which gives the experimental point index 21; an index "
         "must lie in 1..20"},
        {"21 taps announced", [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 1, "21"); }, 1,
         "read_taps: " + taps + " announces 21 experimental points; their number must lie in 1..20"},
        // A count record that gives no count is named, not read as a count of 0.
        {"a count record holding only a slash",
         [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 1, "/"); }, 1,
         "read_taps: " + taps + ": record 1 holds \"/\", which gives no count of experimental points; the file "
         "begins with their number, 1..20"},
        {"a count record opening on a comma, after a blank record",
         [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 1, "\r\n , 8"); }, 1,
         "read_taps: " + taps + ": record 2 holds \", 8\", which gives no count of experimental points; the file "
         "begins with their number, 1..20"},
        // Every tap up to the count needs its record.
        {"a tap announced without its record",
         [](ExampleCase& c) {
             set_record(c, "pontos_experimentais.txt", 1, "3");
             set_record(c, "pontos_experimentais.txt", 4, "3     0.090");
         },
         1,
         "read_taps: " + taps + " announces 3 experimental points, but no record gives point 2 before the record of "
         "point 3, which ends the list"},
        // Records that end before the count's record are told as such, not as
        // a read past the end of the file.
        {"records that never reach the count",
         [](ExampleCase& c) {
             write_bytes(c.dir.path / "kalnoz-input" / "pontos_experimentais.txt", "1\r\nk x\r\n20 0.1\r\n");
         },
         1,
         "read_taps: " + taps + " announces 1 experimental point, but its records hold only point 20 and end before "
         "the record of point 1, which ends the list"},
        // A heading that reads as the record of a point beyond the count
        // cannot be the missing point's.
        {"a numeric heading that names no missing point",
         [](ExampleCase& c) {
             set_record(c, "pontos_experimentais.txt", 1, "3");
             set_record(c, "pontos_experimentais.txt", 2, "5     0.060");
             set_record(c, "pontos_experimentais.txt", 4, "3     0.090");
         },
         1,
         "read_taps: " + taps + " announces 3 experimental points, but no record gives point 2 before the record of "
         "point 3, which ends the list"},
        // The rows below name the record at fault and what it holds. Records
        // are counted from the file's first, blank ones included.
        {"a last tap record holding one value",
         [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 10, "8"); }, 1,
         "read_taps: " + taps + ": record 10 holds \"8\", one value; a tap record holds its index and its x (m)"},
        // A record's CR left by a line end CR CR LF is not shown.
        {"a last tap record holding one value and a CR",
         [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 10, "8\r\r"); }, 1,
         "read_taps: " + taps + ": record 10 holds \"8\", one value; a tap record holds its index and its x (m)"},
        {"a last tap record holding one value and a CR, without its line end",
         [](ExampleCase& c) { write_bytes(taps_path(c), "3\r\nk x\r\n1 0.020\r\n2 0.060\r\n  3\r"); },
         1,
         "read_taps: " + taps + ": record 5 holds \"3\", one value; a tap record holds its index and its x (m)"},
        // A tap record of one value takes its x from the next tap's record,
        // whose tap the list then lacks: that record is named, not the tap.
        {"a tap record holding one value before the next tap's record",
         [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 5, "3"); }, 1,
         "read_taps: " + taps + ": record 5 holds \"3\", one value, so the read of point 3 took its x from the next "
         "record, record 6, which holds \"4     0.105\" and so is not read as the record of point 4" + tap_record},
        {"a tap record holding one value before blank records and the next tap's record",
         [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 5, "3,\r\n\r\n  "); }, 1,
         "read_taps: " + taps + ": record 5 holds \"3,\", one value, so the read of point 3 took its x from the next "
         "record that holds a value, record 8, which holds \"4     0.105\" and so is not read as the record of point 4" +
             tap_record},
        {"a tap record holding one value before the record of the last tap",
         [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 9, "7"); }, 1,
         "read_taps: " + taps + ": record 9 holds \"7\", one value, so the read of point 7 took its x from the next "
         "record, record 10, which holds \"8     0.235\" and so is not read as the record of point 8" + tap_record},
        {"a last tap record holding one value after blank records",
         [](ExampleCase& c) {
             write_bytes(c.dir.path / "kalnoz-input" / "pontos_experimentais.txt",
                         "3\r\nk x\r\n1 0.020\r\n\r\n2 0.060\r\n   \r\n  3  \r\n\r\n");
         },
         1,
         "read_taps: " + taps + ": record 7 holds \"3\", one value; a tap record holds its index and its x (m)"},
        {"a record holding only a slash", [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 5, "/"); },
         1,
         "read_taps: " + taps +
             ": record 5 holds \"/\", which gives no point index; a tap record holds its index and its x (m)"},
        // The comma's null index leaves the index as it was; the position is
        // taken from the next record.
        {"a record holding only a comma", [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 5, ","); },
         1,
         "read_taps: " + taps +
             ": record 5 holds \",\", which gives no point index; a tap record holds its index and its x (m)"},
        {"a last record holding only a comma",
         [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 10, " , "); }, 1,
         "read_taps: " + taps +
             ": record 10 holds \",\", which gives no point index; a tap record holds its index and its x (m)"},
        {"a file without its heading, whose list ends at the count",
         [](ExampleCase& c) {
             write_bytes(c.dir.path / "kalnoz-input" / "pontos_experimentais.txt",
                         "3\r\n1     0.020\r\n2     0.060\r\n3     0.090\r\n");
         },
         1,
         "read_taps: " + taps +
             ": record 2 holds \"1     0.020\", which is skipped as the heading but reads as the record of point 1, "
             "given by no other record; put a heading record between the count and the tap records"},
        // The heading's x reads as 0.02, as in a tap record.
        {"a file without its heading, whose first tap's x has an exponent without its letter",
         [](ExampleCase& c) {
             write_bytes(c.dir.path / "kalnoz-input" / "pontos_experimentais.txt",
                         "3\r\n1 2.0-2\r\n2     0.060\r\n3     0.090\r\n");
         },
         1,
         "read_taps: " + taps +
             ": record 2 holds \"1 2.0-2\", which is skipped as the heading but reads as the record of point 1, "
             "given by no other record; put a heading record between the count and the tap records"},
        {"a file without its heading, whose list never reaches the count",
         [](ExampleCase& c) {
             write_bytes(c.dir.path / "kalnoz-input" / "pontos_experimentais.txt", "2\r\n2 0.060\r\n1 0.020\r\n");
         },
         1,
         "read_taps: " + taps +
             ": record 2 holds \"2 0.060\", which is skipped as the heading but reads as the record of point 2, "
             "given by no other record; put a heading record between the count and the tap records"},
        {"a tap index given twice",
         [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 7, "2     0.120"); }, 1,
         "read_taps: " + taps + ": records 4 and 7 both give experimental point 2; keep one of them"},
        // A repeated index is refused in a list that is complete besides.
        {"a tap index given twice in a complete list",
         [](ExampleCase& c) {
             write_bytes(c.dir.path / "kalnoz-input" / "pontos_experimentais.txt",
                         "3\r\nk x\r\n1 0.020\r\n2 0.060\r\n\r\n1 0.090\r\n3 0.105\r\n");
         },
         1, "read_taps: " + taps + ": records 3 and 6 both give experimental point 1; keep one of them"},
        // A null x would put the tap at x = 0, the inlet, with the inlet's
        // pressure: the record where the tap's read ends is named.
        {"a slash after a tap's index", [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 5, "3 /"); },
         1, "read_taps: " + taps + ": record 5 holds \"3 /\", which gives no x for point 3" + tap_record},
        {"a slash after the last tap's index",
         [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 10, "8 /"); }, 1,
         "read_taps: " + taps + ": record 10 holds \"8 /\", which gives no x for point 8" + tap_record},
        {"an empty value after the last tap's index",
         [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 10, "8,,"); }, 1,
         "read_taps: " + taps + ": record 10 holds \"8,,\", which gives no x for point 8" + tap_record},
        {"an empty value after a comma and blanks",
         [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 6, "4, ,0.105"); }, 1,
         "read_taps: " + taps + ": record 6 holds \"4, ,0.105\", which gives no x for point 4" + tap_record},
        {"a null repeat as a tap's x",
         [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 6, "4 1*"); }, 1,
         "read_taps: " + taps + ": record 6 holds \"4 1*\", which gives no x for point 4" + tap_record},
        {"a record holding only a slash after the last tap's index",
         [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 10, "8\r\n/"); }, 1,
         "read_taps: " + taps + ": record 11 holds \"/\", which gives no x for point 8" + tap_record},
        {"a record holding only a slash after a tap's index and blank records",
         [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 6, "4\r\n\r\n   \r\n /"); }, 1,
         "read_taps: " + taps + ": record 9 holds \"/\", which gives no x for point 4" + tap_record},
        {"an empty value on the record after a tap's index",
         [](ExampleCase& c) { set_record(c, "pontos_experimentais.txt", 6, "4\r\n ,, "); }, 1,
         "read_taps: " + taps + ": record 7 holds \",,\", which gives no x for point 4" + tap_record},
        // The file is read twice and looked ahead in: only a regular file
        // allows that.
        {"a taps file that is a folder",
         [](ExampleCase& c) {
             fs::remove(taps_path(c));
             fs::create_directory(taps_path(c));
         },
         1, "read_taps: " + taps + " is a folder" + read_twice},
        {"a taps file that is a link to the null device",
         [](ExampleCase& c) {
             fs::remove(taps_path(c));
             fs::create_symlink("/dev/null", taps_path(c));
         },
         1, "read_taps: " + taps + " is a character device" + read_twice},
    };
    for (const auto& c : cases) expect_refused(c);
}

// A FIFO with a writer that sends the example's list once is refused before
// it is opened: the run neither waits for the writer nor reads the list.
TEST(TapsFile, FifoIsRefusedBeforeItsOpen) {
    ExampleCase c;
    const fs::path fifo = taps_path(c);
    const std::string list = read_bytes(fifo);
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);

    const pid_t pid = c.start();
    // The writer's open waits for a reader. A reader that leaves early makes
    // its write fail, with SIGPIPE held back from this test.
    std::thread writer([&] {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd < 0) return;
        const ssize_t sent = ::write(fd, list.data(), list.size());
        (void)sent;
        ::close(fd);
    });
    // A run that waits past the limit is killed: the test cannot hang.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int st = 0;
    bool ended = false;
    while (!(ended = ::waitpid(pid, &st, WNOHANG) == pid) && std::chrono::steady_clock::now() < limit) ::usleep(2000);
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &st, 0);
    }
    RunResult r;
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.signal = WIFSIGNALED(st) ? WTERMSIG(st) : 0;
    r.out = read_bytes(c.dir.path / "stdout.txt");
    r.err = read_bytes(c.dir.path / "stderr.txt");
    // A reader that stays open until the writer is done lets a writer that
    // still waits finish, without a broken pipe.
    const int release = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    writer.join();
    if (release >= 0) ::close(release);

    ASSERT_TRUE(ended) << "the run was still going after a minute";
    ASSERT_EQ(r.status, 1) << "signal " << r.signal << "\n" << r.out << r.err;
    EXPECT_EQ(r.out, " read_taps: " + taps + " is a FIFO (named pipe)" + read_twice + "\r\n");
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(fs::exists(c.output("kalnoz-nozzle-euler-residual.dat")));
}

// A heading may be any text, one that reads as a tap record included, and a
// tap record may run over several records, blank ones among them, or end
// early on its own: a list that gives the example's positions in any such
// layout, in the file or in a regular file it links to, writes the example's
// extrapolation-tool file, byte for byte.
TEST(TapsFile, CompleteListsInAnyLayoutWriteTheExamplesWallPressures) {
    struct Layout {
        const char* what;
        const char* file;
        bool through_link = false;  // the taps file is a link to the list
    };
    const Layout layouts[] = {
        {"a heading that reads as a tap record",
         "8\r\n1     0.020\r\n1     0.020\r\n2     0.060\r\n3     0.090\r\n4     0.105\r\n5     0.120\r\n"
         "6     0.160\r\n7     0.200\r\n8     0.235\r\n"},
        {"tap records over several records, out of order, with commas and text after them",
         "\r\n8 taps\r\n\r\n2,0.060\r\n1\r\n0.020\r\n 3 , 0.090 , 7\r\n\t4\t0.105\r\n5 0.120 throat side\r\n"
         "6\r\n\r\n   \r\n0.160\r\n7 0.200\r\n8 0.235\r\n8 0.5 never read\r\n"},
        // Separators and repeat counts around real values, and nulls after a
        // tap's x, which its read never reaches.
        {"a count and a heading ending on a slash, commas, repeat counts and an exponent without its letter",
         "8 /\r\n/\r\n1 2.0-2\r\n2\r\n,\r\n0.060\r\n3 , 0.090\r\n4,0.105,\r\n1*5 1*0.120\r\n6 0.160 /\r\n"
         "7 0.200,,\r\n8 0.235 1*\r\n"},
        // An index alone on its record, whose x on the next record is an
        // integer, as a tap's index would be.
        {"a link to a list whose tap records end on their own after the index",
         "8\r\nk x\r\n1 0.020\r\n2\r\n6.0e-2\r\n3\r\n\r\n9.0e-2\r\n4 0.105\r\n5 0.120\r\n6 0.160\r\n7 0.200\r\n"
         "8\r\n0.235 4 0.5\r\n",
         true},
    };
    const auto run = [](ExampleCase& c) {
        c.set(R_tolerance, "-1");
        c.set(R_itmax, "10");
        const RunResult r = c.run();
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.err, "");
        return read_bytes(c.output("kalnoz-nozzle-euler.Quelvarin_3p0"));
    };
    ExampleCase example;
    const std::string expected = run(example);
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.what);
        ExampleCase c;
        if (l.through_link) {
            const fs::path list = c.dir.path / "taps-list.txt";
            write_bytes(list, l.file);
            fs::remove(taps_path(c));
            fs::create_symlink(list, taps_path(c));
        } else {
            write_bytes(taps_path(c), l.file);
        }
        EXPECT_EQ(run(c), expected);
    }
}

// The count's read meets the end of the file: a missing file is created empty.
TEST(TapsFile, MissingOrEmptyFileEndsTheRunBeforeAnyIteration) {
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "empty");
        ExampleCase c;
        const fs::path file = c.dir.path / "kalnoz-input" / "pontos_experimentais.txt";
        if (missing) {
            fs::remove(file);
        } else {
            write_bytes(file, "");
        }
        const RunResult r = c.run();
        EXPECT_EQ(r.status, 24);
        EXPECT_EQ(r.err, "severe (24): end-of-file during read, unit 7, file " + taps + "\r\n");
        EXPECT_FALSE(fs::exists(c.output("kalnoz-nozzle-euler-residual.dat")));
    }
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

// A template missing from gnu/ is created empty by the copy's open, and its
// copy draws nothing: the run says so once and ends normally.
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
