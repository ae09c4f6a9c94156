// A scratch folder of its own for the record tests, and helpers that write
// through a unit and give back the file's bytes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/records.hpp"

namespace kalnoz_test {

inline std::string slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void spit(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every test runs in a fresh folder under the system's temporary folder.
class RecordsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kalnoz-records-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        kalnoz::close_all_units();
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    // The bytes that `body` writes on a unit opened on a new file.
    template <class F>
    std::string written(F body) {
        kalnoz::open_unit(50, "out.txt");
        body(50);
        kalnoz::close_unit(50);
        return slurp("out.txt");
    }
    std::filesystem::path dir_, old_;
};

}  // namespace kalnoz_test
