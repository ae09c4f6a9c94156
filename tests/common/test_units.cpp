// Units and files: opening, rewriting, appending, flushing, whole-line input,
// renaming, running programs, and the failures that end the run.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/failures.hpp"
#include "records_fixture.hpp"

#include "sanitizer.hpp"

using namespace kalnoz;
using kalnoz_test::RecordsTest;
using kalnoz_test::slurp;
using kalnoz_test::spit;
using ::testing::ExitedWithCode;

TEST_F(RecordsTest, OpeningRewritesFromTheStartAndCutsAfterTheLastRecord) {
    spit("f.txt", "an old and much longer content\nsecond line\n");
    // Opening puts the position at the start of the file. The free-format record is one blank, the
    // text and CR LF, so the file must end up 6 bytes long; any tail of the longer old text would
    // show in the comparison.
    open_unit(10, "f.txt");
    write_free(10, "new");
    close_unit(10);
    EXPECT_EQ(slurp("f.txt"), " new\r\n");
}

TEST_F(RecordsTest, AFileThatIsOnlyReadStaysAsItWas) {
    // The unread text after the first record must survive the close. The cut after the last record
    // therefore belongs to writing, and a unit that was just read must not be cut at its position.
    spit("f.txt", "1 2 3\nrest\n");
    open_unit(10, "f.txt");
    int i = 0;
    read_free(10, i);
    close_unit(10);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(slurp("f.txt"), "1 2 3\nrest\n");
}

