// Small fixtures of the run-control tests: a scratch case folder, the files in
// it, and a data file of 38 commented records whose listing is known by hand.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/files.hpp"

namespace kalnoz_test {

namespace fs = std::filesystem;

using test_support::file_records;
using test_support::InDir;
using test_support::join_crlf;
using test_support::png_size;
using test_support::read_bytes;
using test_support::TempDir;
using test_support::write_bytes;

// The records of bytes written by the program: every record must end with
// CR LF, and the bytes must end with a record end.
inline constexpr auto& records = test_support::split_records;

// Standard output of the calling process goes to `p` from here on (for the
// screen line of a run that ends inside a death test).
inline void screen_to(const fs::path& p) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) std::abort();
    ::close(fd);
}

// The 38 records of the data file, value first, a comment after it.
struct DataFile {
    std::vector<std::pair<std::string, std::string>> rec = {
        {"nozzle-euler", "sim_id"},   {"60", "nx"},         {"20", "ny"},      {"1", "kg"},
        {"-2.5e-3", "a1"},            {"1", "coord"},       {"287.0", "Rg"},   {"1.23456789", "gamma"},
        {"4.0e6", "po"},              {"3000.0", "T0"},     {"101325.0", "pr"}, {"9.80665", "go"},
        {"0.25", "beta1"},            {"1.0", "beta2"},     {"100", "itb1"},   {"600", "itb2"},
        {"0", "modvis"},              {"0", "modtur"},      {"0", "ccTw"},     {"100", "it1"},
        {"600", "it2"},               {"1.0e-6", "dt1"},    {"1.0e-5", "dt2"}, {"5000", "itmax"},
        {"1.0e-8", "tolerance"},      {"3", "imax"},        {"3", "nitm_u"},   {"10", "nitm_p"},
        {"0", "reload"},              {"500", "wbkp"},      {"50", "wlf"},     {"1", "sem_a"},
        {"1", "sem_g"},               {"1", "w_g"},         {"0", "w_cam"},    {"1", "ver_tela"},
        {"-4", "num"},                {"0", "solver"}};

    // Sets the value of the parameter `name`.
    DataFile& set(const std::string& name, const std::string& value) {
        for (auto& r : rec)
            if (r.second == name) {
                r.first = value;
                return *this;
            }
        ADD_FAILURE() << "no parameter " << name;
        return *this;
    }
    std::string text(std::size_t nrec = 38) const {
        std::string s;
        for (std::size_t k = 0; k < nrec && k < rec.size(); ++k)
            s += rec[k].first + "      " + rec[k].second + " - parameter " + std::to_string(k + 1) + "\n";
        return s;
    }
};

// A case folder with kalnoz-input (the name record and the data file) and an
// empty kalnoz-output.
inline void make_case(const fs::path& dir, const DataFile& data, std::size_t nrec = 38) {
    fs::create_directories(dir / "kalnoz-input");
    fs::create_directories(dir / "kalnoz-output");
    write_bytes(dir / "kalnoz-input" / "kalnoz-input.dat", "case.dat   name of the data file\n");
    write_bytes(dir / "kalnoz-input" / "case.dat", data.text(nrec));
}

