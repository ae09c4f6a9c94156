// A scratch working directory for the result writers: each test runs in a
// fresh folder holding kalnoz-output/, kalnoz-input/ and gnu/, with a stand-in
// gnuplot under ./gnuplot/ that only logs the script it is given.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/records.hpp"
#include "support/files.hpp"

namespace kalnoz::testing {

namespace fs = std::filesystem;

using test_support::png_size;
using test_support::split_records;

inline constexpr auto& read_file = test_support::read_bytes;
inline constexpr auto& write_file = test_support::write_bytes;
// The records joined as the program writes them, each ended by CR LF.
inline constexpr auto& records = test_support::join_crlf;

inline void make_program(const std::string& path, const std::string& body) {
    write_file(path, "#!/bin/sh\n" + body + "\n");
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

class ResultsDir : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory("kalnoz-output");
        fs::create_directory("kalnoz-input");
        fs::create_directory("gnu");
        if (fake_gnuplot()) {
            fs::create_directory("gnuplot");
            make_program("gnuplot/gnuplot", "printf '%s\\n' \"$@\" >> gnuplot.log");
        }
    }
    void TearDown() override { close_all_units(); }
    // The scripts that the stand-in gnuplot was given, in order.
    std::vector<std::string> gnuplot_runs() const {
        std::vector<std::string> runs;
        std::istringstream in(read_file("gnuplot.log"));
        for (std::string l; std::getline(in, l);) runs.push_back(l);
        return runs;
    }
    virtual bool fake_gnuplot() const { return true; }

    test_support::TempDir dir_{"kalnoz-results"};
    test_support::InDir in_{dir_.path};
};

// The same folder without the stand-in, so the real gnuplot on PATH runs.
class GnuplotDir : public ResultsDir {
  protected:
    bool fake_gnuplot() const override { return false; }
};

// What the program and its children write on a standard stream (1 the
// screen, 2 the error stream) between construction and stop(), kept in a file.
class StreamCapture {
  public:
    StreamCapture(int fd, std::string path) : fd_(fd), path_(std::move(path)) {
        flush();
        saved_ = ::dup(fd_);
        const int file = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(file, fd_);
        ::close(file);
    }
    std::string stop() {
        if (saved_ >= 0) {
            flush();
            ::dup2(saved_, fd_);
            ::close(saved_);
            saved_ = -1;
        }
        return read_file(path_);
    }
    ~StreamCapture() { stop(); }

  private:
    void flush() const { std::fflush(fd_ == 1 ? stdout : stderr); }
    int fd_;
    std::string path_;
    int saved_ = -1;
};

struct StdoutCapture : StreamCapture {
    explicit StdoutCapture(std::string path) : StreamCapture(1, std::move(path)) {}
};
struct StderrCapture : StreamCapture {
    explicit StderrCapture(std::string path) : StreamCapture(2, std::move(path)) {}
};

// The source tree, for the example case.
inline fs::path source_dir() { return fs::path(KALNOZ_SOURCE_DIR); }

}  // namespace kalnoz::testing