// A file that its routine opens anew and closes with no record holds that:
// nothing of an earlier run's records. One still open when the run stops or
// fails keeps its bytes, since it may be an input its routine had yet to read.
TEST_F(RecordsTest, AFileRewrittenWithNoRecordIsLeftEmptyByItsRoutine) {
    struct Case {
        const char* what;
        void (*body)();
        int status;
        const char* kept;
    };
    const Case cases[] = {
        {"opened anew and closed by its routine",
         [] {
             open_unit(10, "f.txt");
             close_unit(10);
             std::_Exit(0);
         },
         0, ""},
        {"opened to append and closed",
         [] {
             open_unit(10, "f.txt", true);
             close_unit(10);
             std::_Exit(0);
         },
         0, "an earlier run's records\r\n"},
        {"read to its end and closed",
         [] {
             open_unit(10, "f.txt");
             std::string line;
             while (!read_line(10, line)) {
             }
             close_unit(10);
             std::_Exit(0);
         },
         0, "an earlier run's records\r\n"},
        {"still open at a stop",
         [] {
             open_unit(10, "f.txt");
             if (std::freopen("console.txt", "w", stdout) == nullptr) std::_Exit(100);
             stop_run("set_grid: Type of grid unknown");
         },
         1, "an earlier run's records\r\n"},
        {"still open at a failure",
         [] {
             open_unit(10, "f.txt");
             alloc_failure(41);
         },
         41, "an earlier run's records\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spit("f.txt", "an earlier run's records\r\n");
        EXPECT_EXIT(c.body(), ExitedWithCode(c.status), "");
        EXPECT_EQ(slurp("f.txt"), c.kept);
    }
}

TEST_F(RecordsTest, AppendingAddsRecordsAtTheEnd) {
    spit("f.lst", "old\r\n");
    open_unit(100, "f.lst", true);
    write_free(100, "added");
    close_unit(100);
    EXPECT_EQ(slurp("f.lst"), "old\r\n added\r\n");
}

TEST_F(RecordsTest, AMissingFileIsCreatedEmptyAndTrailingBlanksAreNoPartOfTheName) {
    EXPECT_FALSE(file_exists("new.dat"));
    EXPECT_FALSE(file_exists("new.dat"));  // asking creates nothing
    open_unit(10, "new.dat     ");
    EXPECT_TRUE(file_exists("new.dat"));
    // file_exists drops trailing blanks as open_unit does, so it can't tell the two names apart.
    // The std::filesystem query below takes its name literally and shows that no file with blanks
    // in its name was made.
    EXPECT_TRUE(file_exists("new.dat  "));
    close_unit(10);
    EXPECT_EQ(slurp("new.dat"), "");
    EXPECT_FALSE(std::filesystem::exists("new.dat     "));
}

TEST_F(RecordsTest, FlushMakesTheRecordsVisibleBeforeTheClose) {
    open_unit(101, "res.dat");
    write_fmt(101, "(I5,TR1,ES14.7)", 1, 1.0);
    flush_unit(101);
    // I5 gives four blanks and the digit, TR1 skips one column, and ES14.7 sets the 13 characters
    // of 1.0000000E+00 right-justified in 14, hence the two blanks between the numbers.
    EXPECT_EQ(slurp("res.dat"), "    1  1.0000000E+00\r\n");
    write_fmt(101, "(I5,TR1,ES14.7)", 2, 0.5);
    close_unit(101);
    EXPECT_EQ(slurp("res.dat"), "    1  1.0000000E+00\r\n    2  5.0000000E-01\r\n");
}

// A program stopped from outside (here: ended without closing its units)
// leaves the new records alone, with nothing of the longer old contents.
TEST_F(RecordsTest, ARewrittenFileIsCutAtItsFirstRecord) {
    spit("res.dat", "    1  1.0000000E+00\r\n    2  5.0000000E-01\r\n    3  2.5000000E-01\r\n");
    // EXPECT_EXIT runs the block in a child process: its units never exist in this process, but
    // its files stay for the checks below. std::_Exit runs no destructors or exit handlers, so
    // nothing closes the unit on the way out.
    EXPECT_EXIT(
        {
            open_unit(101, "res.dat");
            write_fmt(101, "(I5,TR1,ES14.7)", 1, 0.5);
            flush_unit(101);
            std::_Exit(0);
        },
        ExitedWithCode(0), "");
    // Old and new records are the same length, 5 + 1 + 14 characters and CR LF, 22 bytes.
    // Overwriting in place without a cut would leave the old records 2 and 3 behind the new one.
    EXPECT_EQ(slurp("res.dat"), "    1  5.0000000E-01\r\n");
    spit("run.lst", "an old listing\r\n");
    EXPECT_EXIT(
        {
            open_unit(100, "run.lst");
            write_free(100, "new");  // still in the buffer
            std::_Exit(0);
        },
        ExitedWithCode(0), "");
    // The buffered record is lost, yet the old listing is gone too: the cut comes with the first
    // write itself and does not wait for the buffer to go out.
    EXPECT_EQ(slurp("run.lst"), "");
}

// A file written whole keeps its old contents, under its own name and mode,
// until the unit is closed; then the new records replace them at once.
TEST_F(RecordsTest, AFileWrittenWholeReplacesTheOldOneWhenClosed) {
    spit("backup", "old state\r\n");
    ::chmod("backup", 0640);
    open_unit_whole(10, "backup");
    write_free(10, 1, 2);
    flush_unit(10);
    // On a unit opened whole, a flush must not show the new records under the file's name, unlike
    // a flush on a unit from open_unit.
    EXPECT_EQ(slurp("backup"), "old state\r\n");
    close_unit(10);
    // A free-format integer takes 12 columns, 11 blanks and the digit here, so the record is 24
    // characters and CR LF.
    EXPECT_EQ(slurp("backup"), "           1           2\r\n");
    struct stat st;
    ASSERT_EQ(::stat("backup", &st), 0);
    // The mask removes the file type bits from st_mode. The file that takes the old one's place
    // must carry its mode 0640, not the default for new files.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_FALSE(file_exists(".backup.tmp"));
    open_unit_whole(10, "./new-file");  // a missing file is simply created
    write_free(10, 3);
    close_unit(10);
    EXPECT_EQ(slurp("new-file"), "           3\r\n");
}

// However the run ends before the close, the old file stays whole.
TEST_F(RecordsTest, AFileWrittenWholeKeepsTheOldOneWhenTheRunEndsBeforeItsClose) {
    const std::string old_state = "old state\r\n";
    // One way for the run to end: the expected exit status, a pattern for the error stream, where
    // an empty one accepts any output, and the last step of the child. The body is a plain
    // function pointer, so its lambda can't capture anything.
    struct Ending {
        const char* name;
        int status;
        const char* message;
        void (*body)();
    };
    // stop_run and end_run keep the records of ordinary units, but a unit opened whole that was
    // not closed by the program must leave the old file in place.
    const Ending endings[] = {
        {"stop", 1, "", [] { stop_run("stopped"); }},
        {"normal end", 0, "", [] { end_run(); }},
        {"killed", 0, "", [] { std::_Exit(0); }},
        {"disk full", 38, "^severe \\(38\\): error during write, unit 10, file backup\r\n$",
         [] {
             ::signal(SIGXFSZ, SIG_IGN);
             // With SIGXFSZ ignored, a write past this limit returns an error instead of killing
             // the process, which lets the program report it as error 38. The 1000 records below
             // are well over 4096 bytes.
             const rlimit lim{4096, 4096};
             // Status 100 marks a setup step that failed. No ending expects it, so such a failure
             // can't pass for a result.
             if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) std::_Exit(100);
             for (int k = 0; k < 1000; ++k) write_free(10, 1.0, 2.0, 3.0);
             close_unit(10);
             std::_Exit(0);
         }},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        spit("backup", old_state);
        EXPECT_EXIT(
            {
                if (std::freopen("console.txt", "w", stdout) == nullptr) std::_Exit(100);
                open_unit_whole(10, "backup");
                write_free(10, 1, 2);
                flush_unit(10);
                e.body();
            },
            ExitedWithCode(e.status), e.message);
        EXPECT_EQ(slurp("backup"), old_state);
    }
    // A temporary file left by a kill is replaced by the next write.
    open_unit_whole(10, "backup");
    // This record is 14 bytes, shorter than the 26 written by the killed run, so a leftover tail
    // would show in the comparison.
    write_free(10, 5);
    close_unit(10);
    EXPECT_EQ(slurp("backup"), "           5\r\n");
    EXPECT_FALSE(file_exists(".backup.tmp"));
}

