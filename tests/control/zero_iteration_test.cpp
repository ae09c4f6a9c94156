// Runs that perform no iteration: the post-processing takes the state as it
// stands (the initial fields, or the fields of a restart file) and every figure
// it writes is a finite number. A continued run of no iterations gives the
// results of the stored state again.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "run_case.hpp"

namespace kalnoz_test {
namespace {

using Data = std::vector<std::pair<int, std::string>>;

struct NoIterations {
    const char* what;
    Data before;  // an earlier run in the same folder (empty: none)
    Data data;    // the run of no iterations
};

// The text result files of the run: the images aside, every file in kalnoz-output.
std::vector<fs::path> text_outputs(const ExampleCase& c) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(c.dir.path / "kalnoz-output"))
        if (entry.path().extension() != ".png") files.push_back(entry.path());
    return files;
}

TEST(NoIterations, PostProcessTheStateAsItStandsWithFiniteFigures) {
    const Data short_run = {{R_tolerance, "-1"}, {R_itmax, "20"}, {R_wlf, "10"}, {R_ver_tela, "0"}};
    const NoIterations cases[] = {
        {"tolerance < 0 and itmax = 0", {}, {{R_tolerance, "-1"}, {R_itmax, "0"}}},
        {"a tolerance that stops the run before its first iteration", {}, {{R_tolerance, "1e308"}}},
        {"viscous, prescribed wall temperature, field tables",
         {},
         {{R_tolerance, "-1"}, {R_itmax, "0"}, {R_modvis, "1"}, {R_ccTw, "1"}, {R_w_cam, "1"}}},
        {"continued run of no iterations", short_run, {{R_reload, "1"}, {R_tolerance, "-1"}, {R_itmax, "0"}}},
        {"continued run with the turbulence model and field tables",
         {{R_tolerance, "-1"}, {R_itmax, "20"}, {R_wlf, "10"}, {R_modvis, "1"}, {R_modtur, "1"}},
         {{R_reload, "1"}, {R_tolerance, "-1"}, {R_itmax, "0"}, {R_modvis, "1"}, {R_modtur, "1"}, {R_w_cam, "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExampleCase e;
        double before_fmi = NAN, before_fme = NAN, before_Fd = NAN;
        if (!c.before.empty()) {
            for (const auto& [rec, value] : c.before) e.set(rec, value);
            ASSERT_EQ(e.run().status, 0);
            before_fmi = e.main_result("fmi");
            before_fme = e.main_result("fme");
            before_Fd = e.main_result("Fd - Dynamic thrust");
        }
        for (const auto& [rec, value] : c.data) e.set(rec, value);
        const RunResult r = e.run();
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(std::isfinite(e.main_result("RESMC")));
        for (const auto& f : text_outputs(e)) {
            const std::string bytes = read_bytes(f);
            EXPECT_EQ(bytes.find("NaN"), std::string::npos) << f.filename();
            EXPECT_EQ(bytes.find("Infinity"), std::string::npos) << f.filename();
        }
        if (!c.before.empty()) {
            // The restart file holds the fields to 16 significant digits.
            EXPECT_NEAR(e.main_result("fmi"), before_fmi, 1e-12 * before_fmi);
            EXPECT_NEAR(e.main_result("fme"), before_fme, 1e-12 * before_fme);
            EXPECT_NEAR(e.main_result("Fd - Dynamic thrust"), before_Fd, 1e-12 * before_Fd);
        }
    }
}

}  // namespace
}  // namespace kalnoz_test
