// Nozzles whose throat data round apart or whose wall dips a little before
// the throat: their files must be those the program has always written for
// them. tests/data/throat_line_files.txt and throat_dip_files.txt hold the
// text files' sizes and digests (see throat_line_reference.py), the clock
// fields masked.
//  - A throat radius typed as exactly 0.02 m: its throat area pi*y*y rounds
//    apart from pi*(y*y), so every field file shows the order in which the
//    area is formed.
//  - The example with its convergent throat arc 0.3 mm longer: the arc passes
//    its lowest point before its part ends, 1.5 um (7.5e-5 of the radius)
//    below the throat at the next part's start, which the one-dimensional
//    start gives a Mach number next to 1.
#include <cstdint>
#include <fstream>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_case.hpp"

namespace kalnoz_test {
namespace {

std::uint64_t fnv1a64(const std::string& bytes) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (const unsigned char b : bytes) {
        h ^= b;
        h *= 0x100000001B3ULL;
    }
    return h;
}

// The file with its clock fields replaced by "#": the listing's date, time and
// CPU times, the restart file's CPU time (the third field of record 2).
std::string masked(const std::string& name, const std::string& bytes) {
    std::vector<std::string> recs;
    for (std::size_t b = 0;;) {
        const std::size_t e = bytes.find("\r\n", b);
        recs.push_back(bytes.substr(b, e == std::string::npos ? std::string::npos : e - b));
        if (e == std::string::npos) break;
        b = e + 2;
    }
    static const std::regex cpu_line(R"(^\s*\S+( = (?:tcpuo|dtcpu|tcpu): .*)$)");
    if (name.ends_with(".lst")) {
        for (std::string& r : recs) {
            std::smatch m;
            if (r.starts_with(" Date: ") || r.starts_with(" Time: ")) {
                r = r.substr(0, 7) + "#";
            } else if (r.find("tcpu - CPU time (s)") != std::string::npos) {
                r = "#" + r.substr(23);
            } else if (std::regex_match(r, m, cpu_line)) {
                r = "#" + m[1].str();
            }
        }
    } else if (fs::path(name).filename().string().starts_with("kalnoz-backup-") && recs.size() > 1) {
        recs[1] = recs[1].substr(0, 36) + "#";
    }
    std::string out;
    for (std::size_t k = 0; k < recs.size(); ++k) out += (k == 0 ? "" : "\r\n") + recs[k];
    return out;
}

struct ThroatCase {
    const char* name;
    void (*draw)(ExampleCase& c);
    const char* manifest;  // under tests/data/
};

void PrintTo(const ThroatCase& t, std::ostream* os) { *os << t.name; }

class ThroatFiles : public ::testing::TestWithParam<ThroatCase> {};

TEST_P(ThroatFiles, AreThoseTheProgramHasAlwaysWritten) {
    const ThroatCase& t = GetParam();
    ExampleCase c;
    t.draw(c);
    const RunResult r = c.run();
    ASSERT_EQ(r.status, 0) << r.out << r.err;

    std::ifstream manifest(fs::path(KALNOZ_SOURCE_DIR) / "tests" / "data" / t.manifest);
    std::set<std::string> expected_names;
    for (std::string line; std::getline(manifest, line);) {
        std::istringstream s(line);
        std::string name, digest;
        std::size_t size = 0;
        ASSERT_TRUE(s >> name >> size >> digest) << line;
        expected_names.insert(name);
        const std::string bytes = read_bytes(c.dir.path / name);
        EXPECT_EQ(bytes.size(), size) << name;
        char got[17];
        std::snprintf(got, sizeof got, "%016llx", static_cast<unsigned long long>(fnv1a64(masked(name, bytes))));
        EXPECT_EQ(got, digest) << name << " differs from the file the program has always written";
    }
    ASSERT_EQ(expected_names.size(), 37u);
    // No text file more, none less.
    std::set<std::string> names = {"kalnoz-input/gridboundary.dat", "kalnoz-input/geometria_completa.txt"};
    for (const auto& e : fs::directory_iterator(c.dir.path / "kalnoz-output"))
        if (e.path().extension() != ".png") names.insert("kalnoz-output/" + e.path().filename().string());
    EXPECT_EQ(names, expected_names);
}

INSTANTIATE_TEST_SUITE_P(
    ThroatLine, ThroatFiles,
    ::testing::Values(
        ThroatCase{"ThroatOfExactly20Millimetres",
                   [](ExampleCase& c) {
                       set_record(c, "contorno.txt", 26, "line               :: throat, convergent side, to 20 mm");
                       set_record(c, "contorno.txt", 27, "0.020000000000                        :: Yfinal");
                   },
                   "throat_line_files.txt"},
        ThroatCase{"ConvergentArcPastItsLowestPointAtNx120",
                   [](ExampleCase& c) {
                       set_record(c, "contorno.txt", 16, "0.015300000000     4");
                       set_record(c, "contorno.txt", 17, "0.007464571353     3");
                       c.set(R_nx, "120");
                   },
                   "throat_dip_files.txt"}),
    [](const ::testing::TestParamInfo<ThroatCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalnoz_test