TEST_F(RecordsTest, AFileWrittenWholeIsRefusedAsTheFileItselfWouldBe) {
    // The message must give the name as the caller wrote it, not that of a temporary file.
    EXPECT_EXIT(open_unit_whole(10, "./kalnoz-output/kalnoz-backup-x"), ExitedWithCode(29),
                "^severe \\(29\\): file not found, unit 10, file \\./kalnoz-output/kalnoz-backup-x\r\n$");
    std::filesystem::create_directory("folder");
    EXPECT_EXIT(open_unit_whole(10, "folder"), ExitedWithCode(30), "severe \\(30\\): open failure, unit 10, file folder");
    // Replacing a file by renaming needs write permission on the directory, not on the file. The
    // directory is opened to everyone here, so the refusal has to come from the read-only mode of
    // the file itself.
    spit("ro-backup", "kept\n");
    ::chmod("ro-backup", 0444);
    ::chmod(".", 0777);
    // The superuser passes permission checks, so the child first becomes an ordinary user. The
    // group is changed before the user, because after setuid the process may no longer change its
    // group.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(100);
            open_unit_whole(10, "ro-backup");
            std::_Exit(0);
        },
        ExitedWithCode(9), "severe \\(9\\): permission to access file denied, unit 10, file ro-backup");
    EXPECT_EQ(slurp("ro-backup"), "kept\n");
}

