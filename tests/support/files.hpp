// What the tests of every subsystem share about files: a scratch folder, a
// change of working folder, the bytes and the CR LF records of a file, and
// the size of a PNG image.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace test_support {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, named after `tag` and
// removed with all it holds at the end, even when a test took its rights away.
struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& tag = "kalnoz-test") {
        std::string tmpl = (fs::temp_directory_path() / (tag + "-XXXXXX")).string();
        if (::mkdtemp(tmpl.data()) == nullptr) {
            std::perror(tmpl.c_str());
            std::abort();
        }
        path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path, fs::perms::all, ec);
        fs::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

// Changes the working folder for the life of the object.
struct InDir {
    fs::path old;
    explicit InDir(const fs::path& p) : old(fs::current_path()) { fs::current_path(p); }
    ~InDir() { fs::current_path(old); }
    InDir(const InDir&) = delete;
    InDir& operator=(const InDir&) = delete;
};

inline std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_bytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The records of bytes the program wrote, without their CR LF. Every record
// must end with CR LF; bytes after the last one are a failure and come back
// as a last record.
inline std::vector<std::string> split_records(const std::string& bytes) {
    std::vector<std::string> r;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "bytes after the last CR LF: [" << bytes.substr(start) << "]";
            r.push_back(bytes.substr(start));
            break;
        }
        r.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return r;
}

inline std::vector<std::string> file_records(const fs::path& p) {
    SCOPED_TRACE(p.string());
    return split_records(read_bytes(p));
}

// The records joined as the program writes them, each ended by CR LF.
inline std::string join_crlf(const std::vector<std::string>& recs) {
    std::string s;
    for (const auto& r : recs) s += r + "\r\n";
    return s;
}

// Width and height from the IHDR chunk of a PNG file; (0, 0) when it is none.
inline std::pair<std::uint32_t, std::uint32_t> png_size(const fs::path& p) {
    const std::string b = read_bytes(p);
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0) return {0, 0};
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(b[at + k]);
        return v;
    };
    return {be32(16), be32(20)};
}

}  // namespace test_support
