// kalnoz: steady compressible flow of a perfect gas through a rocket-engine
// nozzle, by finite volumes and SIMPLEC pseudo-time marching.
#include <csignal>

#include "common/failures.hpp"
#include "common/fpenv.hpp"
#include "common/units.hpp"
#include "control/run.hpp"

int main() {
    // A refused allocation anywhere, the post-processing's too, ends the run
    // on error 41 with the units closed.
    kalnoz::end_refused_allocations_with_41();
    kalnoz::connect_standard_streams();
    // A write past the process's file-size limit then fails with EFBIG and is
    // reported as a write error, instead of the signal ending the run unsaid.
    std::signal(SIGXFSZ, SIG_IGN);
    kalnoz::set_denormals_to_zero();
    static kalnoz::Run run;
    kalnoz::start_up(run);
    kalnoz::march(run);
    kalnoz::end_of_run(run);
    kalnoz::end_run();
}