// A file written whole is judged with the effective ids, as its own open
// would be, not with the real ids of the user who started the program.
TEST_F(RecordsTest, AFileWrittenWholeIsJudgedWithTheEffectiveIds) {
    if (::geteuid() != 0) GTEST_SKIP() << "real and effective ids can be set apart only by root";
    struct Case {
        const char* what;
        mode_t file_mode, folder_mode;
        uid_t real, effective;  // the user ids, and the group ids alike
        int status;
        const char* kept;  // the file's bytes after the attempt
    };
    const Case cases[] = {
        {"effective root, real nobody: a file of root's folder is written", 0644, 0700, 65534, 0, 0, "           5\r\n"},
        {"effective nobody, real root: a read-only file is refused", 0444, 0777, 0, 65534, 9, "kept\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spit("backup", "kept\n");
        ::chmod("backup", c.file_mode);
        ::chmod(".", c.folder_mode);
        EXPECT_EXIT(
            {
                if (::setresgid(c.real, c.effective, c.effective) != 0 ||
                    ::setresuid(c.real, c.effective, c.effective) != 0)
                    std::_Exit(100);
                open_unit_whole(10, "backup");
                write_free(10, 5);
                close_unit(10);
                std::_Exit(0);
            },
            ExitedWithCode(c.status),
            c.status == 0 ? "^$" : "^severe \\(9\\): permission to access file denied, unit 10, file backup\r\n$");
        ::chmod(".", 0755);
        EXPECT_EQ(slurp("backup"), c.kept);
    }
}

TEST_F(RecordsTest, ReadLineGivesWholeRecordsOfAThousandCharacters) {
    const std::string longer(1200, 'x');
    // Four records: one ended by CR LF, an empty one, one longer than the line, and a last one
    // without LF, which still counts as a record.
    spit("t.gnu", "set grid\r\n\n" + longer + "\nlast\r");
    open_unit(10, "t.gnu");
    std::string line;
    ASSERT_FALSE(read_line(10, line));
    EXPECT_EQ(line, fixed_text("set grid", 1000));
    ASSERT_FALSE(read_line(10, line));
    EXPECT_EQ(line, std::string(1000, ' '));
    ASSERT_FALSE(read_line(10, line));
    // The 200 characters beyond the width are dropped; the next read starts at the following
    // record, not at the rest of this one.
    EXPECT_EQ(line, std::string(1000, 'x'));
    ASSERT_FALSE(read_line(10, line));
    EXPECT_EQ(line, fixed_text("last\r", 1000));  // a CR without its LF stays
    line = "unchanged";
    // True means that no record was left, and the caller's string is then untouched.
    EXPECT_TRUE(read_line(10, line));
    EXPECT_EQ(line, "unchanged");
    close_unit(10);

    spit("empty.gnu", "");
    open_unit(10, "empty.gnu");
    EXPECT_TRUE(read_line(10, line));
    close_unit(10);
    EXPECT_TRUE(read_line(12, line));  // a unit that is not open
}

TEST_F(RecordsTest, RenameReplacesAnExistingFile) {
    spit("a.tmp", "new");
    spit("b.gnu", "old");
    EXPECT_EQ(rename_file("a.tmp   ", "b.gnu  "), 0);
    EXPECT_EQ(slurp("b.gnu"), "new");
    EXPECT_FALSE(file_exists("a.tmp"));
    // The result is the errno value, 0 for success, and a failed rename leaves the target as it
    // was.
    EXPECT_EQ(rename_file("missing", "b.gnu"), ENOENT);
    EXPECT_EQ(slurp("b.gnu"), "new");
}

TEST_F(RecordsTest, RunCommandWaitsForTheChildAndReturnsItsExitCode) {
    // The sleep delays the flag file, so a return before the child has ended would find it
    // missing.
    EXPECT_EQ(run_command({"/bin/sh", "-c", "sleep 0.2; echo done > flag; exit 3"}), 3);
    EXPECT_EQ(slurp("flag"), "done\n");  // finished before the return
    EXPECT_EQ(run_command({"true"}), 0);  // looked up on PATH
    EXPECT_EQ(run_command({"./no-such-program"}), -1);
    EXPECT_EQ(run_command({"no-such-program-on-path"}), -1);
    EXPECT_EQ(run_command({}), -1);
    EXPECT_EQ(run_command({"/bin/sh", "-c", "kill -9 $$"}), 128 + 9);  // as a shell reports it
}

// The program ignores SIGXFSZ for its own writes; a child it starts gets the
// default action back, so its writes past the file-size limit end it as usual.
// A system that refuses the child a process is told apart from a program
// that is not there: here no process is left to the user (nobody, when the
// tests run as root, whom the limit does not hold).
TEST_F(RecordsTest, RunCommandTellsARefusedProcessFromAMissingProgram) {
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0))
                std::_Exit(100);
            const rlimit none{};
            if (::setrlimit(RLIMIT_NPROC, &none) != 0) std::_Exit(101);
            std::_Exit(run_command({"true"}) == command_refused ? 0 : 1);
        },
        ExitedWithCode(0), "");
    EXPECT_EQ(run_command({"no-such-program-on-path"}), command_not_started);
}

