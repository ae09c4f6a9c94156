// Parameter input and the listing file: the records of the header and of the
// parameter list byte for byte, the reload banner, and the ways start-up fails.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>

#include <gtest/gtest.h>

#include "case_dir.hpp"
#include "common/records.hpp"
#include "control/input.hpp"

namespace kalnoz {
namespace {

using namespace kalnoz_test;

const std::string listing_name = "kalnoz-nozzle-euler.lst";

// Builds the run's parameters from a data file in a scratch case folder.
kalnoz::Run read_case(const TempDir& dir, const DataFile& data) {
    make_case(dir.path, data);
    InDir in(dir.path);
    kalnoz::Run run;
    read_input(run);
    return run;
}

TEST(WriteParameters, ListsHeaderParametersAndOptionsByteForByte) {
    TempDir dir;
    kalnoz::Run run = read_case(dir, DataFile());
    run.st.date = fixed_text("(5/3/2013)", 20);
    run.st.time = fixed_text("9:5:7", 20);

    const fs::path out = dir.path / "list.txt";
    open_unit(77, out.string());
    write_parameters(run, 77);
    close_unit(77);

    const std::string date = "(5/3/2013)          ";
    const std::string time = "9:5:7               ";
    const auto expected = expected_parameter_records(date, time);
    const std::string bytes = read_bytes(out);
    EXPECT_EQ(bytes, join_crlf(expected));

    // Records: 6 of the header, 39 parameter lines, 7 option lines, 1 empty.
    const auto got = records(bytes);
    ASSERT_EQ(got.size(), 53u);
    EXPECT_EQ(got[1], " Date: (5/3/2013)          ");
    EXPECT_EQ(got[2], " Time: 9:5:7               ");
    // The accented texts count UTF-8 bytes: 98 for tolerance, 78 for num.
    EXPECT_EQ(got[6 + 25].size(), 21u + 98u);
    EXPECT_EQ(got[6 + 37].size(), 21u + 78u);
}

TEST(ReadInput, AddsTheFictitiousVolumesAndStartsBetaAtBeta1) {
    TempDir dir;
    const kalnoz::Run run = read_case(dir, DataFile().set("nx", "100").set("ny", "50").set("beta1", "0.375"));
    EXPECT_EQ(run.prm.nx, 102);
    EXPECT_EQ(run.prm.ny, 52);
    EXPECT_EQ(run.prm.nxy, 5304);
    EXPECT_EQ(run.prm.beta, 0.375);
    EXPECT_EQ(run.prm.beta1, 0.375);
    EXPECT_EQ(trim(run.st.data_file), "case.dat");
    EXPECT_EQ(run.st.data_file.size(), 100u);
    EXPECT_EQ(run.prm.sim_id.size(), 100u);
}

TEST(GetDateTime, GivesTheLocalCalendarWithoutLeadingZeros) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t before = std::time(nullptr);
        std::string date, time;
        get_date_time(date, time);
        if (std::time(nullptr) != before) continue;  // the second changed meanwhile
        std::tm t{};
        localtime_r(&before, &t);
        char d[32], h[32];
        std::snprintf(d, sizeof d, "(%d/%d/%d)", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
        std::snprintf(h, sizeof h, "%d:%d:%d", t.tm_hour, t.tm_min, t.tm_sec);
        EXPECT_EQ(date, std::string(d) + std::string(20 - std::string(d).size(), ' '));
        EXPECT_EQ(time, std::string(h) + std::string(20 - std::string(h).size(), ' '));
        return;
    }
    FAIL() << "clock kept changing";
}

// The default data with gamma = 1.4, the ratio that Rg = 287 and cp imply, so
// that the listing holds only what every start-up writes.
DataFile air() { return DataFile().set("gamma", "1.4"); }

std::vector<std::string> air_parameter_records(const std::string& date, const std::string& time) {
    auto r = expected_parameter_records(date, time);
    for (auto& x : r)
        if (x.find(" gamma  - ") != std::string::npos) x.replace(0, 14, " 1.4000000E+00");
    return r;
}

class InitCase : public ::testing::Test {
  protected:
    TempDir dir;
    fs::path listing() const { return dir.path / "kalnoz-output" / listing_name; }

