// A scratch working directory for the result writers: each test runs in a
// fresh folder holding kalnoz-output/, kalnoz-input/ and gnu/, with a stand-in
// gnuplot under ./gnuplot/ that only logs the script it is given.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/records.hpp"

namespace kalnoz::testing {

namespace fs = std::filesystem;

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The records joined as the program writes them, each ended by CR LF.
inline std::string records(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// The records of a file, without their CR LF.
inline std::vector<std::string> split_records(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t e = bytes.find("\r\n", at);
        if (e == std::string::npos) {
            out.push_back(bytes.substr(at));
            break;
        }
        out.push_back(bytes.substr(at, e - at));
        at = e + 2;
    }
    return out;
}

// Width and height from the IHDR chunk of a PNG file; (0, 0) when it is none.
inline std::pair<std::uint32_t, std::uint32_t> png_size(const std::string& path) {
    const std::string b = read_file(path);
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0) return {0, 0};
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(b[at + k]);
        return v;
    };
    return {be32(16), be32(20)};
}

inline void make_program(const std::string& path, const std::string& body) {
    write_file(path, "#!/bin/sh\n" + body + "\n");
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

class ResultsDir : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = fs::current_path();
        std::string tmpl = (fs::temp_directory_path() / "kalnoz-results-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fs::current_path(dir_);
        fs::create_directory("kalnoz-output");
        fs::create_directory("kalnoz-input");
        fs::create_directory("gnu");
        if (fake_gnuplot()) {
            fs::create_directory("gnuplot");
            make_program("gnuplot/gnuplot", "printf '%s\\n' \"$@\" >> gnuplot.log");
        }
    }
    void TearDown() override {
        close_all_units();
        fs::current_path(home_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The scripts that the stand-in gnuplot was given, in order.
    std::vector<std::string> gnuplot_runs() const {
        std::vector<std::string> runs;
        std::istringstream in(read_file("gnuplot.log"));
        for (std::string l; std::getline(in, l);) runs.push_back(l);
        return runs;
    }
    virtual bool fake_gnuplot() const { return true; }

    fs::path home_;
    fs::path dir_;
};

// The same folder without the stand-in, so the real gnuplot on PATH runs.
class GnuplotDir : public ResultsDir {
  protected:
    bool fake_gnuplot() const override { return false; }
};

// What the program and its children write on the error stream between
// construction and stop(), kept in a file.
class StderrCapture {
  public:
    explicit StderrCapture(std::string path) : path_(std::move(path)) {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        ::close(fd);
    }
    std::string stop() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, 2);
            ::close(saved_);
            saved_ = -1;
        }
        return read_file(path_);
    }
    ~StderrCapture() { stop(); }

  private:
    std::string path_;
    int saved_ = -1;
};

// The source tree, for the example case.
inline fs::path source_dir() { return fs::path(KALNOZ_SOURCE_DIR); }

}  // namespace kalnoz::testing