// The program ignores SIGXFSZ for its own writes; a child it starts gets the
// default action back, so its writes past the file-size limit end it as usual.
TEST_F(RecordsTest, RunCommandGivesTheChildTheDefaultFileSizeSignal) {
    // This runs in the test process itself, not in a child, so the earlier action is saved and put
    // back for the tests that follow.
    const auto before = std::signal(SIGXFSZ, SIG_IGN);
    // An ignored signal stays ignored across exec. If the child inherited that, the shell would
    // survive its own signal and end with 7.
    EXPECT_EQ(run_command({"/bin/sh", "-c", "kill -s XFSZ $$; exit 7"}), 128 + SIGXFSZ);
    std::signal(SIGXFSZ, before);
}

TEST_F(RecordsTest, RunCommandPassesArgumentsAsWordsWithoutAShell) {
    // A shell would run the part after the semicolon and the substitution, creating c and d.
    // Passed as words, both arguments are just odd file names.
    EXPECT_EQ(run_command({"touch", "a b; touch c", "$(touch d)"}), 0);
    EXPECT_TRUE(file_exists("a b; touch c"));
    EXPECT_TRUE(file_exists("$(touch d)"));
    EXPECT_FALSE(file_exists("c"));
    EXPECT_FALSE(file_exists("d"));
}

TEST_F(RecordsTest, RunCommandSeesWhatWasWrittenOnOpenUnits) {
    open_unit(100, "f.lst");
    write_free(100, "so far");
    // There is no flush before this call, so run_command itself must send the buffers out before
    // the child starts. The shell's substitution strips the final LF but keeps the CR, which is
    // why the expected text has a CR and no LF.
    EXPECT_EQ(run_command({"/bin/sh", "-c", "test \"$(cat f.lst)\" = \"$(printf ' so far\\r')\""}), 0);
    close_unit(100);
}

TEST_F(RecordsTest, TextOperations) {
    EXPECT_EQ(trim("line   "), "line");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(trim("  a b "), "  a b");
    // The leading blanks move to the end, so the length stays 5.
    EXPECT_EQ(adjustl("  ab "), "ab   ");
    EXPECT_EQ(adjustl("ab"), "ab");
    EXPECT_EQ(fixed_text("abc", 5), "abc  ");
    EXPECT_EQ(fixed_text("abcdef", 4), "abcd");
    EXPECT_EQ(int_text(0), "0");
    EXPECT_EQ(int_text(-2024), "-2024");
    EXPECT_EQ(int_text(7), "7");
}

// ---------------------------------------------------------------------------
// Failures: the message on the error stream, the exit status, and the
// records written before the failure kept in their files.

TEST_F(RecordsTest, ReadingAMissingInputFileEndsWith24AndKeepsOtherUnits) {
    EXPECT_EXIT(
        {
            open_unit(100, "run.lst");
            write_free(100, "header");
            open_unit(10, "./kalnoz-data.txt");  // missing: created empty
            int n;
            read_free(10, n);
            std::_Exit(0);
        },
        ExitedWithCode(24), "^severe \\(24\\): end-of-file during read, unit 10, file \\./kalnoz-data\\.txt\r\n$");
    // The child never closes unit 100; its record reaches the file because ending on an error
    // still writes out the other units.
    EXPECT_EQ(slurp("run.lst"), " header\r\n");
    EXPECT_TRUE(file_exists("kalnoz-data.txt"));
}

