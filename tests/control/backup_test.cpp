// Restart file: its records byte for byte, the round trip save -> load, a
// missing file, a file of another grid, a name that is not a regular file and
// a truncated file.
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_dir.hpp"
#include "common/records.hpp"
#include "control/backup.hpp"

namespace kalnoz {
namespace {

using namespace kalnoz_test;

// Filler for the arrays that a load must overwrite. NaN equals nothing, itself included, so an
// element that load_backup leaves untouched fails the later comparison.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The arguments of save_backup and load_backup, fourteen volume arrays in the
// order of the restart record plus p_in.
struct State {
    int nx, ny;
    int it = 0;
    double norm1 = 1.0, tcpu = 0;  // a reference norm that a run can store
    // One value per grid row, so it is ny long, while each array of f holds nx * ny volumes. The
    // tests index both from 1.
    Field p_in;
    std::vector<Field> f;  // p, pl, T, ro, roe, ron, u, v, ue, ve, un, vn, Uce, Vcn
    State(int nx_, int ny_, double v) : nx(nx_), ny(ny_), p_in(ny_, v), f(14, Field(nx_ * ny_, v)) {}

    // p_in is the second array argument, between f[0] and f[1], though in the file its values form
    // records of their own ahead of the volume records. Keep this order identical in load, or the
    // round trip would compare swapped arrays.
    void save(const std::string& id) const {
        save_backup(nx, ny, it, norm1, tcpu, f[0], p_in, f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9],
                    f[10], f[11], f[12], f[13], id);
    }
    // Overwrites it, norm1, tcpu and the arrays in place. The iteration comes back as the stored
    // one plus 1, ready for the next step.
    void load(const std::string& id) {
        load_backup(nx, ny, it, norm1, tcpu, f[0], p_in, f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9],
                    f[10], f[11], f[12], f[13], id);
    }
};

// GoogleTest builds a new fixture for each test, so no test sees another's restart file. The
// program's paths are relative to ./kalnoz-output, which is why SetUp makes that folder and the
// calls run inside an InDir scope.
class BackupCase : public ::testing::Test {
  protected:
    TempDir dir;
    const std::string id = fixed_text("  bk", 100);  // blanks around the identifier are dropped
    fs::path file() const { return dir.path / "kalnoz-output" / "kalnoz-backup-bk"; }
    void SetUp() override { fs::create_directories(dir.path / "kalnoz-output"); }
};

TEST_F(BackupCase, RecordsFollowTheRestartLayout) {
    State s(102, 42, 1.0);
    s.it = 500;
    s.norm1 = 1.0;
    s.tcpu = 12.5;
    s.p_in(1) = -2.5e-3;
    s.p_in(2) = 101325.0;
    // Picked for the edges of the number format: both zeros, exponents of three digits, and
    // fractions that need rounding. For example, 2.0 / 3.0 must end in 6, not 7, because the
    // double lies just below two thirds.
    const double first[14] = {101325.0, -0.5, 3000.0, 0.0,  -0.0, 1e100, -1.5e-120,
                              2.5,      1.0 / 3.0, 2.0 / 3.0, 1e-5, 123456789.0, 0.125, -7.0};
    // Only volume 1 gets the special values. The others keep 1.0, so all later records must be the
    // same text.
    for (int k = 0; k < 14; ++k) s.f[k](1) = first[k];
    {
        InDir in(dir.path);
        s.save(id);
    }
    const auto r = file_records(file());
    // Two header records, one record for each of the 42 rows of p_in, then one for each of the 102
    // * 42 = 4284 volumes.
    ASSERT_EQ(r.size(), 2u + 42u + 4284u);
    EXPECT_EQ(r[0], "         102          42");
    EXPECT_EQ(r[1], "         500   1.00000000000000        12.5000000000000     ");
    EXPECT_EQ(r[2], "-2.500000000000000E-03");  // the sign fills the field
    EXPECT_EQ(r[3], " 1.013250000000000E+05");
    EXPECT_EQ(r[4], " 1.000000000000000E+00");
    // Index 44 follows the 2 + 42 earlier records, so this is volume 1. Each value takes 23
    // columns, one more than in the p_in records. A three-digit exponent drops the letter E to
    // keep the width, and -0.0 loses its sign.
    EXPECT_EQ(r[44],
              "  1.013250000000000E+05 -5.000000000000000E-01  3.000000000000000E+03  0.000000000000000E+00"
              "  0.000000000000000E+00  1.000000000000000+100 -1.500000000000000-120  2.500000000000000E+00"
              "  3.333333333333333E-01  6.666666666666666E-01  1.000000000000000E-05  1.234567890000000E+08"
              "  1.250000000000000E-01 -7.000000000000000E+00");
    std::string ones;
    for (int k = 0; k < 14; ++k) ones += "  1.000000000000000E+00";
    for (std::size_t k = 45; k < r.size(); ++k) ASSERT_EQ(r[k], ones) << "record " << k + 1;
}

