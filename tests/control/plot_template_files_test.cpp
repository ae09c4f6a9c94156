// The plot template as the run finds it: a copy that holds what this run
// copied, nothing for an empty or missing template, and a template that is
// not a regular file refused before the first iteration.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_case.hpp"

namespace kalnoz_test {
namespace {

const std::string tmpl_path = "./gnu/kalnoz_SIM_ID_main_fields_boundaries.gnu";
const char* const copy_name = "kalnoz_nozzle-euler_main_fields_boundaries.gnu";

// Runs the case and waits at most a minute for its end; a run still going
// then is killed and fails the test.
RunResult run_for_a_minute(const ExampleCase& e) {
    const pid_t pid = e.start();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int st = 0;
    while (::waitpid(pid, &st, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > limit) {
            ADD_FAILURE() << "the run did not end within a minute";
            ::kill(pid, SIGKILL);
            return e.finish(pid);
        }
        ::usleep(5000);
    }
    RunResult r;
    if (WIFEXITED(st)) r.status = WEXITSTATUS(st);
    if (WIFSIGNALED(st)) r.signal = WTERMSIG(st);
    r.out = read_bytes(e.dir.path / "stdout.txt");
    r.err = read_bytes(e.dir.path / "stderr.txt");
    return r;
}

// A second run whose template was emptied or removed leaves a copy of no
// record, not the first run's copy; a template that is there is copied whole
// each time.
TEST(PlotTemplateFiles, CopyHoldsWhatThisRunCopied) {
    const std::string missing_notice =
        " the plot template " + tmpl_path + " was not found: it is created empty and its copy draws nothing\r\n";
    struct Case {
        const char* what;
        void (*change)(const fs::path& tmpl);  // between the two runs
        bool empty_copy;
        bool notice;  // the missing template's notice on the screen
    };
    const Case cases[] = {
        {"template emptied", [](const fs::path& t) { write_bytes(t, ""); }, true, false},
        {"template removed", [](const fs::path& t) { fs::remove(t); }, true, true},
        {"template of one line", [](const fs::path& t) { write_bytes(t, "plot 'SIM_ID.dat'\n"); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExampleCase e;
        e.set(R_tolerance, "-1");
        e.set(R_itmax, "2");
        const fs::path tmpl = e.dir.path / "gnu" / "kalnoz_SIM_ID_main_fields_boundaries.gnu";
        ASSERT_EQ(e.run().status, 0);
        ASSERT_GT(read_bytes(e.output(copy_name)).size(), 1000u);
        c.change(tmpl);
        const RunResult r = e.run();
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(occurrences(r.out, missing_notice), c.notice ? 1 : 0) << r.out;
        EXPECT_EQ(read_bytes(e.output(copy_name)), c.empty_copy ? "" : " plot 'nozzle-euler.dat'\r\n");
    }
}

// A template that is not a regular file once links are followed ends the run
// before its first iteration with one line naming what it is; the run leaves
// only its listing in kalnoz-output. A link to a regular file runs.
TEST(PlotTemplateFiles, TemplateThatIsNotARegularFileEndsTheRunBeforeAnyIteration) {
    const std::string why = ", not a regular file; the plot template is copied line by line after the last "
                            "iteration; put the template file in its place";
    struct Case {
        const char* what;
        void (*arrange)(const fs::path& tmpl);
        const char* kind;  // null for a run that goes on
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& t) { ASSERT_EQ(::mkfifo(t.c_str(), 0644), 0); }, "a FIFO (named pipe)"},
        {"a socket",
         [](const fs::path& t) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un a{};
             a.sun_family = AF_UNIX;
             // bound from its folder: the case's path may pass the socket's name limit
             const fs::path here = fs::current_path();
             fs::current_path(t.parent_path());
             std::strncpy(a.sun_path, t.filename().c_str(), sizeof a.sun_path - 1);
             const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
             fs::current_path(here);
             ::close(fd);
             ASSERT_EQ(bound, 0);
         },
         "a socket"},
        {"a link to the null device", [](const fs::path& t) { fs::create_symlink("/dev/null", t); },
         "a character device"},
        {"a link to a link to a FIFO",
         [](const fs::path& t) {
             ASSERT_EQ(::mkfifo((t.parent_path() / "fifo").c_str(), 0644), 0);
             fs::create_symlink("fifo", t.parent_path() / "to-fifo");
             fs::create_symlink("to-fifo", t);
         },
         "a FIFO (named pipe)"},
        // a run that goes on
        {"a link to a regular file",
         [](const fs::path& t) {
             write_bytes(t.parent_path() / "real.gnu", "plot 'SIM_ID.dat'\n");
             fs::create_symlink("real.gnu", t);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExampleCase e;
        e.set(R_tolerance, "-1");
        e.set(R_itmax, "2");
        const fs::path tmpl = e.dir.path / "gnu" / "kalnoz_SIM_ID_main_fields_boundaries.gnu";
        fs::remove(tmpl);
        c.arrange(tmpl);
        const RunResult r = run_for_a_minute(e);
        EXPECT_EQ(r.err, "");
        if (c.kind != nullptr) {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, " check_plot_template_folder: " + tmpl_path + " is " + c.kind + why + "\r\n");
            EXPECT_TRUE(e.progress().empty());
            std::vector<std::string> written;
            for (const auto& entry : fs::directory_iterator(e.dir.path / "kalnoz-output"))
                written.push_back(entry.path().filename().string());
            EXPECT_EQ(written, std::vector<std::string>{"kalnoz-nozzle-euler.lst"});
        } else {
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_EQ(read_bytes(e.output(copy_name)), " plot 'nozzle-euler.dat'\r\n");
        }
    }
}

}  // namespace
}  // namespace kalnoz_test