TEST_F(RecordsTest, OpenFailuresEndWithTheirNumbers) {
    // A missing file is created, but a missing directory is not, so this open fails with 29.
    EXPECT_EXIT(
        {
            open_unit(100, "run.lst");
            write_fmt(100, "(A)", "before");
            open_unit(10, "./kalnoz-input/kalnoz-input.dat");
            std::_Exit(0);
        },
        ExitedWithCode(29), "^severe \\(29\\): file not found, unit 10, file \\./kalnoz-input/kalnoz-input\\.dat\r\n$");
    EXPECT_EQ(slurp("run.lst"), "before\r\n");
    EXPECT_EXIT(open_unit(10, "   "), ExitedWithCode(43), "severe \\(43\\): file name specification error, unit 10, file \r\n");
    // The explicit length keeps the NUL inside the string; without it the name would be just "a",
    // which is valid.
    EXPECT_EXIT(open_unit(10, std::string("a\0b", 3)), ExitedWithCode(43), "severe \\(43\\): file name specification error");
    EXPECT_EXIT(open_unit(10, std::string(5000, 'n')), ExitedWithCode(43), "severe \\(43\\)");
    std::filesystem::create_directory("folder");
    EXPECT_EXIT(open_unit(10, "folder"), ExitedWithCode(30), "severe \\(30\\): open failure, unit 10, file folder\r\n");
}

TEST_F(RecordsTest, AFileThatCannotBeReadEndsWith9) {
    spit("locked.dat", "1\n");
    ::chmod("locked.dat", 0);
    ::chmod(".", 0755);
    EXPECT_EXIT(
        {
            // the superuser reads everything: drop to an ordinary user
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(100);
            open_unit(10, "locked.dat");
            std::_Exit(0);
        },
        ExitedWithCode(9), "^severe \\(9\\): permission to access file denied, unit 10, file locked\\.dat\r\n$");
}

TEST_F(RecordsTest, WritingOnAReadOnlyFileEndsWith9) {
    spit("ro.dat", "1\n");
    ::chmod("ro.dat", 0444);
    ::chmod(".", 0755);
    // Unlike open_unit_whole, open_unit accepts a read-only file, and the refusal belongs to the
    // write. Status 101 would show that the read gave a wrong value.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(100);
            open_unit(10, "ro.dat");  // reading it is allowed
            int i = 0;
            read_free(10, i);
            if (i != 1) std::_Exit(101);
            write_free(10, 2);
            std::_Exit(0);
        },
        ExitedWithCode(9), "severe \\(9\\): permission to access file denied, unit 10, file ro\\.dat");
}

TEST_F(RecordsTest, AFailedWriteEndsWith38) {
    // /dev/full opens normally and refuses data for lack of space. Output is buffered, so the
    // error may come up as late as the close, and it must still name the unit and file.
    EXPECT_EXIT(
        {
            open_unit(15, "/dev/full");
            write_free(15, 1.0);
            close_unit(15);
            std::_Exit(0);
        },
        ExitedWithCode(38), "^severe \\(38\\): error during write, unit 15, file /dev/full\r\n$");
}

TEST_F(RecordsTest, UsingAUnitThatIsNotOpenEndsTheRun) {
    // Reading ends with 39 and writing with 38. This differs from read_line, which treats a unit
    // that is not open as being at its end.
    EXPECT_EXIT(
        {
            int i;
            read_free(12, i);
            std::_Exit(0);
        },
        ExitedWithCode(39), "severe \\(39\\): error during read, unit 12, file \\(unit not open\\)");
    EXPECT_EXIT(write_free(12, 1), ExitedWithCode(38), "severe \\(38\\): error during write, unit 12");
}