// Values with at most 16 significant decimal digits come back bit for bit,
// except a negative zero, which is written without its sign.
TEST_F(BackupCase, RoundTripRestoresEveryValueAndAdvancesTheIteration) {
    State s(4, 3, 0.0);
    s.it = 500;
    s.norm1 = 0.5;
    s.tcpu = 1234.56789012345;  // 15 digits: the fixed free-format form keeps them all
    for (int j = 1; j <= 3; ++j) s.p_in(j) = 101325.0 + 0.5 * j;
    s.p_in(2) = -0.0;
    // The magnitude is unique to each pair of array and volume, so a swapped array or a shifted
    // index shows up. Array 0, volume 1 gives -1000.125; array 1, volume 1 gives 2000.125. The
    // signs alternate, and the values have few enough digits to be stored exactly.
    for (int k = 0; k < 14; ++k)
        for (int np = 1; np <= 12; ++np) s.f[k](np) = ((k + np) % 2 ? -1.0 : 1.0) * ((k + 1) * 1000.0 + np * 0.125);
    s.f[0](1) = 0.0;
    s.f[1](1) = -0.0;
    s.f[2](1) = 1e100;
    s.f[3](1) = -1.5e-120;
    s.f[4](1) = 1e-300;
    s.f[5](1) = 6.02214076e23;
    s.f[13](12) = 0.1;

    State back(4, 3, nan);
    back.it = 1;
    back.norm1 = nan;
    back.tcpu = nan;
    {
        InDir in(dir.path);
        s.save(id);
        back.load(id);
    }
    // 500 was saved; load_backup hands back the number of the next iteration.
    EXPECT_EQ(back.it, 501);
    EXPECT_EQ(back.norm1, 0.5);
    EXPECT_EQ(back.tcpu, 1234.56789012345);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(back.p_in(j), s.p_in(j)) << "p_in " << j;
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the lost sign needs its own check.
    EXPECT_FALSE(std::signbit(back.p_in(2)));
    for (int k = 0; k < 14; ++k)
        for (int np = 1; np <= 12; ++np) {
            const double a = s.f[k](np), b = back.f[k](np);
            // Zeros are kept out of the bitwise comparison: the saved -0.0 of array 1 comes back
            // as +0.0, whose sign bit differs.
            if (a == 0.0) {
                EXPECT_TRUE(b == 0.0 && !std::signbit(b)) << "array " << k << " np " << np;
            } else {
                EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "array " << k << " np " << np << ": " << b;
            }
        }
}

// Arbitrary doubles come back to the 16 significant digits of the record,
// norm1 to the 15 of the fixed free-format form.
TEST_F(BackupCase, RoundTripKeepsSixteenSignificantDigitsOfAnyValue) {
    State s(5, 4, 0.0);
    s.it = 0;
    s.norm1 = 1.0 / 3.0;
    s.tcpu = 3.0e-7 / 7.0;  // below 0.1: exponent form, 16 digits
    for (int j = 1; j <= 4; ++j) s.p_in(j) = std::exp(j + 0.1);
    // The powers of ten run from 1e-7 for array 0 to 1e6 for array 13. The sine of a nonzero
    // integer is never 0, so the relative tolerance below never shrinks to nothing.
    for (int k = 0; k < 14; ++k)
        for (int np = 1; np <= 20; ++np) s.f[k](np) = std::sin(np + 20.0 * k) * std::pow(10.0, k - 7);
    State back(5, 4, nan);
    {
        InDir in(dir.path);
        s.save(id);
        back.load(id);
    }
    EXPECT_EQ(back.it, 1);
    // Rounding 1/3 to 15 digits gives a relative error of about 1e-15, too close to the limit used
    // for 16 digits, hence the wider one here.
    EXPECT_NEAR(back.norm1, s.norm1, 1e-14 * s.norm1);
    EXPECT_NEAR(back.tcpu, s.tcpu, 1e-15 * s.tcpu);
    for (int j = 1; j <= 4; ++j) EXPECT_NEAR(back.p_in(j), s.p_in(j), 1e-15 * std::fabs(s.p_in(j)));
    for (int k = 0; k < 14; ++k)
        for (int np = 1; np <= 20; ++np)
            EXPECT_NEAR(back.f[k](np), s.f[k](np), 1e-15 * std::fabs(s.f[k](np))) << "array " << k << " np " << np;
}

