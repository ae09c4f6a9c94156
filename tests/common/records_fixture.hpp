// A scratch folder of its own for the record tests, and helpers that write
// through a unit and give back the file's bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/records.hpp"
#include "support/files.hpp"

namespace kalnoz_test {

inline constexpr auto& slurp = test_support::read_bytes;
inline constexpr auto& spit = test_support::write_bytes;

// Every test runs in a fresh folder under the system's temporary folder.
class RecordsTest : public ::testing::Test {
  protected:
    void TearDown() override { kalnoz::close_all_units(); }
    // The bytes that `body` writes on a unit opened on a new file.
    template <class F>
    std::string written(F body) {
        kalnoz::open_unit(50, "out.txt");
        body(50);
        kalnoz::close_unit(50);
        return slurp("out.txt");
    }
    test_support::TempDir dir_{"kalnoz-records"};
    test_support::InDir in_{dir_.path};
};

}  // namespace kalnoz_test
