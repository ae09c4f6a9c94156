#include "results/plot_template.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "fixture.hpp"

namespace kalnoz {
namespace {

using testing::fs::exists;
using testing::read_file;
using testing::records;
using testing::write_file;

class PlotTemplate : public testing::ResultsDir {};

TEST(ReplaceInLine, ReplacesEveryOccurrenceAndKeepsTheLength) {
    struct Case {
        const char* what;
        std::string line, key, replacement, expected;
    };
    // After a replacement the search goes on from where the new text starts, so occurrences formed
    // with the text behind it are found too: "SIM_IDM_ID" becomes "SIM_ID" and then "SI", and
    // "SIM_SIM_IDID" becomes "SIM_SIM_ID" and then "SIM_SIM_". A replacement that holds the key
    // itself has to be skipped instead, or the search would never end.
    const Case cases[] = {
        {"each occurrence, letters after it", "plot 'SIM_ID.dat', 'SIM_ID_b.dat'", "SIM_ID", "run1",
         "plot 'run1.dat', 'run1_b.dat'"},
        {"no occurrence", "set grid", "SIM_ID", "run1", "set grid"},
        {"occurrence formed by the replacement and the text after it", "SIM_IDM_ID", "SIM_ID", "SI", "SI"},
        {"occurrence formed by the text before the replacement", "SIM_SIM_IDID", "SIM_ID", "SIM_", "SIM_SIM_"},
        {"replacement holding the key: the search goes on after it", "SIM_ID and SIM_ID", "SIM_ID", "<SIM_ID>",
         "<SIM_ID> and <SIM_ID>"},
        {"empty key: nothing to replace", "SIM_ID", "", "run1", "SIM_ID"},
        {"empty replacement", "a SIM_ID b", "SIM_ID", "", "a  b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both sides are brought to 40 characters, so the comparison also shows that the line kept
        // its length, with blanks filling up what a shorter replacement frees.
        std::string line = fixed_text(c.line, 40);
        replace_in_line(line, c.key, c.replacement);
        EXPECT_EQ(line, fixed_text(c.expected, 40));
    }
}

TEST(ReplaceInLine, TextPushedBeyondTheLineIsLost) {
    // The key starts after 990 characters, so just 10 of the 20 new characters fit into the 1000.
    std::string line = fixed_text(std::string(990, 'a') + "SIM_ID", 1000);
    replace_in_line(line, "SIM_ID", std::string(20, 'b'));
    EXPECT_EQ(line, std::string(990, 'a') + std::string(10, 'b'));
}

// Outer blanks and the carriage return go, and one blank is put in front of each record, so an
// empty line becomes a single blank. A tab is not a blank and stays. The line of 6 + 996 = 1002
// characters loses two on reading, which leaves 994 of the y.
TEST_F(PlotTemplate, CopyHasOneTrimmedScriptRecordPerLine) {
    const std::string long_line = std::string(94, 'x') + "SIM_ID";  // 100 characters
    write_file("./gnu/t.gnu", "set out 'SIM_ID.png'\n"
                              "    plot 'SIM_ID.dat', 'SIM_ID_b.dat'   \r\n"
                              "\n"
                              "      \n"
                              "   " + long_line + "\n"
                              "SIM_ID" + std::string(996, 'y') + "\n"
                              "\tset grid\n");
    replace_in_file("./gnu/t.gnu", "./kalnoz-output/t.gnu", "SIM_ID", "run1");
    EXPECT_EQ(read_file("./kalnoz-output/t.gnu"),
              records({" set out 'run1.png'",
                       " plot 'run1.dat', 'run1_b.dat'",
                       " ",
                       " ",
                       " " + std::string(94, 'x') + "run1",
                       " run1" + std::string(994, 'y'),  // the record was cut to 1000 on reading
                       " \tset grid"}));
}

// 990 characters and the 16 of the replacement make 1006, so the last six, "ABCDEF", are lost. The
// blank in front is added after the cut and does not count towards the 1000.
TEST_F(PlotTemplate, LinesGrownBeyondAThousandCharactersAreCut) {
    write_file("./gnu/t.gnu", std::string(990, 'a') + "SIM_ID\n");
    replace_in_file("./gnu/t.gnu", "./kalnoz-output/t.gnu", "SIM_ID", "0123456789ABCDEF");
    EXPECT_EQ(read_file("./kalnoz-output/t.gnu"), records({" " + std::string(990, 'a') + "0123456789"}));
}

// The output name differs from the input by its trailing blanks alone and must still be seen as
// the same file. Opening it directly for writing would empty the template before it was read,
// hence the temporary copy, which must be gone at the end.
TEST_F(PlotTemplate, SameNameReplacesTheFileThroughATemporaryCopy) {
    write_file("./gnu/t.gnu", "plot 'SIM_ID.dat'\n  set title 'SIM_ID'\n");
    replace_in_file("./gnu/t.gnu", "./gnu/t.gnu   ", "SIM_ID", "run1");
    EXPECT_EQ(read_file("./gnu/t.gnu"), records({" plot 'run1.dat'", " set title 'run1'"}));
    EXPECT_FALSE(exists("./gnu/t.gnu.tmp"));
}

TEST_F(PlotTemplate, MissingInputIsCreatedEmptyAndGivesAnEmptyCopy) {
    replace_in_file("./gnu/none.gnu", "./kalnoz-output/none.gnu", "SIM_ID", "run1");
    EXPECT_TRUE(exists("./gnu/none.gnu"));
    EXPECT_TRUE(exists("./kalnoz-output/none.gnu"));
    EXPECT_EQ(read_file("./kalnoz-output/none.gnu"), "");
}

TEST_F(PlotTemplate, TemplateIsFilledWithTheTrimmedIdentifierAndRun) {
    write_file("./gnu/kalnoz_SIM_ID_main_fields_boundaries.gnu",
               "set out './kalnoz-output/kalnoz_SIM_ID_b.png'\n"
               "plot './kalnoz-output/kalnoz_SIM_ID_main_fields_west_boundary.dat' using 2:3\n");
    // An earlier, longer copy of the same name ends where this one ends.
    write_file("./kalnoz-output/kalnoz_run 1_main_fields_boundaries.gnu", std::string(3000, 'z'));
    // The outer blanks of the identifier must not get into the file name or the replaced text,
    // while the inner one stays in both.
    plot_boundary_fields_template("   run 1   ");
    const std::string copy = "./kalnoz-output/kalnoz_run 1_main_fields_boundaries.gnu";
    EXPECT_EQ(read_file(copy),
              records({" set out './kalnoz-output/kalnoz_run 1_b.png'",
                       " plot './kalnoz-output/kalnoz_run 1_main_fields_west_boundary.dat' using 2:3"}));
    EXPECT_EQ(gnuplot_runs(), std::vector<std::string>{copy});
    // The template itself is left as it was.
    EXPECT_EQ(read_file("./gnu/kalnoz_SIM_ID_main_fields_boundaries.gnu"),
              "set out './kalnoz-output/kalnoz_SIM_ID_b.png'\n"
              "plot './kalnoz-output/kalnoz_SIM_ID_main_fields_west_boundary.dat' using 2:3\n");
}

// The check before the first iteration only looks: a run that another check
// stops afterwards leaves the template, its folder and a link's target as
// they were.
TEST_F(PlotTemplate, StartUpCheckPassesWhatTheOpenTakesAndCreatesNothing) {
    struct Case {
        const char* what;
        void (*arrange)();
    };
    const Case cases[] = {
        {"template there", [] { write_file("./gnu/kalnoz_SIM_ID_main_fields_boundaries.gnu", "plot x\n"); }},
        {"template missing", [] {}},
        {"template a link to a missing file",
         [] { testing::fs::create_symlink("../shared/t.gnu", "./gnu/kalnoz_SIM_ID_main_fields_boundaries.gnu"); }},
    };
    const auto names = [] {
        std::vector<std::string> n;
        for (const char* folder : {"./gnu", "./shared"})
            for (const auto& entry : testing::fs::directory_iterator(folder)) n.push_back(entry.path().string());
        std::sort(n.begin(), n.end());
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::fs::remove_all("./gnu");
        testing::fs::remove_all("./shared");
        testing::fs::create_directory("./gnu");
        testing::fs::create_directory("./shared");
        c.arrange();
        const std::vector<std::string> before = names();
        check_plot_template_folder();
        EXPECT_EQ(names(), before);
        EXPECT_FALSE(exists("./shared/t.gnu"));
    }
}

// A template that is not a regular file once links are followed is refused
// before the run, naming what it is: a FIFO would hold the copy up for ever,
// a socket fail its open, a device give what it yields.
TEST_F(PlotTemplate, TemplateThatIsNotARegularFileIsRefused) {
    const std::string tmpl = plot_template_file;
    const std::string why = ", not a regular file; the plot template is copied line by line after the last "
                            "iteration; put the template file in its place";
    struct Case {
        const char* what;
        void (*arrange)(const std::string& tmpl);
        const char* kind;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& t) { ASSERT_EQ(::mkfifo(t.c_str(), 0644), 0); }, "a FIFO (named pipe)"},
        {"a socket",
         [](const std::string& t) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un a{};
             a.sun_family = AF_UNIX;
             std::strncpy(a.sun_path, t.c_str(), sizeof a.sun_path - 1);
             ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
             ::close(fd);
         },
         "a socket"},
        {"a link to the null device", [](const std::string& t) { testing::fs::create_symlink("/dev/null", t); },
         "a character device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::fs::remove(tmpl);
        c.arrange(tmpl);
        EXPECT_EXIT(
            {
                testing::StdoutCapture screen("screen.txt");
                check_plot_template_folder();
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(1), "");
        EXPECT_EQ(read_file("screen.txt"),
                  records({" check_plot_template_folder: " + tmpl + " is " + c.kind + why}));
        testing::fs::remove(tmpl);
    }
}

// The check judges the template with the effective ids, as its open does, not
// with the real ids of the user who started the program.
TEST_F(PlotTemplate, StartUpCheckIsMadeWithTheEffectiveIds) {
    if (::geteuid() != 0) GTEST_SKIP() << "real and effective ids can be set apart only by root";
    const std::string cannot_read = " check_plot_template_folder: the plot template " +
                                    std::string(plot_template_file) +
                                    " cannot be read, so it could not be copied after the last iteration; make the "
                                    "template readable";
    struct Case {
        const char* what;
        uid_t real, effective;  // the user ids, and the group ids alike
        int status;
        std::string screen;
    };
    const Case cases[] = {
        {"effective root, real nobody: a template only root can read passes", 65534, 0, 0, ""},
        {"effective nobody, real root: a template only root can read is refused", 0, 65534, 1,
         records({cannot_read})},
    };
    testing::fs::permissions(dir_.path, static_cast<testing::fs::perms>(0755));
    write_file(plot_template_file, "plot x\n");
    ::chmod(plot_template_file, 0600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                testing::StdoutCapture screen("screen.txt");
                if (::setresgid(c.real, c.effective, c.effective) != 0 ||
                    ::setresuid(c.real, c.effective, c.effective) != 0)
                    std::_Exit(100);
                check_plot_template_folder();
                screen.stop();
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(c.status), "");
        EXPECT_EQ(read_file("screen.txt"), c.screen);
    }
}

}  // namespace
}  // namespace kalnoz