TEST_F(RecordsTest, AllocationFailuresNameTheirError) {
    EXPECT_EXIT(alloc_failure(41), ExitedWithCode(41), "^severe \\(41\\): insufficient virtual memory\r\n$");
    EXPECT_EXIT(alloc_failure(179), ExitedWithCode(179),
                "^severe \\(179\\): Cannot allocate array - overflow on array size calculation\\.\r\n$");
}

// Virtual memory in use by this process, in bytes.
long long virtual_size() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    statm >> pages;
    return pages * ::sysconf(_SC_PAGESIZE);
}

// Under an address-space limit a refused allocation ends the run with error
// 41 wherever it is made, with the records written so far in their files: a
// text, and the buffer of a record longer than the memory left, which is no
// end of the file.
TEST_F(RecordsTest, ARefusedAllocationAnywhereEndsWith41) {
#if KALNOZ_ASAN
    GTEST_SKIP() << "address-space limit under AddressSanitizer";
#endif
    struct Case {
        const char* what;
        void (*refused)();
    };
    const Case cases[] = {
        {"a text",
         [] {
             std::string text(std::size_t{1} << 30, 'x');
             std::_Exit(text.size() > 0 ? 0 : 1);
         }},
        {"the buffer of a long record",
         [] {
             open_unit(10, "long.txt");
             int n = 0;
             read_free(10, n);
             std::_Exit(0);
         }},
    };
    spit("long.txt", "1 " + std::string(std::size_t{48} << 20, 'x') + "\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                end_refused_allocations_with_41();
                open_unit(100, "run.lst");
                write_free(100, "before");
                rlimit rl{};
                ::getrlimit(RLIMIT_AS, &rl);
                rl.rlim_cur = static_cast<rlim_t>(virtual_size() + (16LL << 20));
                if (::setrlimit(RLIMIT_AS, &rl) != 0) std::_Exit(100);
                c.refused();
            },
            ExitedWithCode(41), "^severe \\(41\\): insufficient virtual memory\r\n$");
        EXPECT_EQ(slurp("run.lst"), " before\r\n");
    }
}

TEST_F(RecordsTest, StopShowsOneLineAndEndsWithStatus1) {
    EXPECT_EXIT(
        {
            if (std::freopen("console.txt", "w", stdout) == nullptr) std::_Exit(100);
            open_unit(100, "run.lst");
            write_free(100, "kept");
            stop_run("set_grid: Type of grid unknown");
        },
        ExitedWithCode(1), "");
    // The stop text has the form of a free-format record: one leading blank and CR LF.
    EXPECT_EQ(slurp("console.txt"), " set_grid: Type of grid unknown\r\n");
    EXPECT_EQ(slurp("run.lst"), " kept\r\n");
}

TEST_F(RecordsTest, EndClosesEveryUnitAndEndsWithStatus0) {
    spit("res.dat", "a much longer old content than the new one\n");
    EXPECT_EXIT(
        {
            if (std::freopen("console.txt", "w", stdout) == nullptr) std::_Exit(100);
            write_fmt(CONSOLE_OUT, "(I7,5(TR1,ES13.6))", 1, 1.0, 0.5, 0.25, 1.0, 1.0);
            open_unit(101, "res.dat");
            write_fmt(101, "('#',A4,1(TR1,A14))", "it", "norm / norm1");
            end_run();
        },
        ExitedWithCode(0), "");
    EXPECT_EQ(slurp("console.txt"),
              "      1  1.000000E+00  5.000000E-01  2.500000E-01  1.000000E+00  1.000000E+00\r\n");
    // A4 right-justifies "it" behind two blanks. TR1 adds one blank and A14 two more before the 12
    // characters of the title, which makes three. The old content was longer, so end_run must also
    // leave the file cut after this record.
    EXPECT_EQ(slurp("res.dat"), "#  it   norm / norm1\r\n");
}
