// Cost of one pseudo-time iteration per real volume, and the peak memory per
// volume, on the example nozzle refined to about 1e3, 1e4 and 1e5 real volumes.
// Fixed solver setting: solver 0 (MSI), nitm_u = 3, imax = 3, nitm_p = 10.
//
//   build/bench_step                       all sizes in one process
//   build/bench_step --benchmark_filter=/100200   one size (its peak memory alone)
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "control/run.hpp"
#include "geometry/contour.hpp"

namespace fs = std::filesystem;

namespace {

// Real volumes along csi must be a multiple of the contour's 30 volumes.
struct Size {
    int nx, ny;
};
const std::map<int, Size> sizes = {{1020, {60, 17}}, {10080, {180, 56}}, {100200, {600, 167}}};

void set_record(const fs::path& file, int rec, const std::string& value) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::string& l = lines[rec - 1];
    l = value + "  " + l.substr(l.find_first_of(" \t"));
    std::ofstream out(file, std::ios::trunc);
    for (const auto& x : lines) out << x << "\n";
}

// A started-up run of the example at the given size, in a folder of its own.
std::unique_ptr<kalnoz::Run> start(int volumes) {
    const Size s = sizes.at(volumes);
    const fs::path dir = fs::temp_directory_path() / ("kalnoz-bench-" + std::to_string(volumes));
    fs::remove_all(dir);
    fs::copy(fs::path(KALNOZ_SOURCE_DIR) / "examples" / "nozzle", dir, fs::copy_options::recursive);
    fs::create_directories(dir / "kalnoz-output");
    const fs::path data = dir / "kalnoz-input" / "kalnoz.dat";
    set_record(data, 2, std::to_string(s.nx));
    set_record(data, 3, std::to_string(s.ny));
    set_record(data, 26, "3");           // imax
    set_record(data, 27, "3");           // nitm_u
    set_record(data, 28, "10");          // nitm_p
    set_record(data, 30, "1000000000");  // wbkp: no restart writes while timing
    set_record(data, 31, "1000000000");  // wlf: no progress lines
    set_record(data, 36, "0");           // ver_tela
    set_record(data, 38, "0");           // solver
    fs::current_path(dir);
    kalnoz::reset_contour_state();
    auto run = std::make_unique<kalnoz::Run>();
    kalnoz::start_up(*run);
    return run;
}

void BM_PseudoTimeStep(benchmark::State& state) {
    const int volumes = static_cast<int>(state.range(0));
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    auto run = start(volumes);
    // March past the start so the timing sees a developed flow.
    for (int k = 0; k < 20; ++k) {
        ++run->st.it;
        kalnoz::pseudo_time_step(*run);
    }
    for (auto _ : state) {
        ++run->st.it;
        kalnoz::pseudo_time_step(*run);
    }
    const int real = (run->prm.nx - 2) * (run->prm.ny - 2);
    // Seconds per real volume and iteration (printed with its SI prefix).
    state.counters["time_per_volume"] = benchmark::Counter(
        static_cast<double>(real), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Growth of the peak resident memory over the start of this case, per real
    // volume: the run's arrays and whatever else the run holds.
    // Measured at the first run of a size (later repetitions reuse the memory).
    static std::map<int, double> peak;
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    if (!peak.count(volumes)) peak[volumes] = static_cast<double>(after.ru_maxrss - before.ru_maxrss) * 1024.0 / real;
    state.counters["peak_bytes_per_volume"] = peak[volumes];
}
BENCHMARK(BM_PseudoTimeStep)->Arg(1020)->Arg(10080)->Arg(100200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