TEST_F(BackupCase, MissingFileIsReportedAndChangesNothing) {
    State s(4, 3, 7.25);
    s.it = 1;
    s.norm1 = 1.0;
    s.tcpu = 0.0;
    ::testing::internal::CaptureStdout();
    {
        InDir in(dir.path);
        s.load(id);
    }
    // The missing file is no fatal error: the call prints this line and returns, so the checks
    // below run in the same process.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), " load_backup: Backup file does not exist.\r\n");
    EXPECT_EQ(s.it, 1);
    EXPECT_EQ(s.norm1, 1.0);
    EXPECT_EQ(s.tcpu, 0.0);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(s.p_in(j), 7.25);
    for (const Field& f : s.f)
        for (double x : f.d) EXPECT_EQ(x, 7.25);
    // A failed load must not leave an empty restart file behind.
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(BackupCase, FileOfAnotherGridIsRefused) {
    State saved(4, 3, 1.5);
    {
        InDir in(dir.path);
        saved.save(id);
    }
    const std::string bytes = read_bytes(file());
    const std::pair<int, int> grids[] = {{5, 3}, {4, 4}, {3, 2}};
    for (auto [nx, ny] : grids) {
        SCOPED_TRACE(std::to_string(nx) + " x " + std::to_string(ny));
        EXPECT_EXIT(
            {
                screen_to(dir.path / "screen.txt");
                InDir in(dir.path);
                State run(nx, ny, 0.0);
                run.load(id);
            },
            ::testing::ExitedWithCode(1), "^$");
        EXPECT_EQ(read_bytes(dir.path / "screen.txt"),
                  " load_backup: Backup file ./kalnoz-output/kalnoz-backup-bk is for nx = 2, ny = 1,"
                  " not for this run's nx = " +
                      std::to_string(nx - 2) + ", ny = " + std::to_string(ny - 2) + "\r\n");
        EXPECT_EQ(read_bytes(file()), bytes);
    }
}

// The load reads the restart file to its end: a name that is not a regular
// file is refused before it is opened, with one line. A FIFO, which the units
// open for reading and writing, would never give that end; a folder cannot be
// read at all.
TEST_F(BackupCase, FileThatIsNotARegularFileIsRefusedBeforeItIsOpened) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& file);
        const char* kind;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "a FIFO (named pipe)"},
        {"a link to a FIFO",
         [](const fs::path& f) {
             ASSERT_EQ(::mkfifo((f.parent_path() / "pipe").c_str(), 0644), 0);
             fs::create_symlink("pipe", f);
         },
         "a FIFO (named pipe)"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir.path / "kalnoz-output");
        fs::create_directories(dir.path / "kalnoz-output");
        c.make(file());
        EXPECT_EXIT(
            {
                screen_to(dir.path / "screen.txt");
                InDir in(dir.path);
                State run(4, 3, 0.0);
                run.load(id);
            },
            ::testing::ExitedWithCode(1), "^$");
        EXPECT_EQ(read_bytes(dir.path / "screen.txt"),
                  std::string(" load_backup: ./kalnoz-output/kalnoz-backup-bk is ") + c.kind +
                      ", not a regular file; a continued run reads the restart file to its end, which only a "
                      "regular file is sure to have\r\n");
    }
}

TEST_F(BackupCase, TruncatedFileEndsWithEndOfFile) {
    State saved(4, 3, 1.5);
    {
        InDir in(dir.path);
        saved.save(id);
    }
    std::string bytes = read_bytes(file());
    // The search starts before the final line end and so finds the one that closes the record
    // before; adding 2 keeps it. With "ab\r\ncd\r\n", 8 bytes, it starts at 5, finds 2 and leaves
    // 4 bytes. Here 11 of the 12 volume records remain.
    bytes.resize(bytes.rfind("\r\n", bytes.size() - 3) + 2);  // drop the last volume record
    write_bytes(file(), bytes);
    // The header still matches the grid, so the load gets past that check and fails only on
    // reading the twelfth volume, with status 24 and the message on stderr.
    EXPECT_EXIT(
        {
            InDir in(dir.path);
            State run(4, 3, 0.0);
            run.load(id);
        },
        ::testing::ExitedWithCode(24),
        "^severe \\(24\\): end-of-file during read, unit 10, file .*kalnoz-output/kalnoz-backup-bk\r?\n$");
}

}  // namespace
}  // namespace kalnoz