// The parameter list that the default DataFile gives (records 4.. of a fresh
// listing), with the date and time texts of 20 characters. Values worked out
// by hand from the layouts I14, ES14.7 and A14.
inline std::vector<std::string> expected_parameter_records(const std::string& date, const std::string& time) {
    const std::string sep = " ....: ";
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"  nozzle-euler", " Simulation identification  (up to 100 characters)"},
        {"            62", " nx     - Number of real+ficititious volumes in the csi direction"},
        {"            22", " ny     - Number of real+ficititious volumes in the eta direction"},
        {"             1", " kg     - Kind of grid (1 = uniform, 2 = Geometric Progression, 3=power law)"},
        {"-2.5000000E-03", " a1     - Initial step for the geometric progression grid (m)"},
        {"             1", " coord  - Coordinate system ( 1=cylindrical, else cartesian)"},
        {" 2.8700000E+02", " Rg     - Perfect gas constant (J/(kg.K))"},
        {" 1.2345679E+00", " gamma  -  Cpo / Cvo in the chamber (Specific heat ratio)"},
        {" 4.0000000E+06", " po     - Stagnation pressure in the chamber (Pa)"},
        {" 3.0000000E+03", " T0     - Stagnation temperature in the chamber (K)"},
        {" 1.0132500E+05", " pr     - atmospheric pressure at the sea level (Pa)"},
        {" 9.8066500E+00", " go     - gravitational acceleration at the sea level (m/s2)"},
        {" 2.5000000E-01", " beta   - Constant of the UDS/CDS mixing scheme"},
        {" 2.5000000E-01", " beta1  - Initial constant of the UDS/CDS mixing scheme"},
        {" 1.0000000E+00", " beta2  - Final constant of the UDS/CDS mixing scheme"},
        {"           100", " itb1   - beta = beta1 for   it <= itb1"},
        {"           600", " itb2   - beta = beta2 for itb2 <= it"},
        {"             0", " modvis - Viscosity model ( 0 = Euler,  1 = Navier-Stokes)"},
        {"             0", " modtur - turbulence model option (0=laminar, 1=Baldwin-Lomax)"},
        {"             0", " ccTw   - Temp. bc (0 = adiabatic,  1 = prescribed temperature)"},
        {"           100", " dt = dt1  for it  <= it1"},
        {"           600", " dt = dt2  for it2 <= it"},
        {" 1.0000000E-06", " Initial time step (s)"},
        {" 1.0000000E-05", " Final time step (s)"},
        {"          5000", " itmax  - Maximum number of iteractions of the time evolution"},
        {" 1.0000000E-08",
         " tolerance - Parada com base no valor do resíduo, se negativo, a parada é feita com base no imax"},
        {"             3", " imax   - Maximum number of iteractions for the pressure correction"},
        {"             3", " nitm_u - Maximum number of iteractions for the TDMA method for u, v and T"},
        {"            10", " nitm_p - Maximum number of iteractions for the TDMA method for p"},
        {"             0", " reload - Upload backup data and continue computation (0 = no, 1 = yes)"},
        {"           500", " wbkp   - Frequency of saving backup data"},
        {"            50", " wlf    - Frequency of printing in the listing file"},
        {"             1", " sem_a  - 1 = do not open result files, 0 = open"},
        {"             1", " sem_g  - 0 = visualize the plot, 1 = do not visualize"},
        {"             1", " w_g    - Frequency of writing data for graphics"},
        {"             0", " w_cam  - 1 = write the fields, 0 = do not"},
        {"             1", " ver_tela- 1 = Ver valores na tela, 0 = nao ver"},
        {"            -4",
         " num    - Se em computação paralela, mostra o número de núcleos utilizados"},
        {"             0", " solver - 0 = MSI,"},
    };
    const std::vector<std::string> options = {
        "          1 = TDMA ciclo em x e em y, ",
        "          2 = TDMA ciclo em x, ",
        "          3 = MSI no ciclo da massa e TDMAX        nos outros, ",
        "          4 = MSI no ciclo da massa e Gauss-Seidel nos outros, ",
        "          5 = MSI no ciclo da massa e JACOBI       nos outros, ",
        "          6 = LAPACK-BANDA no ciclo da massa e JACOBI nos outros, ",
        "          7 = LAPACK-BANDA em todos ",
    };
    std::vector<std::string> r = {" ", " Date: " + date, " Time: " + time, " ", "           PARAMETERS         ",
                                  " "};
    for (const auto& [value, text] : lines) r.push_back(value + sep + text);
    for (const auto& text : options) r.push_back(std::string(14, ' ') + sep + text);
    r.push_back(" ");
    return r;
}

inline const std::vector<std::string> title_records = {" ", " LISTING FILE OF KALNOZ", " "};

}  // namespace kalnoz_test
