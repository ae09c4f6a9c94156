// A gnuplot that is there but that the system refuses a process: the screen
// says it could not be started, not that it was not found.
#include <sys/resource.h>
#include <unistd.h>

#include "fixture.hpp"
#include "results/outputs.hpp"

namespace kalnoz {
namespace {

class GnuplotStart : public testing::ResultsDir {};

// No process is left to the user (nobody, when the tests run as root, whom the
// limit does not hold). The notice is given once, by the program tried.
TEST_F(GnuplotStart, RefusedProcessIsToldAsAStartThatFailed) {
    struct Case {
        const char* what;
        bool local;  // ./gnuplot/gnuplot there, else gnuplot from the PATH
        const char* notice;
    };
    const Case cases[] = {
        {"./gnuplot/gnuplot", true, local_gnuplot_not_started},
        {"gnuplot on the PATH, none under the working folder", false, gnuplot_not_started},
    };
    testing::fs::permissions(dir_.path, static_cast<testing::fs::perms>(0755));
    testing::fs::permissions("gnuplot", static_cast<testing::fs::perms>(0755));
    testing::fs::permissions("gnuplot/gnuplot", static_cast<testing::fs::perms>(0755));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.local) testing::fs::remove_all("gnuplot");
        EXPECT_EXIT(
            {
                testing::StdoutCapture screen("screen.txt");
                reset_outputs_state();
                if (::geteuid() == 0 &&
                    (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0))
                    std::_Exit(100);
                const rlimit none{};
                if (::setrlimit(RLIMIT_NPROC, &none) != 0) std::_Exit(101);
                run_gnuplot("./kalnoz-output/kalnoz-run1-grid.gnu");
                run_gnuplot("./kalnoz-output/kalnoz-run1-boundary.gnu");
                screen.stop();
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(testing::read_file("screen.txt"), testing::records({std::string(" ") + c.notice}));
    }
}

}  // namespace
}  // namespace kalnoz
