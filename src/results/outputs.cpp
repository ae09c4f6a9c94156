#include "results/outputs.hpp"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "common/records.hpp"

namespace kalnoz {



bool sampled(int k, int n, int w_g) {
    // The ends are tested first, so a run of two points never divides.
    if (k == 1) return true;
    if (k == n) return true;
    return k % w_g == 0;
}

void run_gnuplot(const std::string& script) {
    static const char* local = "./gnuplot/gnuplot";
    std::error_code ec;
    const bool here = std::filesystem::is_regular_file(local, ec) && ::access(local, X_OK) == 0;
    run_command({here ? std::string(local) : std::string("gnuplot"), trim(script)});
}

void view_in_editor(int sem_a, const std::string& path) {
    if (sem_a != 0) return;
    run_command({"emacs", "-nw", path});
}

}  // namespace kalnoz