    // Runs init in the case folder and closes the listing so it can be read.
    kalnoz::Run run_init(const DataFile& data) {
        make_case(dir.path, data);
        InDir in(dir.path);
        kalnoz::Run run;
        init(run);
        close_unit(lu);
        return run;
    }
};

TEST_F(InitCase, FreshRunRewritesAnExistingListing) {
    fs::create_directories(dir.path / "kalnoz-output");
    std::string old;
    for (int k = 0; k < 200; ++k) old += "old record of an earlier run\r\n";
    write_bytes(listing(), old);

    const kalnoz::Run run = run_init(air());

    std::vector<std::string> expected = title_records;
    for (const auto& r : air_parameter_records(run.st.date, run.st.time)) expected.push_back(r);
    EXPECT_EQ(read_bytes(listing()), join_crlf(expected));

    EXPECT_EQ(run.prm.nx, 62);
    EXPECT_EQ(run.prm.ny, 22);
    EXPECT_EQ(run.prm.nxy, 1364);
    EXPECT_EQ(run.prm.beta, 0.25);
    EXPECT_EQ(run.st.it_start, 1);
    EXPECT_EQ(run.st.tcpu, 0.0);
    EXPECT_EQ(run.st.tcpuo, 0.0);
    EXPECT_EQ(run.ar.p.size(), 1364);
    EXPECT_EQ(run.ar.p_in.size(), 22);
    EXPECT_EQ(run.ar.Tw.size(), 62);
}

TEST_F(InitCase, ReloadKeepsTheOldListingAndAppendsTheBanner) {
    fs::create_directories(dir.path / "kalnoz-output");
    const std::string old = " LISTING FILE OF KALNOZ\r\n      100   1.0E+00\r\n";
    write_bytes(listing(), old);

    const kalnoz::Run run = run_init(air().set("reload", "1"));

    const std::string bytes = read_bytes(listing());
    ASSERT_EQ(bytes.substr(0, old.size()), old);
    // The 86-character banner text is spread over two free-format records.
    std::vector<std::string> expected = {" ", "  " + std::string(78, '='), " ====== ", " ",
                                         "            RELOADED. CONTINUING THE CALCULATIONS...", " "};
    for (const auto& r : title_records) expected.push_back(r);
    auto params = air_parameter_records(run.st.date, run.st.time);
    for (auto& r : params)
        if (r.find(" reload - ") != std::string::npos) r.replace(0, 14, "             1");
    for (const auto& r : params) expected.push_back(r);
    EXPECT_EQ(records(bytes.substr(old.size())), expected);
}

TEST_F(InitCase, ReloadWithoutAListingStartsANewOne) {
    const kalnoz::Run run = run_init(air().set("reload", "1"));
    const auto got = file_records(listing());
    ASSERT_EQ(got.size(), 56u);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 3), title_records);
}

// The identifier as the data file gives it, the listing's file name and the
// A14 field of its parameter line.
struct IdentifierCase {
    std::string value, file, field;
};

TEST(InitIdentifier, NamesTheListingAndFillsTheA14Field) {
    const IdentifierCase cases[] = {
        {"'   quoted-id'", "kalnoz-quoted-id.lst", "     quoted-id"},
        {"an-identifier-longer-than-14", "kalnoz-an-identifier-longer-than-14.lst", "an-identifier-"},
        {"'my nozzle'", "kalnoz-my nozzle.lst", "     my nozzle"},
        {"'two  blanks '", "kalnoz-two  blanks.lst", "   two  blanks"},
        // a slash ends the unquoted text and the statement
        {"a/b", "kalnoz-a.lst", "             a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        TempDir dir;
        make_case(dir.path, DataFile().set("sim_id", c.value));
        {
            InDir in(dir.path);
            kalnoz::Run run;
            init(run);
            close_unit(lu);
        }
        const fs::path file = dir.path / "kalnoz-output" / c.file;
        ASSERT_TRUE(fs::exists(file));
        const auto got = file_records(file);
        ASSERT_GT(got.size(), 9u);
        EXPECT_EQ(got[9].substr(0, 14), c.field);
        EXPECT_EQ(got[9].substr(14), " ....:  Simulation identification  (up to 100 characters)");
    }
}

// Start-up failures that the user can provoke from outside. Each ends the run
// in a child process; the old listing of an earlier run must stay untouched,
// since the input is read before the listing is opened.
struct InputFailure {
    const char* what;
    void (*setup)(const fs::path& dir);
    int status;
    const char* message;  // regular expression on the error stream
    const char* left_empty;  // a file that the failed open leaves behind empty
};

TEST(InitFailure, InputFailuresEndTheRunBeforeTheListingIsOpened) {
    const InputFailure cases[] = {
        {"no kalnoz-input folder", [](const fs::path& d) { fs::remove_all(d / "kalnoz-input"); }, 29,
         "severe \\(29\\): file not found, unit 10, file .*kalnoz-input/kalnoz-input\\.dat\r?\n$", nullptr},
        {"no kalnoz-input.dat", [](const fs::path& d) { fs::remove(d / "kalnoz-input" / "kalnoz-input.dat"); },
         24, "severe \\(24\\): end-of-file during read, unit 10, file .*kalnoz-input/kalnoz-input\\.dat\r?\n$",
         "kalnoz-input/kalnoz-input.dat"},
        {"no data file", [](const fs::path& d) { fs::remove(d / "kalnoz-input" / "case.dat"); }, 24,
         "severe \\(24\\): end-of-file during read, unit 10, file .*kalnoz-input/case\\.dat\r?\n$",
         "kalnoz-input/case.dat"},
        {"37 records", [](const fs::path& d) { make_case(d, DataFile(), 37); }, 24,
         "severe \\(24\\): end-of-file during read, unit 10, file .*kalnoz-input/case\\.dat\r?\n$", nullptr},
        {"a word for ny", [](const fs::path& d) { make_case(d, DataFile().set("ny", "twenty")); }, 59,
         "severe \\(59\\): list-directed I/O syntax error, unit 10, file .*kalnoz-input/case\\.dat\r?\n$",
         nullptr},
    };
    const std::string old = " listing of an earlier run\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        make_case(dir.path, DataFile());
        write_bytes(dir.path / "kalnoz-output" / listing_name, old);
        c.setup(dir.path);
        EXPECT_EXIT(
            {
                InDir in(dir.path);
                kalnoz::Run run;
                init(run);
            },
            ::testing::ExitedWithCode(c.status), c.message);
        EXPECT_EQ(read_bytes(dir.path / "kalnoz-output" / listing_name), old);
        if (c.left_empty != nullptr) {
            ASSERT_TRUE(fs::exists(dir.path / c.left_empty));
            EXPECT_EQ(fs::file_size(dir.path / c.left_empty), 0u);
        }
    }
}

