// Whole runs under an address-space limit (`ulimit -v`): an allocation that the
// platform refuses, wherever the run makes it, ends the run with error 41 and
// its one line on the error stream, never with an abort; a read whose record
// buffer is refused is no end of the file.
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_case.hpp"

#include "sanitizer.hpp"

namespace kalnoz_test {
namespace {

const std::string refused = "severe (41): insufficient virtual memory\r\n";

// A run of the case under an address-space limit of `kb` kB (none for 0).
RunResult run_limited(const ExampleCase& c, long long kb) {
    const std::string limit = kb > 0 ? "ulimit -v " + std::to_string(kb) + " && " : "";
    const std::string cmd = "cd '" + c.dir.path.string() + "' && " + limit + "exec '" + KALNOZ_BIN +
                            "' < /dev/null > stdout.txt 2> stderr.txt";
    const int rc = std::system(cmd.c_str());
    RunResult r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = read_bytes(c.dir.path / "stdout.txt");
    r.err = read_bytes(c.dir.path / "stderr.txt");
    return r;
}

// A tap record of 64 MiB (its comment) is read into a buffer of twice that
// and copied as the start-up check looks at it: a limit below the buffer
// refuses the read, one above it a copy; either ends on 41 before the first
// iteration, and a limit with room for both runs.
TEST(MemoryLimit, LongTapRecordEndsWith41WhereverItsMemoryIsRefused) {
    if (KALNOZ_ASAN) GTEST_SKIP() << "address-space limit under AddressSanitizer";
    struct Case {
        const char* what;
        long long kb;
        int status;
    };
    const Case cases[] = {
        {"no room for the record's buffer", 80000, 41},
        {"room for the buffer, not for the copies", 300000, 41},
        {"room for all", 2000000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExampleCase e;
        e.set(R_tolerance, "-1");
        e.set(R_itmax, "2");
        e.set(R_wlf, "1");
        set_record(e, "pontos_experimentais.txt", 3, "1     0.020 " + std::string(std::size_t{64} << 20, 'x'));
        const RunResult r = run_limited(e, c.kb);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        if (c.status == 41) {
            EXPECT_EQ(r.err, refused);
            EXPECT_TRUE(e.progress().empty());
        } else {
            EXPECT_EQ(e.progress().size(), 2u);
        }
    }
}

// With ny = 2000 the memory check passes from a limit that leaves room for
// the arrays it counts; some hundred kB above that, the post-processing's
// other allocations (the units' buffers, the texts of the template's copy)
// are refused. Each limit of that band ends on 41 after the last iteration
// or runs; the band is found from the check's own figures.
TEST(MemoryLimit, PostProcessingUnderALimitJustAboveTheCheckEndsWith41OrRuns) {
    if (KALNOZ_ASAN) GTEST_SKIP() << "address-space limit under AddressSanitizer";
    ExampleCase e;
    e.set(R_ny, "2000");
    e.set(R_tolerance, "-1");
    e.set(R_itmax, "0");
    const long long probe_kb = 100000;
    const RunResult probe = run_limited(e, probe_kb);
    ASSERT_EQ(probe.status, 1) << probe.out << probe.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(probe.out, m, std::regex("need ([0-9]+) bytes of arrays; ([0-9]+) bytes are available")))
        << probe.out;
    const long long need = std::stoll(m[1]), available = std::stoll(m[2]);
    // the limit in kB from which the check passes
    const long long passes_kb = (probe_kb * 1024 - available + need + 1023) / 1024;
    int ended_on_41 = 0;
    for (long long kb = passes_kb; kb <= passes_kb + 390; kb += 30) {
        SCOPED_TRACE("limit " + std::to_string(kb) + " kB, the check passing from " + std::to_string(passes_kb));
        const RunResult r = run_limited(e, kb);
        if (r.status == 41) {
            ++ended_on_41;
            EXPECT_EQ(r.err, refused);
            // after the last iteration
            EXPECT_EQ(occurrences(r.out, " -- Aguarde, pos-processamento -- "), 1) << r.out;
        } else {
            EXPECT_EQ(r.status, 0) << r.out << r.err;
            EXPECT_EQ(r.err, "");
        }
    }
    EXPECT_GT(ended_on_41, 0);
}

}  // namespace
}  // namespace kalnoz_test