TEST(InitFailure, UnreadableDataFileEndsWithPermissionDenied) {
    // The superuser reads any file, so as root the run is made by an ordinary
    // user (nobody), who may read the case folder but not the data file.
    const bool root = geteuid() == 0;
    TempDir dir;
    make_case(dir.path, DataFile());
    chmod((dir.path / "kalnoz-input" / "case.dat").c_str(), 0);
    if (root) {
        for (const auto& entry : fs::recursive_directory_iterator(dir.path))
            if (entry.is_directory()) chmod(entry.path().c_str(), 0777);
            else if (entry.path().filename() != "case.dat") chmod(entry.path().c_str(), 0644);
        chmod(dir.path.c_str(), 0777);
    }
    EXPECT_EXIT(
        {
            InDir in(dir.path);
            if (root && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(100);
            kalnoz::Run run;
            init(run);
        },
        ::testing::ExitedWithCode(9),
        "severe \\(9\\): permission to access file denied, unit 10, file .*kalnoz-input/case\\.dat");
    EXPECT_TRUE(fs::is_empty(dir.path / "kalnoz-output"));
}

// An identifier that would break a file name or a quoted plot text is refused
// before anything is written into kalnoz-output.
TEST(InitFailure, IdentifierWithSeparatorQuoteOrControlCharacterIsRefused) {
    const std::pair<std::string, std::string> cases[] = {
        {"'a/b'", "found '/' at position 2"},
        {"'a\\b'", "found '\\' at position 2"},
        {"'it''s'", "found ''' at position 3"},
        {"'say\"x'", "found '\"' at position 4"},
        {"'tab\there'", "found the control character 9 at position 4"},
        {"'bell\x07'", "found the control character 7 at position 5"},
    };
    for (const auto& [value, found] : cases) {
        SCOPED_TRACE(value);
        TempDir dir;
        make_case(dir.path, DataFile().set("sim_id", value));
        EXPECT_EXIT(
            {
                screen_to(dir.path / "screen.txt");
                InDir in(dir.path);
                kalnoz::Run run;
                init(run);
            },
            ::testing::ExitedWithCode(1), "^$");
        EXPECT_EQ(read_bytes(dir.path / "screen.txt"),
                  " init: sim_id may not hold '/', '\\', a quote or a control character; " + found + "\r\n");
        EXPECT_TRUE(fs::is_empty(dir.path / "kalnoz-output"));
    }
}

// Options and values that make the run meaningless end it right after the
// parameter list, which stays in the listing with the offending value.
TEST(InitFailure, OptionsAndValuesWithoutMeaningEndTheRunAfterTheParameterList) {
    struct Case {
        const char* name;
        const char* value;
        const char* line;  // the parameter's line of the listing starts so
        const char* message;
    };
    const Case cases[] = {
        {"solver", "9", "             9 ....:  solver", "init: solver = 9 is not a solver option (0 to 7)"},
        {"solver", "8", "             8 ....:  solver", "init: solver = 8 is not a solver option (0 to 7)"},
        {"solver", "-1", "            -1 ....:  solver", "init: solver = -1 is not a solver option (0 to 7)"},
        {"wbkp", "0", "             0 ....:  wbkp", "init: wbkp = 0: the interval of the restart writes must not be 0"},
        {"wlf", "0", "             0 ....:  wlf", "init: wlf = 0: the interval of the progress lines must not be 0"},
        {"w_g", "0", "             0 ....:  w_g",
         "init: w_g = 0: the sampling step of the graphics data must not be 0"},
        {"po", "-7", "-7.0000000E+00 ....:  po",
         "init: po = -7.00000000000000: the stagnation pressure in the chamber must be above 0 Pa"},
        {"ccTw", "2", "             2 ....:  ccTw",
         "init: ccTw = 2 is not a wall temperature condition (0 adiabatic, 1 prescribed)"},
        {"imax", "0", "             0 ....:  imax",
         "init: imax = 0 passes of the pressure-correction solver per iteration; solver = 0 needs at least 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.value);
        TempDir dir;
        make_case(dir.path, DataFile().set(c.name, c.value));
        EXPECT_EXIT(
            {
                screen_to(dir.path / "screen.txt");
                InDir in(dir.path);
                kalnoz::Run run;
                init(run);
            },
            ::testing::ExitedWithCode(1), "^$");
        EXPECT_EQ(read_bytes(dir.path / "screen.txt"), std::string(" ") + c.message + "\r\n");
        const auto got = file_records(dir.path / "kalnoz-output" / listing_name);
        ASSERT_EQ(got.size(), 56u);  // title, header, 39 parameters, 7 options, empty record
        int found = 0;
        for (const auto& r : got) found += r.rfind(c.line, 0) == 0;
        EXPECT_EQ(found, 1);
        EXPECT_EQ(got.back(), " ");
    }
}

// Values at the edges of what a nozzle run can have start the run without a
// word: the vacuum, the pure upwind and central schemes, gases close to the
// limits of Rg, the counts that the band solvers do not read, and the switches
// whose other values keep a meaning (coord planar, modtur laminar).
TEST(Init, ValuesAtTheLimitsStartTheRunQuietly) {
    using Records = std::vector<std::pair<const char*, const char*>>;
    const Records cases[] = {
        {{"pr", "0"}},
        {{"beta1", "0"}, {"beta2", "1"}},
        {{"beta1", "1"}, {"beta2", "0"}},
        {{"Rg", "1e-3"}, {"gamma", "1.000001"}},
        {{"Rg", "1004.4"}, {"gamma", "10045"}},
        {{"Rg", "287.15"}},  // cp/(cp - Rg) 0.02 % above gamma = 1.4
        {{"modvis", "1"}, {"ccTw", "1"}},
        {{"dt1", "1e-12"}, {"dt2", "1e-12"}},
        {{"solver", "6"}, {"imax", "0"}, {"nitm_p", "0"}},
        {{"solver", "7"}, {"imax", "-3"}, {"nitm_u", "0"}, {"nitm_p", "0"}},
        {{"coord", "0"}, {"modtur", "2"}},
        {{"tolerance", "0"}},  // given as a number: the run that ends only when stopped
    };
    for (const auto& records : cases) {
        DataFile data = air();
        std::string what;
        for (const auto& [name, value] : records) {
            data.set(name, value);
            what += std::string(name) + " = " + value + " ";
        }
        SCOPED_TRACE(what);
        TempDir dir;
        make_case(dir.path, data);
        EXPECT_EXIT(
            {
                screen_to(dir.path / "screen.txt");
                InDir in(dir.path);
                kalnoz::Run run;
                init(run);
                close_unit(lu);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), "^$");
        EXPECT_EQ(read_bytes(dir.path / "screen.txt"), "");
        EXPECT_EQ(file_records(dir.path / "kalnoz-output" / listing_name).size(), 56u);
    }
}

// A grid whose volume count overflows the 32-bit index fails as an allocation
// does: after the parameter list has been written.
TEST(InitFailure, VolumeCountBeyondThe32BitIndexFailsAfterTheParameterList) {
    TempDir dir;
    make_case(dir.path, DataFile().set("nx", "100000").set("ny", "100000"));
    EXPECT_EXIT(
        {
            InDir in(dir.path);
            kalnoz::Run run;
            init(run);
        },
        ::testing::ExitedWithCode(179),
        "^severe \\(179\\): Cannot allocate array - overflow on array size calculation\\.\r?\n$");
    const auto got = file_records(dir.path / "kalnoz-output" / listing_name);
    ASSERT_EQ(got.size(), 56u);
    EXPECT_EQ(got[10].substr(0, 14), "        100002");
}

}  // namespace
}  // namespace kalnoz
